// Kernel calls: global memory, the local heap, modules, resources, files and
// the system flags. What only a host calls besides is in host_calls.h, what
// only tests call in test_hooks.h.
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

// The longest DOS name the calls below write, with its NUL.
constexpr DWORD MAX_PATH = 260;

// Puts the file existing at from in the place of to in one step: a reader
// sees the old file or the new one, never a mixture or none. to is the name
// itself (a link there is replaced, not followed). FALSE, with the reason
// kept as the last error, when:
//  - a file of that name exists and MOVEFILE_REPLACE_EXISTING is not given
//    (the check and the move are one step, so a file that appears meanwhile
//    is not replaced either);
//  - to is not a regular file (a directory, a device, a pipe), or the user
//    may not open it for writing (its permissions, a read-only file system),
//    whatever the directory allows.
//  - the permission bits below cannot be given to the file (operation
//    "mode"): nothing is moved.
// The file put in place takes the replaced file's permission bits, and its
// owner and group where the process may set them; a new file gets the
// permissions a new file gets in this process (0666 less the umask).
// With MOVEFILE_WRITE_THROUGH the moved file's data reach the disk before
// the move and the directory's entry after it, so that after a crash to
// holds the old file or the new one, never an empty or partial one. When
// the directory cannot be synced after the move, the file is in place but
// the call answers FALSE all the same (operation "sync", the directory's
// name, PlatformError::inPlace set): the caller must not take the moved
// file for one still to remove.
constexpr UINT MOVEFILE_REPLACE_EXISTING = 0x0001;
constexpr UINT MOVEFILE_WRITE_THROUGH = 0x0008;
BOOL MoveFileEx(LPCSTR from, LPCSTR to, UINT flags);

// Makes a new, empty work file in directory (a DOS name; "" for the current
// directory) under the name "~" + the first three characters of prefix +
// four hexadecimal digits + ".TMP" (Z:\WORK\~PQ7A1B2.TMP), created
// exclusively: it never opens, empties or replaces a file that exists, so
// no two callers, in this process or another, get the same file. unique 0
// picks the digits; another value uses those. Writes the full DOS name into
// buffer (MAX_PATH bytes) and returns the number used, or 0 on failure (the
// reason kept as the last error, with GetPlatformLastError().workFile set).
// The file is readable and writable by its owner only until MoveFileEx puts
// it in place. Until it is moved or deleted it is a work file of the
// process, which RemoveUnfinishedFiles removes.
UINT GetTempFileName(LPCSTR directory, LPCSTR prefix, UINT unique, LPSTR buffer);

// What a name stands for, links followed: INVALID_FILE_ATTRIBUTES when it
// names nothing (a dangling link included), else FILE_ATTRIBUTE_DIRECTORY
// for a directory, FILE_ATTRIBUTE_DEVICE for a stream: anything that is
// neither a directory nor a regular file (a character device, a pipe), or a
// name that goes through a link to an open descriptor (/dev/stdout), and
// FILE_ATTRIBUTE_READONLY when this user may not open it for writing (its
// permissions or a read-only file system); FILE_ATTRIBUTE_REPARSE_POINT
// when the name itself is a symbolic link; FILE_ATTRIBUTE_NORMAL for a
// writable regular file that is no link.
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x0001;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x0010;
constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x0040;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x0080;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x0400;
DWORD GetFileAttributes(LPCSTR name);

// The full DOS name of the file that name leads to: symbolic links followed
// to the end of the chain (a dangling link gives the name it points to),
// directories resolved; a stream (see GetFileAttributes) keeps its own
// name, made absolute. Writes it into buffer (size bytes) and returns its
// length; 0 when it cannot be found (a loop of links, a missing directory)
// or does not fit, with the reason kept as the last error.
DWORD GetFinalPathName(LPCSTR name, LPSTR buffer, DWORD size);

// The last error of a file or module call, kept so that the caller can tell
// why a call failed (the module: whether a folder refused a new file) and
// the host can tell the user what happened.
struct PlatformError {
    int errorNumber = 0;     // errno, 0 when there was none
    std::string operation;   // "create", "write", "close", ...
    std::string name;        // the file's name as the caller gave it
    std::string detail;      // more words where errno says too little
    bool workFile = false;   // name is a work file of GetTempFileName
    bool inPlace = false;    // the call failed after it put the file in place
};
const PlatformError& GetPlatformLastError();
void ClearPlatformLastError();

// ---- System ---------------------------------------------------------------
constexpr DWORD WF_PMODE = 0x0001;
constexpr DWORD WF_CPU286 = 0x0002;
constexpr DWORD WF_CPU386 = 0x0004;
constexpr DWORD WF_CPU486 = 0x0008;
constexpr DWORD WF_STANDARD = 0x0010;
constexpr DWORD WF_ENHANCED = 0x0020;
// Reports the processor and mode: a 386 or later in enhanced mode unless a
// test has said otherwise (SetWinFlagsForTesting).
DWORD GetWinFlags();
