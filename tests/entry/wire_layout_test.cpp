// The offsets of every wire record, and the host's block laid out at them.
// Not tested here: what the module does with the fields.
#include <gtest/gtest.h>

#include "entry/host_records.h"
#include "host/host.h"
#include "platform/farptr.h"

namespace {

TEST(WireLayout, OffsetsAreThoseOfTheHostsRecords) {
    struct Field {
        const char* name;
        unsigned offset;
        unsigned expected;
    };
    const Field fields[] = {
        {"HostBlock.abortCallback", HostBlockLayout::abortCallback, 4},
        {"HostBlock.progressCallback", HostBlockLayout::progressCallback, 8},
        {"HostBlock.bufferSize", HostBlockLayout::bufferSize, 12},
        {"HostBlock.imageRows", HostBlockLayout::imageRows, 18},
        {"HostBlock.imageColumns", HostBlockLayout::imageColumns, 20},
        {"HostBlock.hResolution", HostBlockLayout::hResolution, 26},
        {"HostBlock.vResolution", HostBlockLayout::vResolution, 30},
        {"HostBlock.clearedWords", HostBlockLayout::clearedWords, 802},
        {"HostBlock.documentName", HostBlockLayout::documentName, 822},
        {"HostBlock.serviceCallback", HostBlockLayout::serviceCallback, 1093},
        {"HostBlock.ownerInfo", HostBlockLayout::ownerInfo, 1143},
        {"HostBlock size", HostBlockLayout::minimumSize, 1147},
        {"AboutBlock.ownerInfo", AboutBlockLayout::ownerInfo, 0},
        {"OwnerInfo.window", OwnerInfoLayout::window, 0},
        {"PathQuery.pathNumber", PathQueryLayout::pathNumber, 0},
        {"PathQuery.pathHandle", PathQueryLayout::pathHandle, 258},
        {"PathQuery size", PathQueryLayout::size, 262},
        {"SizeQuery.pathHandle", SizeQueryLayout::pathHandle, 0},
        {"SizeQuery.byteCount", SizeQueryLayout::byteCount, 4},
        {"SizeQuery size", SizeQueryLayout::size, 8},
        {"PathRecord.recordType", PathRecordLayout::recordType, 0},
        {"PathRecord.knotCount", PathRecordLayout::knotCount, 2},
        {"PathRecord.precedingControl", PathRecordLayout::precedingControl, 2},
        {"PathRecord.anchor", PathRecordLayout::anchor, 10},
        {"PathRecord.leavingControl", PathRecordLayout::leavingControl, 18},
        {"PathRecord size", PathRecordLayout::size, 26},
    };
    for (const Field& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;
    EXPECT_EQ(HostBlockLayout::clearedWordCount, 6u);
}

TEST(WireLayout, TheHostWritesItsFieldsLittleEndianAtTheirOffsets) {
    host::Host host;
    host::Document document;
    document.name = "SQUARE.PSD";
    document.rows = 0x1234;
    document.columns = 0x0102;
    document.hResolution = 0x00480000;
    document.vResolution = 0x012C8000;
    host.SetDocument(document);
    host.SetBufferSize(0x01020304);
    // Without a module the block is still laid out; no call is made.
    EXPECT_EQ(host.Call(SEL_FINISH), RESULT_BAD_SELECTOR);
    std::string error;
    ASSERT_TRUE(host.Load(PQ7_MODULE_PATH, &error)) << error;
    ASSERT_EQ(host.Call(SEL_FINISH), RESULT_OK);
    const auto& b = host.LastHostBlock();
    ASSERT_GE(b.size(), HostBlockLayout::minimumSize);
    EXPECT_EQ(GetLE16(&b[HostBlockLayout::imageRows]), 0x1234);
    EXPECT_EQ(GetLE16(&b[HostBlockLayout::imageColumns]), 0x0102);
    EXPECT_EQ(GetLE32(&b[HostBlockLayout::hResolution]), 0x00480000u);
    EXPECT_EQ(GetLE32(&b[HostBlockLayout::vResolution]), 0x012C8000u);
    EXPECT_EQ(GetLE32(&b[HostBlockLayout::bufferSize]), 0x01020304u);
    EXPECT_EQ(b[HostBlockLayout::documentName], 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[HostBlockLayout::documentName + 1]), 10),
              "SQUARE.PSD");
    EXPECT_EQ(b[HostBlockLayout::documentName + 11], 0);
    for (unsigned offset : {HostBlockLayout::abortCallback, HostBlockLayout::progressCallback,
                            HostBlockLayout::serviceCallback, HostBlockLayout::ownerInfo}) {
        EXPECT_NE(GetLE32(&b[offset]), 0u) << offset;
    }
    // The owner info names the host's window.
    const void* owner = ResolveFar(GetLE32(&b[HostBlockLayout::ownerInfo]), 2);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(GetLE16(owner), host.Window());
}

}  // namespace
