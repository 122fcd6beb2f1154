// Helpers run through posix_spawn, which reports a program that cannot be
// run at once, and are waited for in short polls of the stop descriptor.
// The program is the reaper of its helpers' descendants, so one that left
// the helper's process group (setsid) comes back to it and is ended too.
#include "linux_helper_run.h"

#include <fcntl.h>
#include <dirent.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

// Starts a child as leader of its own process group and watches it until it ends, the deadline
// passes or stopFd turns readable. RunHelper takes the pid from Spawn and loops over a non-reaping
// exit check, a deadline check and a pause inside Readable. Whichever of the three ends the wait,
// the group is killed before the leader is reaped.
extern char** environ;

namespace lumo {

namespace {

constexpr int kPollMs = 10;

// Monotonic, so a change of the wall clock neither shortens nor stretches a timeout.
long long NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Also the pause of RunHelper's loop: with no descriptor it still sleeps waitMs, otherwise the
// loop would spin. An interrupted poll counts as not readable, and the loop comes round again.
bool Readable(int fd, int waitMs) {
    if (fd < 0) {
        poll(nullptr, 0, waitMs);
        return false;
    }
    pollfd watched{fd, POLLIN, 0};
    return poll(&watched, 1, waitMs) > 0 && (watched.revents & POLLIN);
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& fallbackFolders) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    // Signals we ignore (SIGPIPE, SIGXFSZ) or catch are the helper's own business.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGXFSZ, SIGTERM, SIGINT, SIGHUP, SIGCHLD}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    if (posix_spawnp(&pid, program.c_str(), &files, &attributes, argv.data(), environ) != 0) pid = -1;
    for (size_t i = 0; pid < 0 && i < fallbackFolders.size(); ++i) {
        std::string path = fallbackFolders[i] + "/" + program;
        if (posix_spawn(&pid, path.c_str(), &files, &attributes, argv.data(), environ) != 0) pid = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// The processes whose parent is this one, from /proc.
std::set<pid_t> OurChildren() {
    std::set<pid_t> children;
    DIR* proc = opendir("/proc");
    if (!proc) return children;
    const pid_t self = getpid();
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        long pid = strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end) continue;
        std::string stat;
        std::getline(std::ifstream(std::string("/proc/") + entry->d_name + "/stat"), stat);
        // "pid (name) state ppid ...": the name may hold anything, up to the last ')'.
        size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos || nameEnd + 4 >= stat.size()) continue;
        if (strtol(stat.c_str() + nameEnd + 4, nullptr, 10) == self) children.insert(pid_t(pid));
    }
    closedir(proc);
    return children;
}

// Ends every child of ours but those we had before the helper: descendants
// of the helper that left its group came to us as their parents died, and
// theirs come as these die, so this goes on until none is left.
void EndStrays(const std::set<pid_t>& before) {
    constexpr int kMostRounds = 64;
    for (int round = 0; round < kMostRounds; ++round) {
        bool found = false;
        for (pid_t child : OurChildren()) {
            if (before.count(child)) continue;
            found = true;
            kill(-child, SIGKILL);  // a group of its own, made by setsid
            kill(child, SIGKILL);
            while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        if (!found) return;
    }
}

// The helper's end: its group killed, it reaped, and its strays ended.
// The status it ended with.
int EndHelper(pid_t pid, const std::set<pid_t>& before) {
    kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    EndStrays(before);
    return status;
}

}  // namespace

HelperResult RunHelper(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& fallbackFolders, int timeoutMs, int stopFd) {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const std::set<pid_t> before = OurChildren();
    pid_t pid = Spawn(program, arguments, fallbackFolders);
    if (pid < 0) return HelperResult::Failed;
    long long deadline = NowMs() + timeoutMs;
    for (;;) {
        // Looked at without reaping, so the group id cannot pass to another
        // process before what the helper started is killed with it.
        siginfo_t info{};
        int seen = waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (seen == 0 && info.si_pid == pid) {
            int status = EndHelper(pid, before);
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? HelperResult::Succeeded : HelperResult::Failed;
        }
        if (seen < 0 && errno != EINTR) {
            EndHelper(pid, before);
            return HelperResult::Failed;
        }
        if (NowMs() >= deadline) {
            EndHelper(pid, before);
            return HelperResult::TimedOut;
        }
        if (Readable(stopFd, kPollMs)) {
            EndHelper(pid, before);
            return HelperResult::Stopped;
        }
    }
}

}  // namespace lumo
