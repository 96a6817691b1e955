// The wire records as the host lays them out, byte by byte: every record is
// written here at offsets typed as numbers, never taken from the module's
// header, and read back through the module's own accessors; what the module
// writes is looked for at its offset. An offset of the header that is off by
// one makes a test here fail. Not tested here: what the module does with the
// fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "entry/entry_point.h"
#include "entry/host_records.h"
#include "entry/host_services.h"
#include "entry/module_globals.h"
#include "export/path_writer.h"
#include "export/pstr.h"
#include "host/host.h"
#include "platform/farptr.h"
#include "platform/host_calls.h"
#include "tests/support/output_capture.h"
#include "tests/support/selector_block.h"

namespace {

constexpr WORD WINDOW = 0x1234;

using pq7test::SelectorBlock;

// Bytes that differ from their neighbours, so that a field read one byte
// off reads something else.
std::vector<BYTE> Pattern(std::size_t size) {
    std::vector<BYTE> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(0x80 + i * 7);
    return bytes;
}

// A host that knows the records only as the table of its services draws
// them: service 6 gets a far pointer to a far pointer to a 262-byte query,
// pathNumber at 0 and pathHandle at 258; service 18 a pointer to an 8-byte
// query, pathHandle at 0 and byteCount at 4.
class LiteralHost {
public:
    LiteralHost()
        : block_(Pattern(1147)), owner_(std::vector<BYTE>{BYTE{WINDOW & 0xFF}, BYTE{WINDOW >> 8}}), about_(std::vector<BYTE>(4)) {
        abort_ = RegisterFarProc([this](std::span<const LONG>) {
            ++aborts;
            return 0;
        });
        progress_ = RegisterFarProc([this](std::span<const LONG> args) {
            progress.assign(args.begin(), args.end());
            return 0;
        });
        service_ = RegisterFarProc([this](std::span<const LONG> args) {
            Serve(static_cast<INT16>(args[0]), static_cast<FARPTR>(args[1]));
            return 0;
        });
        BYTE* b = block_.bytes.data();
        PutLE32(b + 4, abort_);
        PutLE32(b + 8, progress_);
        PutLE32(b + 12, 0x00012345);  // bufferSize
        PutLE16(b + 18, 0x0123);      // imageRows
        PutLE16(b + 20, 0x0456);      // imageColumns
        PutLE32(b + 26, 0x00480000);  // hResolution
        PutLE32(b + 30, 0x012C8000);  // vResolution
        const char name[] = "AB.PSD";
        b[822] = 6;
        std::memcpy(b + 823, name, 7);
        PutLE32(b + 1093, service_);
        PutLE32(b + 1143, owner_.Far());
        PutLE32(about_.bytes.data() + 0, owner_.Far());
        moduleGlobals.hostBlock = block_.Far();
    }
    ~LiteralHost() {
        moduleGlobals.hostBlock = 0;
        UnregisterFarProc(abort_);
        UnregisterFarProc(progress_);
        UnregisterFarProc(service_);
    }
    LiteralHost(const LiteralHost&) = delete;
    LiteralHost& operator=(const LiteralHost&) = delete;

    std::vector<BYTE>& HostBlock() { return block_.bytes; }
    FARPTR AboutBlock() const { return about_.Far(); }

    // What the services answer and what they saw.
    FARPTR handleToGive = 0;
    LONG sizeToGive = 0;
    WORD askedPathNumber = 0;
    FARPTR askedSizeOf = 0;
    std::vector<DWORD> queryLimits;
    int aborts = 0;
    std::vector<LONG> progress;

private:
    void Serve(INT16 service, FARPTR p) {
        switch (service) {
        case 5:
            if (void* count = ResolveFar(p, 4)) PutLE16(count, 1);
            break;
        case 6:
            if (void* cell = ResolveFar(p, 4)) {
                const FARPTR query = GetLE32(cell);
                queryLimits.push_back(SelectorLimit(SELECTOROF(query)));
                if (auto* q = static_cast<BYTE*>(ResolveFar(query, 262))) {
                    askedPathNumber = GetLE16(q + 0);
                    PutLE32(q + 258, handleToGive);
                }
            }
            break;
        case 18:
            queryLimits.push_back(SelectorLimit(SELECTOROF(p)));
            if (auto* q = static_cast<BYTE*>(ResolveFar(p, 8))) {
                askedSizeOf = GetLE32(q + 0);
                PutLE32(q + 4, static_cast<DWORD>(sizeToGive));
            }
            break;
        default:
            break;
        }
    }

