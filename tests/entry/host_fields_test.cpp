// Host records behind far pointers whose offsets are not 0: every field that
// lies inside the selector's block (and below the 16-bit offset's end) is
// read, every other reads as 0, and nothing outside the block is touched
// (each block is exactly as long as its selector says, so the address
// sanitizer sees a stray byte). Not tested here: the offsets themselves
// (wire_layout_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "entry/host_records.h"
#include "entry/host_services.h"
#include "entry/module_globals.h"
#include "export/pstr.h"
#include "platform/farptr.h"
#include "platform/host_calls.h"
#include "tests/support/selector_block.h"

namespace {

constexpr BYTE FILL = 0xCC;

using pq7test::SelectorBlock;

struct Placement {
    const char* what;
    DWORD blockSize;
    DWORD offset;
};

// Where a record of size bytes may lie: at 0, 1 or an odd offset, one byte
// short of its end, exactly at or past the block's end, and so near 0xFFFF
// that its later half would wrap to the start of the segment.
std::vector<Placement> Placements(DWORD size) {
    return {
        {"at 0", size, 0},
        {"at 1", size + 1, 1},
        {"at an odd offset", 0x1235 + size, 0x1235},
        {"one byte short of its end", 3 + size - 1, 3},
        {"exactly at the block's end", size, size},
        {"past the block's end", size, size + 1},
        {"near 0xFFFF", 0x10000, 0x10000 - (size / 2 + 1)},
    };
}

struct Field {
    unsigned offset;
    unsigned width;
    DWORD value;
};

const Field HOST_FIELDS[] = {
    {HostBlockLayout::abortCallback, 4, 0x11223344},
    {HostBlockLayout::progressCallback, 4, 0x55667788},
    {HostBlockLayout::bufferSize, 4, 0x00012345},
    {HostBlockLayout::imageRows, 2, 0x0123},
    {HostBlockLayout::imageColumns, 2, 0x0456},
    {HostBlockLayout::hResolution, 4, 0x00480000},
    {HostBlockLayout::vResolution, 4, 0x012C8000},
    {HostBlockLayout::serviceCallback, 4, 0x0BADF00D},
};

class HostFieldsTest : public ::testing::Test {
protected:
    void TearDown() override { moduleGlobals.hostBlock = 0; }
};

TEST_F(HostFieldsTest, AHostBlockAnywhereReadsTheFieldsItHoldsAndZeroForTheRest) {
    SelectorBlock owner(2, FILL);
    PutLE16(owner.bytes.data(), 0x2345);
    const std::string name = "NAME.PSD";
    for (const Placement& p : Placements(HostBlockLayout::minimumSize)) {
        SCOPED_TRACE(p.what);
        SelectorBlock block(p.blockSize, FILL);
        BYTE* b = block.bytes.data();
        for (const Field& f : HOST_FIELDS) {
            if (!block.Holds(p.offset + f.offset, f.width)) continue;
            if (f.width == 2) PutLE16(b + p.offset + f.offset, static_cast<WORD>(f.value));
            else PutLE32(b + p.offset + f.offset, f.value);
        }
        const DWORD nameAt = p.offset + HostBlockLayout::documentName;
        const bool nameFits = block.Holds(nameAt, 1 + static_cast<DWORD>(name.size()));
        if (block.Holds(nameAt, 1)) b[nameAt] = static_cast<BYTE>(name.size());
        if (nameFits) std::copy(name.begin(), name.end(), b + nameAt + 1);
        const DWORD ownerAt = p.offset + HostBlockLayout::ownerInfo;
        const bool ownerFits = block.Holds(ownerAt, 4);
        if (ownerFits) PutLE32(b + ownerAt, owner.At(0));
        moduleGlobals.hostBlock = block.At(p.offset);

        for (const Field& f : HOST_FIELDS) {
            const DWORD expected = block.Holds(p.offset + f.offset, f.width) ? f.value : 0;
            const DWORD read = f.width == 2 ? GetHostWord(f.offset) : GetHostLong(f.offset);
            EXPECT_EQ(read, expected) << "field at " << f.offset;
        }
        BYTE read[PSTR_BUFFER_SIZE];
        GetDocumentName(read);
        EXPECT_EQ(std::string(PStrText(read), PStrLength(read)), nameFits ? name : "");
        EXPECT_EQ(GetOwnerWindow(HostBlockLayout::ownerInfo), ownerFits ? 0x2345 : 0);

        // The cleared words are written only where the block holds them.
        std::vector<BYTE> expected = block.bytes;
        for (unsigned word = 0; word < 6; ++word) {
            const DWORD at = p.offset + HostBlockLayout::clearedWords + 2 * word;
            if (block.Holds(at, 2)) PutLE16(&expected[at], 0);
        }
        ClearHostWords();
        EXPECT_EQ(block.bytes, expected);
    }
}

TEST_F(HostFieldsTest, AnOwnerInfoTooShortForItsWindowNamesNone) {
    SelectorBlock block(HostBlockLayout::minimumSize, FILL);
    SelectorBlock owner(1, FILL);
    PutLE32(block.bytes.data() + HostBlockLayout::ownerInfo, owner.At(0));
    moduleGlobals.hostBlock = block.At(0);
    EXPECT_EQ(GetOwnerWindow(HostBlockLayout::ownerInfo), 0);
}

// A host whose size service answers byteCount, for the path data tests.
class SizingHost {
public:
    SizingHost() : block_(HostBlockLayout::minimumSize, FILL) {
        service_ = RegisterFarProc([this](std::span<const LONG> args) {
            void* query = ResolveFar(static_cast<FARPTR>(args[1]), SizeQueryLayout::size);
            if (args[0] == SERVICE_DATA_SIZE && query != nullptr) {
                PutLE32(static_cast<BYTE*>(query) + SizeQueryLayout::byteCount, static_cast<DWORD>(byteCount));
            }
            return 0;
        });
        PutLE32(block_.bytes.data() + HostBlockLayout::serviceCallback, service_);
        moduleGlobals.hostBlock = block_.At(0);
    }
    ~SizingHost() {
        moduleGlobals.hostBlock = 0;
        UnregisterFarProc(service_);
    }
    SizingHost(const SizingHost&) = delete;
    SizingHost& operator=(const SizingHost&) = delete;
    LONG byteCount = 0;

private:
    SelectorBlock block_;
    FARPROC service_ = 0;
};

TEST_F(HostFieldsTest, PathDataAnywhereGivesTheRecordsItHoldsAndNoneBeyond) {
    constexpr DWORD RECORD = PathRecordLayout::size;
    SizingHost host;
    for (const Placement& cell : Placements(4)) {
        for (const Placement& data : Placements(3 * RECORD)) {
            SCOPED_TRACE(std::string("handle ") + cell.what + ", data " + data.what);
            SelectorBlock records(data.blockSize, FILL);
            // Record i holds the bytes 16 * i + 1, 16 * i + 2, ... from where
            // the data begin, as far as the block holds them.
            for (DWORD at = data.offset; at < records.bytes.size(); ++at) {
                const DWORD index = (at - data.offset) / RECORD;
                records.bytes[at] = static_cast<BYTE>(16 * index + 1 + (at - data.offset) % RECORD);
            }
            SelectorBlock handle(cell.blockSize, FILL);
            if (handle.Holds(cell.offset, 4)) PutLE32(handle.bytes.data() + cell.offset, records.At(data.offset));
            const bool reachable = handle.Holds(cell.offset, 4);
            // Whole records the block holds from the data's start, below the
            // segment's end.
            const DWORD held =
                reachable && data.offset < data.blockSize ? (data.blockSize - data.offset) / RECORD : 0;
            for (LONG byteCount : {LONG{3 * RECORD}, LONG{RECORD + 1}, LONG{100 * RECORD}}) {
                host.byteCount = byteCount;
                const int expected = static_cast<int>(std::min(held, static_cast<DWORD>(byteCount) / RECORD));
                const FARPTR pathHandle = handle.At(cell.offset);
                const PathRecords resolved = ResolvePathRecords(pathHandle);
                ASSERT_EQ(resolved.count, expected) << "byteCount " << byteCount;
                EXPECT_EQ(resolved.first == nullptr, expected == 0);
                for (int i = 0; i < resolved.count; ++i) {
                    const BYTE* record = resolved.first + static_cast<std::size_t>(i) * RECORD;
                    EXPECT_EQ(record[0], 16 * i + 1) << i;
                    EXPECT_EQ(record[RECORD - 1], 16 * i + RECORD) << i;
                }
            }
        }
    }
}

}  // namespace
