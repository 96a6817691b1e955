/*
 * Plays the host to the module: a block of memory holds the document's fields and far pointers to
 * registered callbacks, and Install makes the module's globals point to it. Tests fill the block
 * and add paths, then the module calls back into Service, which reads and writes the caller's
 * memory through far pointers. Each path is reached in two steps, from a handle to a cell and from
 * the cell to the data, so the data can move while the handle stays the same. The calls are noted
 * in log_ for tests to compare.
 */
#include "fake_host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "entry/host_records.h"
#include "entry/module_globals.h"
#include "platform/farptr.h"
#include "platform/host_calls.h"
#include "platform/user.h"

namespace pq7test {

FakeHost::FakeHost() : block_(2048, 0) {
    // The selector refers to the vector's own storage, so block_ must not be resized after this.
    blockSelector_ = AllocSelectorFor(block_.data(), static_cast<DWORD>(block_.size()));
    window_ = CreateWindow("FAKEHOST", "Host", WS_OVERLAPPEDWINDOW, 100, 50, 640, 480, 0, 0, 0,
                           nullptr);
    PutLE16(ownerInfo_, window_);
    ownerSelector_ = AllocSelectorFor(ownerInfo_, sizeof ownerInfo_);
    // The callbacks hold this, so the object has to stay at its address until the destructor
    // unregisters them.
    abort_ = RegisterFarProc([this](std::span<const LONG>) {
        log_.push_back("abort");
        return 0;
    });
    progress_ = RegisterFarProc([this](std::span<const LONG> args) {
        log_.push_back("progress " + std::to_string(args[0]) + " " + std::to_string(args[1]));
        return 0;
    });
    service_ = RegisterFarProc([this](std::span<const LONG> args) {
        return Service(static_cast<INT16>(args[0]), static_cast<FARPTR>(args[1]));
    });
    PutLE32(block_.data() + HostBlockLayout::abortCallback, abort_);
    PutLE32(block_.data() + HostBlockLayout::progressCallback, progress_);
    PutLE32(block_.data() + HostBlockLayout::serviceCallback, service_);
    PutLE32(block_.data() + HostBlockLayout::ownerInfo, MAKEFARPTR(ownerSelector_, 0));
}

FakeHost::~FakeHost() {
    // The global is cleared just when it still points to this host; another one installed since
    // then keeps its place.
    if (moduleGlobals.hostBlock == MAKEFARPTR(blockSelector_, 0)) moduleGlobals.hostBlock = 0;
    for (PathEntry* entry : paths_) {
        // A data selector of 0 means that the path is null or empty and there is nothing to free.
        // Selectors go before the entry, which owns the memory they refer to.
        if (entry->dataSelector != 0) FreeSelectorFor(entry->dataSelector);
        FreeSelectorFor(entry->cellSelector);
        delete entry;
    }
    UnregisterFarProc(abort_);
    UnregisterFarProc(progress_);
    UnregisterFarProc(service_);
    FreeSelectorFor(ownerSelector_);
    FreeSelectorFor(blockSelector_);
    DestroyWindow(window_);
}

void FakeHost::Install() { moduleGlobals.hostBlock = MAKEFARPTR(blockSelector_, 0); }

void FakeHost::SetSize(INT16 rows, INT16 columns, LONG vResolution, LONG hResolution) {
    PutLE16(block_.data() + HostBlockLayout::imageRows, static_cast<WORD>(rows));
    PutLE16(block_.data() + HostBlockLayout::imageColumns, static_cast<WORD>(columns));
    PutLE32(block_.data() + HostBlockLayout::vResolution, static_cast<DWORD>(vResolution));
    PutLE32(block_.data() + HostBlockLayout::hResolution, static_cast<DWORD>(hResolution));
}

void FakeHost::SetDocumentName(const std::string& name) {
    BYTE* field = block_.data() + HostBlockLayout::documentName;
    // The field is a length byte, the characters and a NUL, so a name is cut at 255 bytes, the
    // most that the length byte can hold. "AB" is stored as 2, 'A', 'B', 0.
    const std::size_t length = name.size() < 255 ? name.size() : 255;
    field[0] = static_cast<BYTE>(length);
    std::memcpy(field + 1, name.data(), length);
    field[1 + length] = 0;
}

// Gives the data a new selector and writes it into the cell, whose own address and selector do not
// change. Must run after each change of entry.data, or the cell would lead to freed memory. Empty
// data gets a null inner pointer, as an empty block has no selector.
void FakeHost::PointCell(PathEntry& entry) {
    if (entry.dataSelector != 0) FreeSelectorFor(entry.dataSelector);
    entry.dataSelector = 0;
    FARPTR inner = 0;
    if (entry.data && !entry.data->empty()) {
        entry.dataSelector =
            AllocSelectorFor(entry.data->data(), static_cast<DWORD>(entry.data->size()));
        inner = MAKEFARPTR(entry.dataSelector, 0);
    }
    PutLE32(entry.cell, inner);
}

void FakeHost::AddPath(std::optional<std::vector<BYTE>> records) {
    // The entry is allocated on its own because cellSelector refers to the cell inside it, which
    // must not move when paths_ grows.
    auto* entry = new PathEntry;
    entry->data = std::move(records);
    entry->cellSelector = AllocSelectorFor(entry->cell, sizeof entry->cell);
    PointCell(*entry);
    paths_.push_back(entry);
}

// Sets the size told to the module without touching the data, so the two can differ. Paths are
// counted from 0 here but from 1 in the get-path service.
void FakeHost::ReportSize(std::size_t path, LONG byteCount) {
    paths_.at(path)->reportedSize = byteCount;
}

void FakeHost::MoveData(std::size_t path) {
    PathEntry& entry = *paths_.at(path);
    if (!entry.data) return;
    // A fresh block; the old one is freed, so a stale native pointer into it
    // would show under the address sanitizer.
    entry.data = std::vector<BYTE>(*entry.data);
    PointCell(entry);
}

// The move happens inside the data-size service, so a native pointer that the module resolved
// before asking is stale when the call returns.
void FakeHost::MoveDataWhenSized(std::size_t path) { paths_.at(path)->moveWhenSized = true; }

// A null path gives handle 0. An empty one still gives a real handle, whose cell holds the null
// pointer.
FARPTR FakeHost::Handle(std::size_t path) const {
    const PathEntry& entry = *paths_.at(path);
    return entry.data ? MAKEFARPTR(entry.cellSelector, 0) : 0;
}

// Must not be called for a path added without records, since the optional is not checked.
const std::vector<BYTE>& FakeHost::Data(std::size_t path) const { return *paths_.at(path)->data; }

// Erasing first keeps a service from being listed twice. A refusal changes the answer to a query,
// but Service still carries the call out if it is made.
void FakeHost::Offer(INT16 service, bool offered) {
    std::erase(refused_, service);
    if (!offered) refused_.push_back(service);
}

// Replaces the number reported, not the paths: get-path still checks against the real list.
void FakeHost::ReportPathCount(INT16 count) { reportedCount_ = count; }

// The return value is 0 in every case; answers go into the memory that p leads to. When that
// memory does not resolve, nothing is written.
LONG FakeHost::Service(INT16 service, FARPTR p) {
    switch (service) {
    case SERVICE_QUERY: {
        void* value = ResolveFar(p, 4);
        if (value == nullptr) return 0;
        // Question and answer share the same four bytes, so the number must be read before 1 or 0
        // overwrites it.
        const auto asked = static_cast<LONG>(GetLE32(value));
        log_.push_back("query " + std::to_string(asked));
        const bool known = asked == SERVICE_PATH_COUNT || asked == SERVICE_GET_PATH ||
                           asked == SERVICE_DATA_SIZE;
        const bool refused = std::find(refused_.begin(), refused_.end(), asked) != refused_.end();
        PutLE32(value, known && !refused ? 1 : 0);
        return 0;
    }
    case SERVICE_PATH_COUNT: {
        void* count = ResolveFar(p, 4);
        if (count == nullptr) return 0;
        log_.push_back("path-count");
        const INT16 n = reportedCount_ ? *reportedCount_ : static_cast<INT16>(paths_.size());
        // Writes the low two bytes only; the upper two of the four resolved keep what the caller
        // had there.
        PutLE16(count, static_cast<WORD>(n));
        return 0;
    }
    case SERVICE_GET_PATH: {
        // p points to a far pointer to the PathQuery, as the services table
        // has it.
        void* cell = ResolveFar(p, 4);
        void* query = cell != nullptr ? ResolveFar(GetLE32(cell), PathQueryLayout::size) : nullptr;
        if (query == nullptr) {
            log_.push_back("get-path refused");
            return 0;
        }
        auto* bytes = static_cast<BYTE*>(query);
        const auto number = static_cast<INT16>(GetLE16(bytes + PathQueryLayout::pathNumber));
        log_.push_back("get-path " + std::to_string(number));
        FARPTR handle = 0;
        // Number 1 is paths_[0]. Zero, negative and too large numbers are answered with handle 0.
        if (number >= 1 && static_cast<std::size_t>(number) <= paths_.size()) {
            handle = Handle(static_cast<std::size_t>(number - 1));
        }
        PutLE32(bytes + PathQueryLayout::pathHandle, handle);
        return 0;
    }
    case SERVICE_DATA_SIZE: {
        void* query = ResolveFar(p, SizeQueryLayout::size);
        if (query == nullptr) return 0;
        auto* bytes = static_cast<BYTE*>(query);
        const FARPTR handle = GetLE32(bytes + SizeQueryLayout::pathHandle);
        log_.push_back("data-size");
        // Stays 0 for a handle that belongs to no path, and for the null handle.
        LONG size = 0;
        for (PathEntry* entry : paths_) {
            if (entry->data && MAKEFARPTR(entry->cellSelector, 0) == handle) {
                size = entry->reportedSize ? *entry->reportedSize
                                           : static_cast<LONG>(entry->data->size());
                // The size is taken before the data moves. The answer below still goes to the
                // right place, because bytes points into the caller's query and not into the path
                // data.
                if (entry->moveWhenSized) {
                    entry->data = std::vector<BYTE>(*entry->data);
                    PointCell(*entry);
                }
            }
        }
        PutLE32(bytes + SizeQueryLayout::byteCount, static_cast<DWORD>(size));
        return 0;
    }
    default:
        log_.push_back("unknown " + std::to_string(service));
        return 0;
    }
}

}  // namespace pq7test
