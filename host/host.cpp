// The stand-in host: its records, its procedures and its calls of the
// module's main entry.
#include "host/host.h"

#include <cstring>
#include <optional>
#include <string>

#include "entry/host_records.h"
#include "host/module_resources.h"
#include "platform/driver.h"
#include "platform/farptr.h"
#include "platform/host_calls.h"
#include "platform/interrupts.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace host {

namespace {

using EntryPoint = void (*)(INT16 selector, FARPTR block, FARPTR stateSlot, FARPTR resultSlot);

constexpr WORD ORDINAL_ENTRYPOINT1 = 1;
// Larger than the fields need, as the real block is; the rest stays zero.
constexpr std::size_t HOST_BLOCK_SIZE = 1200;
constexpr std::int32_t DEFAULT_BUFFER_SIZE = 1 << 20;
// The host's window: 640 x 480 at (100, 50).
constexpr INT16 WINDOW_LEFT = 100;
constexpr INT16 WINDOW_TOP = 50;
constexpr INT16 WINDOW_WIDTH = 640;
constexpr INT16 WINDOW_HEIGHT = 480;
// What the result slot holds before a call, to tell whether the module
// wrote it.
constexpr WORD RESULT_UNWRITTEN = 0x7A7A;

// Thrown by the abort procedure to leave the module's frames when the stop
// check says stop; caught in Host::Call.
struct CallStopped {};

std::string Hex32(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", value >> 16, value & 0xFFFF);
    return text;
}

// A path's data as the host hands it over: the records behind a selector,
// and the cell holding the far pointer to them, behind a selector of its own.
struct HandedPath {
    BYTE emptyPathByte[1] = {};  // what the selector of an empty path covers
    BYTE cell[4] = {};
    WORD dataSelector = 0;
    WORD cellSelector = 0;
    DWORD byteCount = 0;
};

}  // namespace

struct Host::State {
    HINSTANCE module = 0;
    ModuleListing listing;
    EntryPoint entry = nullptr;
    Document document;
    HWND window = 0;
    std::int32_t bufferSize = DEFAULT_BUFFER_SIZE;

    std::vector<BYTE> hostBlock = std::vector<BYTE>(HOST_BLOCK_SIZE, 0);
    BYTE aboutBlock[AboutBlockLayout::minimumSize] = {};
    BYTE ownerInfo[4] = {};
    BYTE stateSlot[4] = {};
    BYTE resultSlot[2] = {};
    WORD hostBlockSelector = 0;
    WORD aboutBlockSelector = 0;
    WORD ownerInfoSelector = 0;
    WORD stateSlotSelector = 0;
    WORD resultSlotSelector = 0;

    std::function<bool()> stopCheck;
    std::function<void(std::int32_t, std::int32_t)> progressWatch;
    bool stopped = false;

    FARPROC abortProc = 0;
    FARPROC progressProc = 0;
    FARPROC serviceProc = 0;

    // The path handed over last, kept until the module asks for the next
    // one (its data stay valid until then) or the call ends. Releasing each
    // path then keeps the selectors in use at two, whatever the number of
    // paths.
    std::optional<HandedPath> handed;
    // What the host could not do during the current call, for the user.
    std::vector<std::string> faults;

    LONG Service(INT16 service, FARPTR p);
    void ReleasePath();
    FARPTR HandOverPath(int number);
};

void Host::State::ReleasePath() {
    if (!handed) return;
    FreeSelectorFor(handed->cellSelector);
    FreeSelectorFor(handed->dataSelector);
    handed.reset();
}

FARPTR Host::State::HandOverPath(int number) {
    ReleasePath();
    if (number < 1 || static_cast<std::size_t>(number) > document.paths.size()) return 0;
    DocumentPath& source = document.paths[static_cast<std::size_t>(number - 1)];
    if (!source.records.has_value()) return 0;
    HandedPath& path = handed.emplace();
    // The selector covers the document's own records, as a host hands over
    // its own memory: nothing is copied, and the document stays unchanged
    // while the path is handed over. A selector covers at least one byte,
    // so an empty path gets a byte of its own.
    std::vector<BYTE>& records = *source.records;
    path.byteCount = static_cast<DWORD>(records.size());
    path.dataSelector = records.empty()
                            ? AllocSelectorFor(path.emptyPathByte, sizeof path.emptyPathByte)
                            : AllocSelectorFor(records.data(), static_cast<DWORD>(records.size()));
    PutLE32(path.cell, MAKEFARPTR(path.dataSelector, 0));
    path.cellSelector = path.dataSelector != 0 ? AllocSelectorFor(path.cell, sizeof path.cell) : 0;
    if (path.cellSelector == 0) {
        faults.push_back("no selector left to hand over path " + std::to_string(number));
        LogEvent("host fault: " + faults.back());
        ReleasePath();
        return 0;
    }
    return MAKEFARPTR(path.cellSelector, 0);
}

