// The host's procedures and records as the module reaches them: every field
// is read through ResolveFarField for the bytes it covers, and every call
// goes through the far procedure the host stored.
#include "entry/host_services.h"

#include <algorithm>
#include <cstring>

#include "entry/host_records.h"
#include "entry/module_globals.h"
#include "output/out_file.h"
#include "platform/farptr.h"

namespace {

void* HostField(unsigned offset, DWORD bytes) {
    return ResolveFarField(moduleGlobals.hostBlock, offset, bytes);
}

void CallHostProcedure(unsigned offset, std::initializer_list<LONG> args) {
    FARPROC procedure = GetHostLong(offset);
    CallFarProc(procedure, args);
}

// The far pointer to the first record, as the handle names it now; 0 when
// the handle does not resolve.
FARPTR GetPathData(FARPTR pathHandle) {
    const void* inner = ResolveFar(pathHandle, 4);
    return inner == nullptr ? 0 : GetLE32(inner);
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

void ClearHostWords() {
    for (unsigned word = 0; word < HostBlockLayout::clearedWordCount; ++word) {
        SetHostWord(HostBlockLayout::clearedWords + 2 * word, 0);
    }
}

void GetDocumentName(BYTE* out) {
    out[0] = 0;
    out[1] = 0;
    const auto* length = static_cast<const BYTE*>(HostField(HostBlockLayout::documentName, 1));
    if (length == nullptr) return;
    const auto* name = static_cast<const BYTE*>(HostField(HostBlockLayout::documentName, 1u + *length));
    if (name == nullptr) return;
    std::memcpy(out, name, 1u + *length);
    out[1 + *length] = 0;
}

HWND GetOwnerWindow(unsigned ownerInfoOffset) {
    const FARPTR ownerInfo = GetHostLong(ownerInfoOffset);
    const void* window = ResolveFarField(ownerInfo, OwnerInfoLayout::window, 2);
    return window != nullptr ? GetLE16(window) : 0;
}

void TestAbort() { CallHostProcedure(HostBlockLayout::abortCallback, {}); }

void ReportProgress(LONG done, LONG total) {
    CallHostProcedure(HostBlockLayout::progressCallback, {done, total});
}

void CallHostService(INT16 service, void* p, DWORD size) {
    ScopedSelector argument(p, size);
    // Without a selector the host could not see the argument: going on would
    // take "not offered" or "no path" for an answer and write a document
    // that lacks what the host holds.
    if (argument.Selector() == 0) FinishExport(RESULT_NO_MEMORY);
    FARPROC procedure = GetHostLong(HostBlockLayout::serviceCallback);
    // A host without a service procedure answers nothing: the argument then
    // reads as "not offered", "no paths", "no data".
    if (!CallFarProc(procedure, {service, static_cast<LONG>(argument.Far())})) {
        std::memset(p, 0, size);
    }
}

INT16 CountPaths() {
    BYTE count[4] = {};
    CallHostService(SERVICE_PATH_COUNT, count, sizeof count);
    return static_cast<INT16>(GetLE16(count));
}

FARPTR GetPath(INT16 pathNumber) {
    // The host is handed a far pointer to the query, in a cell of its own.
    BYTE query[PathQueryLayout::size] = {};
    PutLE16(query + PathQueryLayout::pathNumber, static_cast<WORD>(pathNumber));
    ScopedSelector querySelector(query, sizeof query);
    if (querySelector.Selector() == 0) FinishExport(RESULT_NO_MEMORY);
    BYTE cell[4];
    PutLE32(cell, querySelector.Far());
    CallHostService(SERVICE_GET_PATH, cell, sizeof cell);
    return GetLE32(query + PathQueryLayout::pathHandle);
}

LONG GetPathSize(FARPTR pathHandle) {
    BYTE query[SizeQueryLayout::size] = {};
    PutLE32(query + SizeQueryLayout::pathHandle, pathHandle);
    CallHostService(SERVICE_DATA_SIZE, query, sizeof query);
    return static_cast<LONG>(GetLE32(query + SizeQueryLayout::byteCount));
}

PathRecords ResolvePathRecords(FARPTR pathHandle) {
    constexpr PathRecords NONE{nullptr, 0};
    const LONG byteCount = GetPathSize(pathHandle);
    if (byteCount < static_cast<LONG>(PathRecordLayout::size)) return NONE;
    const FARPTR first = GetPathData(pathHandle);
    if (first == 0) return NONE;
    const DWORD covered = FarBytesCovered(first) / PathRecordLayout::size;
    const DWORD count = std::min(static_cast<DWORD>(byteCount) / PathRecordLayout::size, covered);
    if (count == 0) return NONE;
    const void* bytes = ResolveFarField(first, 0, count * PathRecordLayout::size);
    if (bytes == nullptr) return NONE;
    return PathRecords{static_cast<const BYTE*>(bytes), static_cast<int>(count)};
}
