// The document's own lines: title, bounding box, header, trailer, and the
// question for the host's services. Not tested here: the whole export
// through the stand-in host (tests/e2e/export_e2e_test), the save dialog
// (tests/output/save_dialog_test).
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "entry/host_records.h"
#include "entry/module_globals.h"
#include "export/document_writer.h"
#include "export/run_export.h"
#include "output/out_file.h"
#include "platform/driver.h"
#include "tests/support/handler_run.h"
#include "tests/support/fake_host.h"
#include "tests/support/output_capture.h"
#include "tests/support/scripted_driver.h"
#include "tests/support/worked_example.h"

namespace {

using pq7test::CaptureOutput;
using pq7test::FakeHost;

// The tests set the file name and document size in moduleGlobals, run one writer under
// CaptureOutput and compare its text byte for byte, line ends included. SetFileName stores the
// name as a length byte, the characters and a closing NUL, so a name may have at most 255
// characters. The service test works through the fake host instead: it withdraws a service,
// catches the stop and reads both the driver's boxes and the host's log.
void SetFileName(const std::string& name) {
    BYTE* fileName = moduleGlobals.outFile.fileName;
    fileName[0] = static_cast<BYTE>(name.size());
    std::memcpy(fileName + 1, name.data(), name.size());
    fileName[1 + name.size()] = 0;
}

class DocumentLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        pq7test::UseModuleStrings();
        host.Install();
        SetUserDriver(&driver);
    }
    void TearDown() override { SetUserDriver(nullptr); }

    FakeHost host;
    pq7test::ScriptedDriver driver;
};

TEST_F(DocumentLinesTest, TheTitleIsTheLastPartOfTheName) {
    // This name has 3 + 200 + 6 = 209 characters. A length above 127 would turn negative if the
    // length byte were read as signed.
    const std::string longDirectory = "C:\\" + std::string(200, 'D') + "\\X.EPS";
    const std::pair<std::string, std::string> cases[] = {
        {"PATHS.EPS", "%%Title: (PATHS.EPS)\r\n"},
        {"A:X.EPS", "%%Title: (X.EPS)\r\n"},
        {"C:\\WORK\\SUB\\X.EPS", "%%Title: (X.EPS)\r\n"},
        {longDirectory, "%%Title: (X.EPS)\r\n"},
        {"C:\\WORK\\SQUARE.EPS", "%%Title: (SQUARE.EPS)\r\n"},
        // Written as it stands: parentheses and slashes are not escaped.
        {"Z:\\TMP\\(A)/B.EPS", "%%Title: ((A)/B.EPS)\r\n"},
        {"C:\\WORK\\", "%%Title: ()\r\n"},
        {"", "%%Title: ()\r\n"},
    };
    // The title starts after the last backslash or colon, while a forward slash does not separate.
    // A name that ends in a backslash therefore leaves an empty title.
    for (const auto& [name, line] : cases) {
        SetFileName(name);
        EXPECT_EQ(CaptureOutput([] { WriteTitle(); }), line) << name;
    }
}

TEST_F(DocumentLinesTest, BoundingBoxAndCropMarksCarryTheDocumentSize) {
    // Sizes are 16.16 fixed point, so 612 points are stored as 612 x 65536.
    moduleGlobals.documentWidth = 612 * 65536;
    moduleGlobals.documentHeight = 792 * 65536;
    EXPECT_EQ(CaptureOutput([] { WriteBoundingBox(); }),
              "%%BoundingBox: 0 0 612 792\r\n%VQ3_Cropmarks: 0 0 612 792\r\n");
    moduleGlobals.documentWidth = 0;
    // 32767 is the largest whole number of points that fits; 32768 x 65536 would overflow a signed
    // 32-bit value.
    moduleGlobals.documentHeight = 32767 * 65536;
    EXPECT_EQ(CaptureOutput([] { WriteBoundingBox(); }),
              "%%BoundingBox: 0 0 0 32767\r\n%VQ3_Cropmarks: 0 0 0 32767\r\n");
}

TEST_F(DocumentLinesTest, HeaderHasSeventeenLinesAndTheTrailerTwo) {
    // The expected header is a fixed text, so this name and the 100 by 100 size below must stay in
    // step with it.
    SetFileName("Z:\\TMP\\SQUARE.EPS");
    moduleGlobals.documentWidth = 100 * 65536;
    moduleGlobals.documentHeight = 100 * 65536;
    EXPECT_EQ(CaptureOutput([] { WriteHeader(); }), pq7test::workedexample::HEADER);
    EXPECT_EQ(CaptureOutput([] { WriteTrailer(); }), "%%Trailer\r\n%%EOF\r\n");
}

TEST_F(DocumentLinesTest, AnOfferedServicePassesARefusedOneStopsWithTheMessage) {
    RequireHostService(SERVICE_PATH_COUNT);
    RequireHostService(SERVICE_GET_PATH);
    EXPECT_TRUE(driver.Boxes().empty());

    host.Offer(SERVICE_GET_PATH, false);
    // A refused service does not return to its caller. StopCode runs the call and hands back the
    // code it stopped with.
    EXPECT_EQ(pq7test::StopCode([] { RequireHostService(SERVICE_GET_PATH); }), RESULT_STOPPED);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, "Sorry, path export requires Tintorama 2.5 specific features");
    EXPECT_EQ(driver.Boxes()[0].caption, "Paths");
    EXPECT_EQ(driver.Boxes()[0].style, 0x0010);
    EXPECT_EQ(driver.Boxes()[0].owner, host.Window());
    // The host sees the number asked about, sign-extended to 32 bits.
    EXPECT_EQ(pq7test::StopCode([] { RequireHostService(-2); }), RESULT_STOPPED);
    // The second "query 6" shows that the earlier yes was not remembered: the host is asked again
    // on each call.
    const std::vector<std::string> expected = {"query 5", "query 6", "query 6", "query -2"};
    EXPECT_EQ(host.Log(), expected);
}

}  // namespace
