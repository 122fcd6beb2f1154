// Running a program of the build as a child process, with arguments and
// extra environment, and waiting for it with a timeout.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lumo_test {

// A resource limit (RLIMIT_*) set in the child, soft and hard.
struct ResourceLimit {
    int resource;
    unsigned long long value;
};

class ChildProcess {
public:
    // Starts path with args (argv[0] is path) and extra "NAME=value" entries
    // added to this process's environment, under these limits. stdout goes
    // to a pipe.
    ChildProcess(const std::string& path, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment = {}, const std::vector<ResourceLimit>& limits = {});
    ~ChildProcess();  // kills the child if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Waits up to timeoutMs; true when it ended. exitCode is its exit code,
    // or 128 + signal when a signal ended it.
    bool Wait(int timeoutMs, int* exitCode);
    // Reads what the child wrote to stdout so far, waiting up to timeoutMs
    // for text that contains needle; true when found.
    bool WaitForOutput(const std::string& needle, int timeoutMs);
    const std::string& Output() const { return output_; }

private:
    void ReadAvailable(int timeoutMs);
    pid_t pid_ = -1;
    int stdoutFd_ = -1;
    std::string output_;
};

// Runs path with args and extra environment to its end, waiting up to
// timeoutMs; its standard output and standard error are kept apart. Returns
// its exit code (128 + signal when a signal ended it), or -1 when it could
// not be started or did not end in time.
int RunToEnd(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& environment,
             int timeoutMs, std::string* output, std::string* errors);

// True while the process runs; one that ended but waits to be reaped (a
// zombie, whose parent may be slow to collect it) counts as gone.
bool ProcessAlive(pid_t pid);

// The path of a program built in this build tree.
std::string BuiltProgram(const std::string& relativePath);

// The leak checker's flag that tells it fontconfig's caches, which Xft
// never frees, are not the program's leaks: for a test that draws text in
// its own process (from __lsan_default_options)...
inline constexpr char kLeakSuppressionsFlag[] = "suppressions=" LUMO_SOURCE_DIR "/tests/support/fontconfig_leaks.supp";
// ...and as the environment entry of a program it starts.
std::string LeakSuppressionsOption();

}  // namespace lumo_test