    SelectorBlock block_;
    SelectorBlock owner_;
    SelectorBlock about_;
    FARPROC abort_ = 0;
    FARPROC progress_ = 0;
    FARPROC service_ = 0;
};

TEST(WireLayout, TheHostBlocksFieldsAreReadAtTheirOffsets) {
    LiteralHost host;
    EXPECT_EQ(GetHostWord(HostBlockLayout::imageRows), 0x0123);
    EXPECT_EQ(GetHostWord(HostBlockLayout::imageColumns), 0x0456);
    EXPECT_EQ(GetHostLong(HostBlockLayout::hResolution), 0x00480000u);
    EXPECT_EQ(GetHostLong(HostBlockLayout::vResolution), 0x012C8000u);
    EXPECT_EQ(GetHostLong(HostBlockLayout::bufferSize), 0x00012345u);
    BYTE name[PSTR_BUFFER_SIZE];
    GetDocumentName(name);
    EXPECT_EQ(std::string(PStrText(name), PStrLength(name)), "AB.PSD");
    EXPECT_EQ(GetOwnerWindow(HostBlockLayout::ownerInfo), WINDOW);
    TestAbort();
    EXPECT_EQ(host.aborts, 1);
    ReportProgress(3, 7);
    EXPECT_EQ(host.progress, (std::vector<LONG>{3, 7}));
    EXPECT_EQ(CountPaths(), 1);  // through serviceCallback
    // The module's own record sizes.
    EXPECT_EQ(HostBlockLayout::minimumSize, 1147u);
    EXPECT_EQ(AboutBlockLayout::minimumSize, 4u);
    EXPECT_EQ(OwnerInfoLayout::minimumSize, 2u);
}

TEST(WireLayout, TheAboutBlockNamesTheOwnerAtItsStart) {
    LiteralHost host;
    moduleGlobals.hostBlock = host.AboutBlock();
    EXPECT_EQ(GetOwnerWindow(AboutBlockLayout::ownerInfo), WINDOW);
}

TEST(WireLayout, TheModuleWritesBufferSizeAndTheClearedWordsWhereTheyLie) {
    LiteralHost host;
    const std::vector<BYTE> before = host.HostBlock();
    ClampMaxData();
    ClearHostWords();
    ASSERT_EQ(before.size(), 1147u);
    std::vector<BYTE> expected = before;
    PutLE32(&expected[12], 32768);
    std::fill(expected.begin() + 802, expected.begin() + 814, BYTE{0});
    EXPECT_EQ(host.HostBlock(), expected);
}

TEST(WireLayout, TheQueriesOfThePathServicesAreLaidOutAsTheHostReadsThem) {
    LiteralHost host;
    host.handleToGive = 0x12345678;
    EXPECT_EQ(GetPath(0x0102), 0x12345678u);
    EXPECT_EQ(host.askedPathNumber, 0x0102);
    host.sizeToGive = 0x00012345;
    EXPECT_EQ(GetPathSize(0x0BADF00D), 0x00012345);
    EXPECT_EQ(host.askedSizeOf, 0x0BADF00Du);
    // The host saw the two queries at their whole sizes.
    EXPECT_EQ(host.queryLimits, (std::vector<DWORD>{262, 8}));
}

TEST(WireLayout, PathRecordsAreReadAtTheirOffsets) {
    pq7test::UseModuleStrings();
    LiteralHost host;
    // 256 x 256 points: a PathCoord of n / 65536 maps to x = n / 65536 and
    // y = 256 - n / 65536 points.
    moduleGlobals.documentWidth = 256 * 65536;
    moduleGlobals.documentHeight = 256 * 65536;
    // Five records, 26 bytes each, big-endian: an open subpath of two knots
    // (types 5 and 4), a closed subpath of one knot (type 2). A knot is its
    // type, then preceding control, anchor and leaving control, each
    // vertical then horizontal.
    SelectorBlock data(std::vector<BYTE>{
        0x00, 0x03, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x05, 0x00, 0x11, 0x00, 0x00, 0x00, 0x22, 0x00, 0x00, 0x00, 0x01, 0x30,
        0x00, 0x00, 0x02, 0x40, 0x00, 0x00, 0x03, 0x50, 0x00, 0x00, 0x04, 0x60, 0x00,
        0x00, 0x04, 0x00, 0x05, 0x70, 0x00, 0x00, 0x06, 0x80, 0x00, 0x00, 0x07, 0x90,
        0x00, 0x00, 0x08, 0xA0, 0x00, 0x00, 0x33, 0x00, 0x00, 0x00, 0x44, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x02, 0x00, 0x0B, 0xB0, 0x00, 0x00, 0x0C, 0xC0, 0x00, 0x00, 0x0D, 0xD0,
        0x00, 0x00, 0x0E, 0xE0, 0x00, 0x00, 0x0F, 0xF0, 0x00, 0x00, 0x10, 0x10, 0x00,
    });
    std::vector<BYTE> cellBytes(4);
    PutLE32(cellBytes.data(), data.Far());
    SelectorBlock cell(cellBytes);
    host.sizeToGive = 130;
    const std::string text = pq7test::CaptureOutput([&] { WritePath(cell.Far()); });
    EXPECT_EQ(text,
              "2.25 254.8125 m\r\n"
              "4.375 252.6875 6.5 250.5625 8.625 248.4375 c\r\n"
              "N\r\n"
              "14.875 242.1875 m\r\n"
              "16.0625 240.0625 12.75 244.3125 14.875 242.1875 C\r\n"
              "n\r\n");
    EXPECT_EQ(host.askedSizeOf, cell.Far());
}

TEST(WireLayout, TheStandInHostWritesItsFieldsLittleEndianAtTheirOffsets) {
    host::Host host;
    host::Document document;
    document.name = "SQUARE.PSD";
    document.rows = 0x1234;
    document.columns = 0x0102;
    document.hResolution = 0x00480000;
    document.vResolution = 0x012C8000;
    host.SetDocument(document);
    host.SetBufferSize(0x01020304);
    std::string error;
    ASSERT_TRUE(host.Load(PQ7_MODULE_PATH, &error)) << error;
    ASSERT_EQ(host.Call(SEL_FINISH), RESULT_OK);
    const auto& b = host.LastHostBlock();
    ASSERT_GE(b.size(), 1147u);
    EXPECT_EQ(GetLE16(&b[18]), 0x1234);
    EXPECT_EQ(GetLE16(&b[20]), 0x0102);
    EXPECT_EQ(GetLE32(&b[26]), 0x00480000u);
    EXPECT_EQ(GetLE32(&b[30]), 0x012C8000u);
    EXPECT_EQ(GetLE32(&b[12]), 0x01020304u);
    EXPECT_EQ(b[822], 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[823]), 10), "SQUARE.PSD");
    EXPECT_EQ(b[833], 0);
    for (unsigned offset : {4u, 8u, 1093u, 1143u}) EXPECT_NE(GetLE32(&b[offset]), 0u) << offset;
    // The owner info names the host's window.
    const void* owner = ResolveFar(GetLE32(&b[1143]), 2);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(GetLE16(owner), host.Window());
}

}  // namespace
