// The write primitives and WriteFixed, as bytes in a completed output file:
// lists written line by line, items without line ends, characters, blanks,
// CR LF. Not tested here: failing writes (out_file_test).
#include <gtest/gtest.h>

#include <string>

#include "export/number_format.h"
#include "export/pstr.h"
#include "tests/support/pstr_text.h"
#include "export/write_primitives.h"
#include "tests/support/module_resources.h"
#include "tests/support/output_directory.h"

namespace {

// Each test hands a lambda to WrittenBy, which gives back the bytes that lambda put into the
// output file. The list tests also need the built module's string table, which resources_ brings
// in.
class WritePrimitives : public pq7test::OutputDirectory {
protected:
    void SetUp() override {
        // The override replaces the base SetUp, so the base one must be called here.
        OutputDirectory::SetUp();
        // A fatal failure here keeps the test body from running against a string table that is not
        // there.
        ASSERT_TRUE(resources_.Loaded());
    }
    pq7test::ModuleResources resources_;
};

// The end comes from the id rule: item 11 of list 17003 is id 17040, which is also item 1 of the
// empty list 17004.
TEST_F(WritePrimitives, ListOf17003IsTenLinesEndingInCrLf) {
    const std::string written = WrittenBy([] { WriteList(17003); });
    EXPECT_EQ(written,
              "%%DocumentPreview: None\r\n%%EndComments\r\n%%EndProlog\r\n%%BeginSetup\r\n"
              "Zorvi_Vectorsmith_1.1 begin\r\nn\r\n%%EndSetup\r\n0.0 0.0 0.0 1.0 k\r\n"
              "0 i 0 J 0 j 1 w 4 M []0 d\r\n%%Note:\r\n");
}

TEST_F(WritePrimitives, ListsStopAtTheirFirstEmptyItem) {
    struct Case {
        INT16 list;
        const char* bytes;
    };
    // List 17004 is empty at item 1 and so writes not even a line end. List 17000 stops at item 7,
    // after six lines.
    const Case cases[] = {
        {17004, ""},
        {17001, "%!PS-Zorvi-2.0 EPSF-1.2\r\n%%Creator: Zorvi Tintorama(TM) Pen Path Export 2.0.1\r\n"},
        {17002, "%%DocumentProcSets: Zorvi_Vectorsmith_1.1 0 0\r\n%%ColorUsage: Black&White\r\n"},
        {17005, "%%Trailer\r\n%%EOF\r\n"},
        {17000, "Export paths to file:\r\n.eps\r\n%%Title: (\r\n)\r\n%%BoundingBox: \r\n"
                "%VQ3_Cropmarks: \r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrittenBy([&] { WriteList(c.list); }), c.bytes) << c.list;
    }
}

TEST_F(WritePrimitives, AnItemIsWrittenAsStoredWithoutALineEnd) {
    EXPECT_EQ(WrittenBy([] { WriteListItem(17000, 5); }), "%%BoundingBox: ");
    EXPECT_EQ(WrittenBy([] {
                  WriteListItem(17000, 3);
                  WriteListItem(17000, 4);
                  // Item 7 is the empty end mark and adds nothing after the ")".
                  WriteListItem(17000, 7);
              }),
              "%%Title: ()");
}

TEST_F(WritePrimitives, CharactersBlanksAndLineEnds) {
    INT16 results[5];
    const std::string written = WrittenBy([&] {
        BYTE text[PSTR_BUFFER_SIZE];
        pq7test::PStrFromText("", text);
        results[0] = WritePStr(text);
        pq7test::PStrFromText("abc", text);
        results[1] = WritePStr(text);
        results[2] = WriteChar(0x1241);  // its low byte, 'A'
        results[3] = WriteSpace();
        results[4] = WriteLineEnd();
    });
    EXPECT_EQ(written, "abcA \x0D\x0A");
    // Zero is the result even for the empty text, so it is no count of bytes written.
    for (INT16 result : results) EXPECT_EQ(result, 0);
}

TEST_F(WritePrimitives, EmptyTextWritesNoBytes) {
    EXPECT_EQ(WrittenBy([] {
                  BYTE empty[PSTR_BUFFER_SIZE] = {0, 0};
                  WritePStr(empty);
              }),
              "");
}

TEST_F(WritePrimitives, WriteFixedWritesTheTrimmedTextAlone) {
    EXPECT_EQ(WrittenBy([] {
                  WriteFixed(0x04D2915B, 4);
                  WriteFixed(0x0264FFFF, 0);
                  WriteFixed(static_cast<FIX>(0xFFF34000), 4);
                  WriteFixed(0x00640000, 0);
              }),
              "1234.5678613-12.75100");
}

}  // namespace
