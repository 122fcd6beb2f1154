// The full-screen windows of one run, one per monitor. Moving the
// activation from one of them to another is no loss of it, and the end of
// any of them ends them all.
#pragma once

#include <vector>

class CSaverFullWnd;
class CWnd;

class FullScreenGroup {
public:
    void Add(CSaverFullWnd* window);
    void Remove(CSaverFullWnd* window);
    bool Contains(const CWnd* window) const;
    // Destroys every member still in the group; each leaves it first, so
    // their own destruction ends nothing more.
    void DestroyAll();

private:
    std::vector<CSaverFullWnd*> members_;
};
