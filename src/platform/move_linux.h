#pragma once

// The system calls of a move that a file system may refuse, and the one that makes the
// reservation (open with O_CREAT | O_EXCL, returning the descriptor). A test puts in its own
// to stand for such a file system or for another program acting at that moment; nullptr puts
// back the system's own.

namespace files {

struct MoveCalls
{
    int (*renameNoReplace)(const char* from, const char* to);
    int (*link)(const char* from, const char* to);
    int (*reserve)(const char* name);
    int (*rename)(const char* from, const char* to);
};
void setMoveCallsForTesting(const MoveCalls* calls);

}  // namespace files