LONG Host::State::Service(INT16 service, FARPTR p) {
    switch (service) {
    case SERVICE_QUERY: {
        void* asked = ResolveFar(p, 4);
        if (asked == nullptr) break;
        LONG number = static_cast<LONG>(GetLE32(asked));
        bool offered = number == SERVICE_QUERY || number == SERVICE_DATA_SIZE ||
                       (number == SERVICE_PATH_COUNT && document.offersPathCount) ||
                       (number == SERVICE_GET_PATH && document.offersPathData);
        PutLE32(asked, offered ? 1u : 0u);
        LogEvent("service query " + std::to_string(number) + " -> " + (offered ? "1" : "0"));
        return 0;
    }
    case SERVICE_PATH_COUNT: {
        void* count = ResolveFar(p, 4);
        if (count == nullptr || !document.offersPathCount) break;
        std::size_t n = document.paths.size();
        PutLE16(count, static_cast<WORD>(n > 32767 ? 32767 : n));
        LogEvent("service path-count -> " + std::to_string(n));
        return 0;
    }
    case SERVICE_GET_PATH: {
        // p points to a cell that holds a far pointer to the PathQuery.
        void* cell = ResolveFar(p, 4);
        void* query = cell != nullptr ? ResolveFar(GetLE32(cell), PathQueryLayout::size) : nullptr;
        if (query == nullptr || !document.offersPathData) break;
        BYTE* bytes = static_cast<BYTE*>(query);
        int number = static_cast<INT16>(GetLE16(bytes + PathQueryLayout::pathNumber));
        FARPTR handle = HandOverPath(number);
        PutLE32(bytes + PathQueryLayout::pathHandle, handle);
        LogEvent("service get-path " + std::to_string(number) + " -> " + (handle ? Hex32(handle) : "null"));
        return 0;
    }
    case SERVICE_DATA_SIZE: {
        void* query = ResolveFar(p, SizeQueryLayout::size);
        if (query == nullptr) break;
        BYTE* bytes = static_cast<BYTE*>(query);
        FARPTR handle = GetLE32(bytes + SizeQueryLayout::pathHandle);
        DWORD size = handed && MAKEFARPTR(handed->cellSelector, 0) == handle ? handed->byteCount : 0;
        PutLE32(bytes + SizeQueryLayout::byteCount, size);
        LogEvent("service data-size -> " + std::to_string(size));
        return 0;
    }
    default:
        LogEvent("service " + std::to_string(service) + " unknown");
        return 0;
    }
    LogEvent("service " + std::to_string(service) + " refused (bad pointer " + Hex32(p) + ")");
    return 0;
}

Host::Host() : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.window = CreateWindow("TintoramaFrame", "Tintorama", WS_OVERLAPPEDWINDOW | WS_VISIBLE, WINDOW_LEFT,
                            WINDOW_TOP, WINDOW_WIDTH, WINDOW_HEIGHT, 0, 0, 0, nullptr);
    PutLE16(s.ownerInfo + OwnerInfoLayout::window, s.window);
    s.hostBlockSelector = AllocSelectorFor(s.hostBlock.data(), static_cast<DWORD>(s.hostBlock.size()));
    s.aboutBlockSelector = AllocSelectorFor(s.aboutBlock, sizeof s.aboutBlock);
    s.ownerInfoSelector = AllocSelectorFor(s.ownerInfo, sizeof s.ownerInfo);
    s.stateSlotSelector = AllocSelectorFor(s.stateSlot, sizeof s.stateSlot);
    s.resultSlotSelector = AllocSelectorFor(s.resultSlot, sizeof s.resultSlot);
    State* self = state_.get();
    s.abortProc = RegisterFarProc([self](std::span<const LONG>) -> LONG {
        LogEvent("abort");
        if (self->stopCheck && self->stopCheck()) {
            LogEvent("abort -> stop");
            throw CallStopped{};
        }
        return 0;
    });
    s.progressProc = RegisterFarProc([self](std::span<const LONG> args) -> LONG {
        LONG done = args.size() > 0 ? args[0] : 0;
        LONG total = args.size() > 1 ? args[1] : 0;
        LogEvent("progress " + std::to_string(done) + " " + std::to_string(total));
        if (self->progressWatch) self->progressWatch(done, total);
        return 0;
    });
    s.serviceProc = RegisterFarProc([self](std::span<const LONG> args) -> LONG {
        INT16 service = args.size() > 0 ? static_cast<INT16>(args[0]) : 0;
        FARPTR p = args.size() > 1 ? static_cast<FARPTR>(args[1]) : 0;
        return self->Service(service, p);
    });
}

Host::~Host() {
    Unload();
    State& s = *state_;
    s.ReleasePath();
    UnregisterFarProc(s.abortProc);
    UnregisterFarProc(s.progressProc);
    UnregisterFarProc(s.serviceProc);
    FreeSelectorFor(s.hostBlockSelector);
    FreeSelectorFor(s.aboutBlockSelector);
    FreeSelectorFor(s.ownerInfoSelector);
    FreeSelectorFor(s.stateSlotSelector);
    FreeSelectorFor(s.resultSlotSelector);
    DestroyWindow(s.window);
}

