// The host's records and procedures as the module reaches them. Every read
// or write of a host record (the HostBlock and its documentName, the
// OwnerInfo, the queries of the services, the path records) goes through
// here, and every far address is resolved by the platform for the bytes it
// covers: a record too short for a field reads as 0 ("not offered", "no
// window", "no data") and is never read past its end.
#pragma once

#include "platform/types.h"

// Reads a field of the current HostBlock; 0 when the block does not cover it.
WORD GetHostWord(unsigned offset);
DWORD GetHostLong(unsigned offset);
// Writes a field of the current HostBlock; nothing when it does not cover it.
void SetHostWord(unsigned offset, WORD value);
void SetHostLong(unsigned offset, DWORD value);
// Sets the six words of clearedWords to 0, as a completed export does.
void ClearHostWords();
// The HostBlock's documentName as a PStr in out (PSTR_BUFFER_SIZE bytes);
// the empty PStr when the block does not hold the whole name.
void GetDocumentName(BYTE* out);
// The window named by the OwnerInfo that the far pointer at offset of the
// current block points to; 0 when there is none.
HWND GetOwnerWindow(unsigned ownerInfoOffset);

void TestAbort();
void ReportProgress(LONG done, LONG total);
// p is the caller's own data, seen by the host through a selector for the
// length of the call. When no selector is left for it the export ends with
// RESULT_NO_MEMORY (FinishExport), and the call does not return.
void CallHostService(INT16 service, void* p, DWORD size);
INT16 CountPaths();
// The PathHandle of path number (1-based), 0 for none.
FARPTR GetPath(INT16 pathNumber);
LONG GetPathSize(FARPTR pathHandle);

// The records of a path as the handle names them after the size query: the
// first record's bytes and how many records follow it there, all of them
// resolved at once: byteCount / 26 of them, but never more than the block
// behind the handle's inner pointer covers from where that pointer points. Only the host moves or frees a path's
// data, and it runs only when the module calls it, so the bytes stay where
// they are until the module's next call of a host procedure or service.
struct PathRecords {
    const BYTE* first;  // record 0, as stored (big-endian); null when count is 0
    int count;          // records from first on, 0 to 2520
};
PathRecords ResolvePathRecords(FARPTR pathHandle);
