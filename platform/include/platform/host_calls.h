// What a host asks of the platform layer besides the platform's own calls:
// the modules it has loaded, file names between the DOS and the POSIX way,
// the last error in words, selectors for its own blocks and far procedures
// for its own callables. A module calls none of these.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/farptr.h"
#include "platform/types.h"

// ---- Modules --------------------------------------------------------------
// What the module header says; for a host that lists its modules.
struct ModuleInfo {
    std::string fileName;     // the shared object's path
    std::string moduleName;   // e.g. "Pathsq7"
    std::string description;  // the header's description text
};
// False for an unknown handle.
bool GetModuleInfo(HINSTANCE module, ModuleInfo* info);

// ---- Files ------------------------------------------------------------------
// When the host ends a call of the module that cannot end itself (the user
// stopped the export), after RemoveUnfinishedFiles: every file still open is
// closed without writing what it holds back.
void AbandonOpenFiles();

// Saves bytes as the file name (a DOS name) leads to, by the roads an
// export's output file takes, through the same calls (kernel.h): the name
// followed through its links (a link stays a link, a dangling one gets the
// file it names made); a device or a pipe written as it is; otherwise a
// work file of GetTempFileName beside the target, written, synced and put
// in the target's place by MoveFileEx with MOVEFILE_REPLACE_EXISTING and
// MOVEFILE_WRITE_THROUGH, so that it takes the target's permissions and
// owner. When the folder refuses a new file but the target exists and may
// be written, the target is emptied and written where it is (and emptied
// again if that fails). A directory, or a target this user may not write,
// is refused before anything is made. True when the file holds bytes;
// false otherwise, with the reason of the step that failed as the last
// error, every existing file as it was (but for a target written in place,
// then left empty) and no work file left. An interrupt meanwhile removes
// the work file (RemoveUnfinishedFiles). Without replace, a file that is
// there (a device or a pipe apart) is left as it is, and so is one that
// appears under the name while the work file is written: false, with
// EEXIST as the last error.
bool SaveWholeFile(LPCSTR name, std::string_view bytes, bool replace = true);

// The same save for a file made a piece at a time, so that it is never
// whole in memory: bytes is called once, on the road the save takes, after
// the file to write is open, and hands each piece in order to the function
// it is given, which writes it (a piece may be of any length and is not
// kept). A device or a pipe gets the pieces as they come. The roads, the
// refusals and the last errors are SaveWholeFile's; a write that fails
// keeps its reason, and the pieces after it are dropped.
using FilePiece = std::function<void(std::string_view)>;
using FilePieces = std::function<void(const FilePiece&)>;
bool SaveFilePieces(LPCSTR name, const FilePieces& bytes, bool replace = true);

// The same save for a file made a piece at a time, so that it is never
// whole in memory: bytes is called once, on the road the save takes, after
// the file to write is open, and hands each piece in order to the function
// it is given, which writes it (a piece may be of any length and is not
// kept). A device or a pipe gets the pieces as they come. The roads, the
// refusals and the last errors are SaveWholeFile's; a write that fails
// keeps its reason, and the pieces after it are dropped.
using FilePiece = std::function<void(std::string_view)>;
using FilePieces = std::function<void(const FilePiece&)>;
bool SaveFilePieces(LPCSTR name, const FilePieces& bytes);

// Makes a new, empty folder of its own, $TMPDIR/PREFIX-XXXXXX (/tmp when
// TMPDIR names no absolute folder), for files a run needs only while it
// runs; returns its POSIX path, or "" when none can be made. Until
// RemoveScratchFolder removes it with its files, an interrupt does
// (RemoveUnfinishedFiles): no road out of the program leaves it behind.
// A scratch folder holds files only.
std::string MakeScratchFolder(const std::string& prefix);
void RemoveScratchFolder(const std::string& path);

// ---- File names -------------------------------------------------------------
// The POSIX path a DOS name stands for; false when the name names no file.
bool DosNameToPosix(LPCSTR dosName, std::string* posixPath);
// The DOS name of a POSIX path (absolute, on drive Z:).
std::string PosixToDosName(const std::string& posixPath);
// The current directory as a DOS name, with its drive ("Z:\WORK").
std::string GetCurrentDosDirectory();

// ---- The last error ---------------------------------------------------------
// The platform's last error (GetPlatformLastError, kernel.h) in words:
// "No space left on device (write Z:\WORK\X.EPS)", or "" when there is none.
std::string DescribePlatformLastError();

// ---- Selectors and far procedures -------------------------------------------
// Gives a selector to [base, base + size); size at most 65536. Returns 0 when
// the table is full or the size is out of range. The block stays the
// caller's; the selector only describes it.
WORD AllocSelectorFor(void* base, DWORD size);
// Forgets a selector; far pointers into it no longer resolve.
void FreeSelectorFor(WORD selector);

// Reserves bytes on the calling thread's stack segment (GetStackSelector)
// for the reservation's lifetime, for a routine that addresses its result
// by a stack-segment offset; reservations end in the reverse order of their
// making.
class StackReservation {
public:
    explicit StackReservation(WORD bytes);
    ~StackReservation();
    StackReservation(const StackReservation&) = delete;
    StackReservation& operator=(const StackReservation&) = delete;
    WORD Offset() const { return offset_; }
    FARPTR Far() const { return MAKEFARPTR(GetStackSelector(), offset_); }
    void* Native() const;

private:
    WORD offset_;
    WORD bytes_;
};

// The body of a far procedure: its arguments as CallFarProc (farptr.h)
// passes them, and its 32-bit result.
using FarProcBody = std::function<LONG(std::span<const LONG> args)>;
// Registers a callable and returns the far procedure that calls it; 0 when
// the table is full.
FARPROC RegisterFarProc(FarProcBody body);
void UnregisterFarProc(FARPROC proc);
