// The host's procedures and records as the module reaches them: every field
// is read through a far pointer that must cover it, and every call goes
// through the far procedure the host stored.
#include <cstring>

#include "entry/host_records.h"
#include "entry/host_services.h"
#include "entry/module_globals.h"
#include "platform/farptr.h"

namespace {

// The field at offset of the current block, or null when the block does
// not cover bytes from there (or the offset would leave the segment).
void* HostField(unsigned offset, DWORD bytes) {
    FARPTR block = moduleGlobals.hostBlock;
    DWORD fieldOffset = static_cast<DWORD>(OFFSETOF(block)) + offset;
    if (fieldOffset > 0xFFFFu) return nullptr;
    return ResolveFar(MAKEFARPTR(SELECTOROF(block), static_cast<WORD>(fieldOffset)), bytes);
}

void CallHostProcedure(unsigned offset, std::initializer_list<LONG> args) {
    FARPROC procedure = GetHostLong(offset);
    CallFarProc(procedure, args);
}

}  // namespace

WORD GetHostWord(unsigned offset) {
    void* field = HostField(offset, 2);
    return field != nullptr ? GetLE16(field) : 0;
}

DWORD GetHostLong(unsigned offset) {
    void* field = HostField(offset, 4);
    return field != nullptr ? GetLE32(field) : 0;
}

void SetHostWord(unsigned offset, WORD value) {
    void* field = HostField(offset, 2);
    if (field != nullptr) PutLE16(field, value);
}

void SetHostLong(unsigned offset, DWORD value) {
    void* field = HostField(offset, 4);
    if (field != nullptr) PutLE32(field, value);
}

HWND GetOwnerWindow(unsigned ownerInfoOffset) {
    FARPTR ownerInfo = GetHostLong(ownerInfoOffset);
    void* window = ResolveFar(ownerInfo, OwnerInfoLayout::minimumSize);
    return window != nullptr ? GetLE16(window) : 0;
}

void TestAbort() { CallHostProcedure(HostBlockLayout::abortCallback, {}); }

void ReportProgress(LONG done, LONG total) {
    CallHostProcedure(HostBlockLayout::progressCallback, {done, total});
}

void CallHostService(INT16 service, void* p, DWORD size) {
    ScopedSelector argument(p, size);
    FARPROC procedure = GetHostLong(HostBlockLayout::serviceCallback);
    // A host without a service procedure answers nothing: the argument then
    // reads as "not offered", "no paths", "no data".
    if (argument.Selector() == 0 || !CallFarProc(procedure, {service, static_cast<LONG>(argument.Far())})) {
        std::memset(p, 0, size);
    }
}

INT16 CountPaths() {
    BYTE count[4] = {};
    CallHostService(SERVICE_PATH_COUNT, count, sizeof count);
    return static_cast<INT16>(GetLE16(count));
}

FARPTR GetPath(INT16 pathNumber) {
    BYTE query[PathQueryLayout::size] = {};
    PutLE16(query + PathQueryLayout::pathNumber, static_cast<WORD>(pathNumber));
    CallHostService(SERVICE_GET_PATH, query, sizeof query);
    return GetLE32(query + PathQueryLayout::pathHandle);
}

LONG GetPathSize(FARPTR pathHandle) {
    BYTE query[SizeQueryLayout::size] = {};
    PutLE32(query + SizeQueryLayout::pathHandle, pathHandle);
    CallHostService(SERVICE_DATA_SIZE, query, sizeof query);
    return static_cast<LONG>(GetLE32(query + SizeQueryLayout::byteCount));
}