bool Host::Load(const std::string& modulePath, std::string* error) {
    Unload();
    State& s = *state_;
    HINSTANCE module = LoadLibrary(modulePath.c_str());
    if (module < 32) {
        *error = modulePath + ": cannot load the module: " + DescribePlatformLastError();
        return false;
    }
    std::string problem;
    if (!ReadModuleInformation(module, &s.listing.menuText, &problem)) {
        FreeLibrary(module);
        *error = modulePath + ": " + problem;
        return false;
    }
    auto entry = reinterpret_cast<EntryPoint>(GetProcAddress(module, MAKEINTRESOURCE(ORDINAL_ENTRYPOINT1)));
    if (entry == nullptr) {
        FreeLibrary(module);
        *error = modulePath + ": the module has no main entry (ordinal 1)";
        return false;
    }
    ModuleInfo info;
    GetModuleInfo(module, &info);
    s.listing.fileName = info.fileName;
    s.listing.moduleName = info.moduleName;
    s.listing.description = info.description;
    s.module = module;
    s.entry = entry;
    std::memset(s.stateSlot, 0, sizeof s.stateSlot);
    return true;
}

void Host::Unload() {
    State& s = *state_;
    if (s.module != 0) FreeLibrary(s.module);
    s.module = 0;
    s.entry = nullptr;
}

bool Host::Loaded() const { return state_->module != 0; }
const ModuleListing& Host::Module() const { return state_->listing; }
void Host::SetDocument(Document document) { state_->document = std::move(document); }
HWND Host::Window() const { return state_->window; }
const std::vector<std::string>& Host::LastCallFaults() const { return state_->faults; }
const std::vector<std::uint8_t>& Host::LastHostBlock() const { return state_->hostBlock; }
void Host::SetBufferSize(std::int32_t bytes) { state_->bufferSize = bytes; }
WORD Host::StateSlot() const { return GetLE16(state_->stateSlot); }
void Host::SetStateSlot(WORD handle) { PutLE16(state_->stateSlot, handle); }
void Host::SetStopCheck(std::function<bool()> check) { state_->stopCheck = std::move(check); }
void Host::SetProgressWatch(std::function<void(std::int32_t, std::int32_t)> watch) {
    state_->progressWatch = std::move(watch);
}
bool Host::Stopped() const { return state_->stopped; }

std::int16_t Host::Call(std::int16_t selector) {
    State& s = *state_;
    if (s.entry == nullptr) return RESULT_BAD_SELECTOR;
    FARPTR block = 0;
    FARPTR ownerInfo = MAKEFARPTR(s.ownerInfoSelector, 0);
    if (selector == SEL_ABOUT) {
        PutLE32(s.aboutBlock + AboutBlockLayout::ownerInfo, ownerInfo);
        block = MAKEFARPTR(s.aboutBlockSelector, 0);
    } else {
        std::fill(s.hostBlock.begin(), s.hostBlock.end(), 0);
        BYTE* b = s.hostBlock.data();
        const Document& d = s.document;
        PutLE32(b + HostBlockLayout::abortCallback, s.abortProc);
        PutLE32(b + HostBlockLayout::progressCallback, s.progressProc);
        PutLE32(b + HostBlockLayout::bufferSize, static_cast<DWORD>(s.bufferSize));
        PutLE16(b + HostBlockLayout::imageRows, static_cast<WORD>(d.rows));
        PutLE16(b + HostBlockLayout::imageColumns, static_cast<WORD>(d.columns));
        PutLE32(b + HostBlockLayout::hResolution, static_cast<DWORD>(d.hResolution));
        PutLE32(b + HostBlockLayout::vResolution, static_cast<DWORD>(d.vResolution));
        std::size_t nameLength = d.name.size() > 255 ? 255 : d.name.size();
        b[HostBlockLayout::documentName] = static_cast<BYTE>(nameLength);
        std::memcpy(b + HostBlockLayout::documentName + 1, d.name.data(), nameLength);
        b[HostBlockLayout::documentName + 1 + nameLength] = 0;
        PutLE32(b + HostBlockLayout::serviceCallback, s.serviceProc);
        PutLE32(b + HostBlockLayout::ownerInfo, ownerInfo);
        block = MAKEFARPTR(s.hostBlockSelector, 0);
    }
    PutLE16(s.resultSlot, RESULT_UNWRITTEN);
    LogEvent("call " + std::to_string(selector));
    s.stopped = false;
    s.faults.clear();
    try {
        s.entry(selector, block, MAKEFARPTR(s.stateSlotSelector, 0), MAKEFARPTR(s.resultSlotSelector, 0));
    } catch (const CallStopped&) {
        // The module did not finish the call: the host and the platform
        // tidy up after it, as after an interrupt, and close its files.
        RemoveUnfinishedFiles();
        AbandonOpenFiles();
        s.stopped = true;
        PutLE16(s.resultSlot, static_cast<WORD>(RESULT_STOPPED));
    }
    s.ReleasePath();
    auto result = static_cast<std::int16_t>(GetLE16(s.resultSlot));
    LogEvent("result " + std::to_string(result));
    return result;
}

}  // namespace host
