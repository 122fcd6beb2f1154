// Child processes for tests.
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace lumo_test {

// Starts a program with its stdout on a pipe and gathers that output while waiting for text or for
// the end. The constructor forks and leaves pid_ and stdoutFd_ at -1 if the pipe or the fork
// fails. Wait and WaitForOutput both poll against a deadline and drain the pipe through
// ReadAvailable into output_, so a child that writes a lot does not block on a full pipe. RunToEnd
// builds on this with a shell that diverts standard error to a temporary file.
ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& args,
                           const std::vector<std::string>& environment, const std::vector<ResourceLimit>& limits) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_t child = fork();
    if (child < 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        // putenv keeps the pointer instead of copying; the strings outlive this loop, up to the
        // execv.
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        for (const ResourceLimit& limit : limits) {
            rlimit value{rlim_t(limit.value), rlim_t(limit.value)};
            if (setrlimit(limit.resource, &value) != 0) _exit(126);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held this write end, read could never report the end of the child's output.
    close(out[1]);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    stdoutFd_ = out[0];
    pid_ = child;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (stdoutFd_ >= 0) close(stdoutFd_);
}

bool ChildProcess::Wait(int timeoutMs, int* exitCode) {
    if (pid_ <= 0) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The pid is reaped and may be reused, so the destructor must not kill it. From here
            // Started() is false and another Wait returns false.
            pid_ = -1;
            ReadAvailable(0);
            // An exit(3) gives 3; a death by SIGKILL (9) gives 137.
            if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        ReadAvailable(5);
    }
}

void ChildProcess::ReadAvailable(int timeoutMs) {
    if (stdoutFd_ < 0) {
        // With the pipe closed there is nothing to poll, so the sleep keeps the callers' loops
        // from spinning.
        if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return;
    }
    pollfd fd{stdoutFd_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return;
    char buffer[4096];
    ssize_t got;
    while ((got = read(stdoutFd_, buffer, sizeof buffer)) > 0) output_.append(buffer, size_t(got));
    // Zero is the end of the stream; -1, as when the non-blocking pipe is merely empty, leaves it
    // open for the next call.
    if (got == 0) {
        close(stdoutFd_);
        stdoutFd_ = -1;
    }
}

bool ChildProcess::WaitForOutput(const std::string& needle, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (output_.find(needle) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        ReadAvailable(10);
    }
    return true;
}

int RunToEnd(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& environment,
             int timeoutMs, std::string* output, std::string* errors) {
    char errorsPath[] = "/tmp/lumo-test-stderr-XXXXXX";
    int errorsFd = mkstemp(errorsPath);
    if (errorsFd < 0) return -1;
    close(errorsFd);
    // The shell sends the program's standard error to the file, then
    // becomes the program.
    std::vector<std::string> shellArgs = {"-c", "exec \"$0\" \"$@\" 2>\"$LUMO_TEST_STDERR\"", path};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    std::vector<std::string> shellEnvironment = environment;
    shellEnvironment.push_back(std::string("LUMO_TEST_STDERR=") + errorsPath);
    int code = -1;
    {
        // path becomes $0 and args become "$@". exec keeps the pid, so the exit code and any kill
        // belong to the program itself. Leaving this block kills a program that timed out, before
        // its errors are read.
        ChildProcess program("/bin/sh", shellArgs, shellEnvironment);
        if (!program.Started() || !program.Wait(timeoutMs, &code)) code = -1;
        if (output) *output = program.Output();
    }
    std::ifstream file(errorsPath);
    if (errors) errors->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    unlink(errorsPath);
    return code;
}

std::string BuiltProgram(const std::string& relativePath) { return std::string(LUMO_BINARY_DIR) + "/" + relativePath; }

std::string LeakSuppressionsOption() { return std::string("LSAN_OPTIONS=") + kLeakSuppressionsFlag; }

bool ProcessAlive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return false;
    // The name in parentheses may itself hold a ')', so the last one counts: in "42 (sh) Z 1" it
    // is at 6 and the state letter at 8.
    size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

}  // namespace lumo_test
