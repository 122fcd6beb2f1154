// Running a helper program and waiting for it, with a time limit and a way
// to be told to stop waiting.
#pragma once

#include <string>
#include <vector>

namespace lumo {

enum class HelperResult {
    Succeeded,  // ran and exited with status 0
    Failed,     // could not be started, or exited otherwise
    TimedOut,   // still running at the time limit: killed
    Stopped,    // stopFd became readable first: killed
};

// Runs `program` (looked up in $PATH, then in each of `fallbackFolders`)
// with `arguments` (argv[1] onwards), stdin and stdout on /dev/null, in a
// process group of its own so that whatever it starts is killed with it.
// The calling process becomes the reaper of the helper's descendants
// (PR_SET_CHILD_SUBREAPER), so those that left the group are ended too when
// the helper ends; children it had before are left alone.
// Waits at most timeoutMs; stopFd (or -1) is polled, never read.
HelperResult RunHelper(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& fallbackFolders, int timeoutMs, int stopFd);

}  // namespace lumo
