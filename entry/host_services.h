// Calls into the host through the procedures of the HostBlock.
#pragma once

#include "platform/types.h"

// Reads a field of the current HostBlock; 0 when the block does not cover it.
WORD GetHostWord(unsigned offset);
DWORD GetHostLong(unsigned offset);
// Writes a field of the current HostBlock; nothing when it does not cover it.
void SetHostWord(unsigned offset, WORD value);
void SetHostLong(unsigned offset, DWORD value);
// The window named by the OwnerInfo that the far pointer at offset of the
// current block points to; 0 when there is none.
HWND GetOwnerWindow(unsigned ownerInfoOffset);

void TestAbort();
void ReportProgress(LONG done, LONG total);
// p is the caller's own data, seen by the host through a selector for the
// length of the call.
void CallHostService(INT16 service, void* p, DWORD size);
INT16 CountPaths();
// The PathHandle of path number (1-based), 0 for none.
FARPTR GetPath(INT16 pathNumber);
LONG GetPathSize(FARPTR pathHandle);
