// What a host asks of the platform layer besides the platform's own calls:
// the modules it has loaded, file names between the DOS and the POSIX way,
// the last error in words, the screen's size, selectors for its own blocks
// and far procedures for its own callables. A module calls none of these.
#pragma once

#include <functional>
#include <span>
#include <string>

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

// ---- The screen -------------------------------------------------------------
// The screen size (default 1024 x 768); the desktop window follows it.
void SetScreenSize(INT16 width, INT16 height);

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
