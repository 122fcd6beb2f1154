// Adding a program to xscreensaver's settings text. Pure.
#include "linux_xscreensaver_settings.h"

#include <vector>

namespace lumo {

namespace {

// The physical lines of a text, each without its '\n'.
struct Lines {
    std::vector<std::string> lines;
    bool endsWithNewline = false;
};

Lines SplitLines(const std::string& text) {
    Lines split;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            split.lines.push_back(text.substr(start));
            return split;
        }
        split.lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    split.endsWithNewline = !text.empty();
    return split;
}

std::string JoinLines(const Lines& split) {
    std::string text;
    for (size_t i = 0; i < split.lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += split.lines[i];
    }
    if (split.endsWithNewline && !split.lines.empty()) text += '\n';
    return text;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool IsBlank(const std::string& line) { return Trim(line).empty(); }

bool IsComment(const std::string& line) {
    std::string trimmed = Trim(line);
    return !trimmed.empty() && (trimmed[0] == '#' || trimmed[0] == '!');
}

// An odd number of backslashes at the end: the last one escapes the newline.
bool Continues(const std::string& line) {
    size_t count = 0;
    for (size_t i = line.size(); i > 0 && line[i - 1] == '\\'; --i) ++count;
    return count % 2 == 1;
}

bool IsResourceName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '.' && c != '*' && c != '_' && c != '-') return false;
    }
    return true;
}

// One setting: its name and the physical lines it spans.
struct Resource {
    std::string name;
    size_t first = 0;
    size_t last = 0;
};

// The settings of a text; false with `problem` set at the first line that
// is neither a setting, a comment nor blank.
bool ReadResources(const Lines& split, std::vector<Resource>* resources, std::string* problem) {
    const std::vector<std::string>& lines = split.lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsBlank(lines[i]) || IsComment(lines[i])) continue;
        Resource resource;
        resource.first = resource.last = i;
        while (Continues(lines[resource.last]) && resource.last + 1 < lines.size()) ++resource.last;
        size_t colon = lines[i].find(':');
        resource.name = colon == std::string::npos ? "" : Trim(lines[i].substr(0, colon));
        if (!IsResourceName(resource.name)) {
            *problem = "line " + std::to_string(i + 1) + " is neither a setting nor a comment";
            return false;
        }
        resources->push_back(resource);
        i = resource.last;
    }
    return true;
}

// The setting's value as the daemon reads it: its lines joined, each
// continuing backslash and newline taken out.
std::string ValueOf(const Lines& split, const Resource& resource) {
    std::string value;
    for (size_t i = resource.first; i <= resource.last; ++i) {
        std::string part = split.lines[i];
        bool continues = Continues(part);
        if (i == resource.first) part = part.substr(part.find(':') + 1);
        if (continues) part.pop_back();
        value += part;
    }
    return value;
}

// The program an entry of the list runs: after the "-" of a disabled entry,
// a visual ("GL:", "default-n:") and a quoted name, the base name of the
// first word.
std::string ProgramOf(const std::string& entry) {
    std::string rest = Trim(entry);
    if (!rest.empty() && rest[0] == '-') rest = Trim(rest.substr(1));
    size_t wordEnd = rest.find_first_of(" \t");
    if (wordEnd != std::string::npos && wordEnd > 0 && rest[wordEnd - 1] == ':') rest = Trim(rest.substr(wordEnd));
    else if (!rest.empty() && rest.back() == ':') rest.clear();
    if (!rest.empty() && rest[0] == '"') {
        size_t quote = rest.find('"', 1);
        rest = quote == std::string::npos ? "" : Trim(rest.substr(quote + 1));
    }
    std::string word = rest.substr(0, rest.find_first_of(" \t"));
    size_t slash = word.rfind('/');
    return slash == std::string::npos ? word : word.substr(slash + 1);
}

bool Lists(const std::string& value, const std::string& program) {
    size_t start = 0;
    for (;;) {
        size_t end = value.find("\\n", start);
        if (ProgramOf(value.substr(start, end == std::string::npos ? std::string::npos : end - start)) == program)
            return true;
        if (end == std::string::npos) return false;
        start = end + 2;
    }
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Adds `command` at the end of the list `resource` spans.
void AppendEntry(Lines* split, const Resource& resource, const std::string& value, const std::string& command) {
    std::vector<std::string>& lines = split->lines;
    std::string listed = Trim(value);
    std::string separator = listed.empty() || EndsWith(listed, "\\n") ? "" : "\\n";
    std::string entry = "\t\t\t\t" + command + "\t\t\t\t    \\n";
    size_t at = resource.last + 1;
    if (resource.last > resource.first && IsBlank(lines[resource.last])) {
        // The list runs on into a blank line, as the settings program ends
        // it: the new entry goes before that line, which still ends the list.
        at = resource.last;
        lines.insert(lines.begin() + long(at), separator + entry + "\\");
        return;
    }
    if (Continues(lines[resource.last]))
        entry = separator + entry;  // the list runs on to the end of the text
    else
        lines[resource.last] += separator + "\\";
    lines.insert(lines.begin() + long(at), entry);
    if (at == lines.size() - 1) split->endsWithNewline = true;
}

}  // namespace

ProgramsEdit AddProgram(const std::string& settings, const std::string& defaultPrograms, const std::string& command) {
    ProgramsEdit edit;
    if (settings.find('\0') != std::string::npos) {
        edit.problem = "it is not a text file";
        return edit;
    }
    Lines split = SplitLines(settings);
    std::vector<Resource> resources;
    if (!ReadResources(split, &resources, &edit.problem)) return edit;
    const Resource* programs = nullptr;
    for (const Resource& resource : resources) {
        if (resource.name != "programs") continue;
        if (programs) {
            edit.problem = "programs: is set twice (lines " + std::to_string(programs->first + 1) + " and " +
                           std::to_string(resource.first + 1) + ")";
            return edit;
        }
        programs = &resource;
    }
    if (!programs) {
        if (defaultPrograms.empty()) {
            edit.outcome = ProgramsEdit::Outcome::NoDefaults;
            return edit;
        }
        // Without a list of its own the daemon runs its default list: the
        // new entry joins that one, after a blank line.
        std::string withDefaults = settings;
        if (!withDefaults.empty() && withDefaults.back() != '\n') withDefaults += '\n';
        if (!withDefaults.empty() && !EndsWith(withDefaults, "\n\n")) withDefaults += '\n';
        return AddProgram(withDefaults + defaultPrograms, "", command);
    }
    std::string value = ValueOf(split, *programs);
    if (Lists(value, ProgramOf(command))) {
        edit.outcome = ProgramsEdit::Outcome::AlreadyListed;
        return edit;
    }
    AppendEntry(&split, *programs, value, command);
    edit.outcome = ProgramsEdit::Outcome::Added;
    edit.text = JoinLines(split);
    return edit;
}

std::string DefaultProgramsResource(const std::string& appDefaults) {
    Lines split = SplitLines(appDefaults);
    const std::vector<std::string>& lines = split.lines;
    const std::string name = "*programs:";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(name, 0) != 0) continue;
        std::string resource = "programs:" + lines[i].substr(name.size()) + "\n";
        while (Continues(lines[i]) && i + 1 < lines.size()) resource += lines[++i] + "\n";
        return resource;
    }
    return "";
}

}  // namespace lumo
