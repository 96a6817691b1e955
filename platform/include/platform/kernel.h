// Kernel calls: global memory, the local heap, modules, resources, files and
// the system flags.
#pragma once

#include <string>

#include "platform/types.h"

// ---- Global memory -------------------------------------------------------
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;

// Allocates a block. Without GMEM_ZEROINIT its bytes are undefined: the layer
// fills them with 0xA5 so that a test can tell. Returns 0 on failure.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// Locks a block and returns its address, or null for a bad handle. Each lock
// adds one to the block's lock count.
void* GlobalLock(HGLOBAL block);
// Takes one lock away; returns TRUE while the block stays locked.
BOOL GlobalUnlock(HGLOBAL block);
// Frees a block; returns 0, or the handle when it could not be freed.
HGLOBAL GlobalFree(HGLOBAL block);
DWORD GlobalSize(HGLOBAL block);
// The lock count in the low byte, 0 for an unknown handle.
UINT GlobalFlags(HGLOBAL block);

// ---- Local heap and segments ---------------------------------------------
// Sets up a local heap between start and end of a data segment; FALSE when
// the segment is unknown or the range does not fit it.
BOOL LocalInit(WORD segment, WORD start, WORD end);
// Unlocks a data segment (-1: the caller's own); nothing to do here.
void UnlockSegment(WORD segment);

// ---- Modules --------------------------------------------------------------
// Loads a module's shared object (a POSIX path), runs its start-up and
// returns its instance handle. A value below 32 is an error:
constexpr HINSTANCE LOADERR_FILE_NOT_FOUND = 2;
constexpr HINSTANCE LOADERR_NOT_A_MODULE = 11;  // no module header
constexpr HINSTANCE LOADERR_TOO_MANY = 8;       // module table full
constexpr HINSTANCE LOADERR_INIT_FAILED = 20;   // start-up answered 0
HINSTANCE LoadLibrary(LPCSTR path);
// Runs WEP and unloads the module.
void FreeLibrary(HINSTANCE module);
// The address of an export, by name or by ordinal (MAKEINTRESOURCE). Null
// when the module does not export it.
using PROC = void (*)();
PROC GetProcAddress(HINSTANCE module, LPCSTR name);

// What the module header says; for a host that lists its modules.
struct ModuleInfo {
    std::string fileName;     // the shared object's path
    std::string moduleName;   // e.g. "Pathsq7"
    std::string description;  // the header's description text
};
// False for an unknown handle.
bool GetModuleInfo(HINSTANCE module, ModuleInfo* info);

// ---- Resources (of a loaded module) ---------------------------------------
constexpr WORD RT_DIALOG_ID = 5;
constexpr WORD RT_STRING_ID = 6;
inline LPCSTR RT_DIALOG() { return MAKEINTRESOURCE(RT_DIALOG_ID); }
inline LPCSTR RT_STRING() { return MAKEINTRESOURCE(RT_STRING_ID); }

// Names and types are numbers (MAKEINTRESOURCE) or texts, compared without
// regard to case. Returns 0 when the module has no such resource.
HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
// The resource's bytes (read only), null for a bad handle.
const void* LockResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE module, HRSRC resource);
// Copies string id into buffer (at most max - 1 characters and a NUL) and
// returns the number of characters copied; 0 when there is no such string.
int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int max);

// ---- Files ---------------------------------------------------------------
// The module names files the DOS way: an optional drive letter, then
// backslashes (slashes are taken too), relative to the current directory.
// Drive Z: is the root "/"; any other drive letter names no file. A name
// with a control character (below 0x20, or 0x7F) names no file.
constexpr HFILE HFILE_ERROR = -1;
constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_EXIST = 0x4000;

struct OFSTRUCT {
    BYTE cBytes;          // size of this record
    BYTE fFixedDisk;      // nonzero: the file is on a fixed disk
    WORD nErrCode;        // DOS error code of a failed call
    BYTE reserved[4];
    char szPathName[128]; // the full DOS name of the file
};

// OF_CREATE creates or empties a file and opens it for writing; OF_WRITE
// opens an existing one for writing; OF_EXIST tells whether a file exists
// (returns a nonnegative value and opens nothing); OF_DELETE removes it.
// Returns HFILE_ERROR on failure, a handle (or 1 for OF_EXIST and OF_DELETE)
// otherwise.
HFILE OpenFile(LPCSTR name, OFSTRUCT* info, UINT style);
// Appends count bytes. Writes are buffered, so an error of the disk may only
// show at a later _lwrite or at _lclose. Returns the bytes written, or
// (UINT)HFILE_ERROR.
UINT _lwrite(HFILE file, const void* buffer, UINT count);
// Flushes and closes; 0, or HFILE_ERROR when the flush, the close or an
// earlier buffered write failed, or the handle is bad.
HFILE _lclose(HFILE file);
LPSTR lstrcpy(LPSTR target, LPCSTR source);
// Puts the file existing at from in the place of to in one step, replacing
// any file there. TRUE on success.
constexpr UINT MOVEFILE_REPLACE_EXISTING = 0x0001;
BOOL MoveFileEx(LPCSTR from, LPCSTR to, UINT flags);

// For the host, when it ends a call of the module that cannot end itself
// (the user stopped the export): every file still open is closed without
// writing what it holds back, and every file OpenFile created since the
// last ForgetCreatedFiles that was neither moved away nor deleted is
// removed. Files that existed before and were only opened are left.
void ForgetCreatedFiles();
void AbandonCreatedFiles();

// The POSIX path a DOS name stands for; false when the name names no file.
bool DosNameToPosix(LPCSTR dosName, std::string* posixPath);
// The DOS name of a POSIX path (absolute, on drive Z:).
std::string PosixToDosName(const std::string& posixPath);
// The current directory as a DOS name, with its drive ("Z:\WORK").
std::string GetCurrentDosDirectory();

// The last error of a file or module call, kept so that the host can tell
// the user what happened.
struct PlatformError {
    int errorNumber = 0;     // errno, 0 when there was none
    std::string operation;   // "create", "write", "close", ...
    std::string name;        // the file's name as the caller gave it
    std::string detail;      // more words where errno says too little
};
const PlatformError& GetPlatformLastError();
void ClearPlatformLastError();
// "No space left on device (write Z:\WORK\X.EPS)", or "" when there is none.
std::string DescribePlatformLastError();

// ---- System ---------------------------------------------------------------
constexpr DWORD WF_PMODE = 0x0001;
constexpr DWORD WF_CPU286 = 0x0002;
constexpr DWORD WF_CPU386 = 0x0004;
constexpr DWORD WF_CPU486 = 0x0008;
constexpr DWORD WF_STANDARD = 0x0010;
constexpr DWORD WF_ENHANCED = 0x0020;
// Reports the processor and mode: a 386 or later in enhanced mode unless a
// test has said otherwise.
DWORD GetWinFlags();
// For tests: the flags GetWinFlags reports from now on.
void SetWinFlagsForTesting(DWORD flags);
void ResetWinFlags();
// For tests: how many times GetWinFlags has been called.
DWORD GetWinFlagsCallCount();
