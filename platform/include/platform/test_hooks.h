// What only tests ask of the platform layer: the processor a test pretends
// to run on, and faults injected into the calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

// ---- The system flags -------------------------------------------------------
// The flags GetWinFlags reports from now on.
void SetWinFlagsForTesting(DWORD flags);
// Back to the flags GetWinFlags reports by default.
void ResetWinFlags();
// How many times GetWinFlags has been called.
DWORD GetWinFlagsCallCount();

// ---- Fault injection --------------------------------------------------------
// Each armed fault fires once (or, for writes, from the given point on) and
// is cleared by ClearFaults.

// The next GlobalAlloc returns 0.
void FailNextGlobalAlloc();
// The next GlobalLock returns null.
void FailNextGlobalLock();
// After bytes more bytes have been accepted by _lwrite, writes fail with a
// full disk (ENOSPC). With partial, the write that crosses the limit stores
// what fits and reports the short count instead of failing; later writes
// store nothing and report 0.
void FailWritesAfter(DWORD bytes, bool partial = false);
// The next _lclose closes the file but reports HFILE_ERROR (EIO).
void FailNextClose();
// The next OpenFile with OF_CREATE fails (EACCES), or the next
// GetTempFileName (ENOSPC: no room for a new file), whichever comes first.
void FailNextCreate();
// The next OpenFile with OF_WRITE fails (EACCES).
void FailNextOpen();
// The next sync of MoveFileEx with MOVEFILE_WRITE_THROUGH fails (EIO).
void FailNextSync();
// The next sync of the folder after the move of MoveFileEx with
// MOVEFILE_WRITE_THROUGH fails (EIO); meanwhile, when given, runs there
// first, as another writer acting between the move and the sync would.
void FailNextFolderSync(std::function<void()> meanwhile = {});
// The next permission bits MoveFileEx gives the file it puts in place
// cannot be given (EPERM).
void FailNextChmod();
// From now on MoveFileEx appends its steps to log, one line each:
// "sync <file>", "rename <from> <to>", "sync <directory>/" (POSIX paths);
// null stops it.
void RecordFileSteps(std::vector<std::string>* log);
void ClearFaults();
