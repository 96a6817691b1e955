// Reading document files: good documents (the bundled examples among them)
// and every kind of refusal with the place it names; the writer's documents
// read back to the same records.
// Not tested here: the exactness of coordinate rounding (document_records_test)
// and what the module makes of a document (the end-to-end tests).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/document/document_build.h"
#include "host/document/document_generate.h"
#include "host/document/document_json.h"
#include "host/document/document_stream.h"

namespace {

using host::Document;
using host::DocumentDescription;
using host::ParseDocument;
using host::ParseDocumentJson;
using host::PathForm;

// Any count of zero or less gives an empty string. The nesting case uses it to spell the long
// index chain it expects in the message.
std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// A good document without paths, on one line of 73 characters.
const std::string EMPTY = R"({"name": "A.PSD", "rows": 1, "columns": 1, "resolution": 72, "paths": []})";

// PQ7_EXAMPLES_DIR is a macro that this source does not define, so the build has to supply it as a
// string. Wrapping it in std::string first lets the slash and the name be joined with +.
std::string ExampleFile(const std::string& name) { return std::string(PQ7_EXAMPLES_DIR) + "/" + name; }

// A small good document; each refusal case changes one part of it.
std::string Good(const std::string& knot = R"({"anchor": [25, 25]})",
                 const std::string& extraPath = "", const std::string& top = R"("rows": 100, "columns": 100, "resolution": 72)") {
    // All three arguments are pasted in as raw JSON text. The knot text may hold several knots
    // separated by commas, an extra path must bring its own leading comma, and a replaced top must
    // repeat every size and resolution field the case still needs. The sizes stand before "paths",
    // the order the quick pass can read by itself.
    return R"({"name": "A.PSD", )" + top + R"(, "paths": [
        {"name": "P", "subpaths": [{"closed": true, "knots": [)" + knot + R"(]}]})" +
           extraPath + "]}";
}

// Checks a bundled file against fixed numbers, so changing square.json means changing this test,
// and the next one too, which compares the same records with those in paths.json.
TEST(DocumentParse, TheSquareExampleReads) {
    Document document;
    std::string error;
    ASSERT_TRUE(host::ReadDocumentFile(ExampleFile("square.json"), &document, &error)) << error;
    EXPECT_EQ(document.name, "SQUARE.PSD");
    EXPECT_EQ(document.rows, 100);
    EXPECT_EQ(document.columns, 100);
    // Resolutions in a Document are 16.16 fixed point: 72 * 65536 = 4718592, which is 0x00480000.
    EXPECT_EQ(document.hResolution, 0x00480000);
    EXPECT_EQ(document.vResolution, 0x00480000);
    ASSERT_EQ(document.paths.size(), 1u);
    ASSERT_TRUE(document.paths[0].records.has_value());
    // A record takes 26 bytes, so 208 bytes are 8 records.
    EXPECT_EQ(document.paths[0].records->size(), 208u);
}

// The richer example holds the worked example's records as raw bytes; the
// square document's knots give the same bytes but for the open knots' type.
TEST(DocumentParse, TheRicherExampleReadsWithEveryPathForm) {
    // Both examples are needed here: the raw bytes in one are compared with the bytes built from
    // the knots of the other.
    Document rich;
    Document square;
    std::string error;
    ASSERT_TRUE(host::ReadDocumentFile(ExampleFile("paths.json"), &rich, &error)) << error;
    ASSERT_TRUE(host::ReadDocumentFile(ExampleFile("square.json"), &square, &error)) << error;
    EXPECT_EQ(rich.rows, 512);
    EXPECT_EQ(rich.columns, 1024);
    // The two resolutions differ, so swapping horizontal and vertical would show. The shift by 16
    // makes the 16.16 value, 144 * 65536 for this one.
    EXPECT_EQ(rich.hResolution, 144 << 16);
    EXPECT_EQ(rich.vResolution, 96 << 16);
    ASSERT_EQ(rich.paths.size(), 5u);
    EXPECT_EQ(rich.paths[3].name, "Square records");
    ASSERT_TRUE(rich.paths[3].records.has_value());
    // These are copies, because the knots are patched below before the comparison and the
    // documents should stay as they were read.
    std::vector<std::uint8_t> raw = *rich.paths[3].records;
    std::vector<std::uint8_t> knots = *square.paths[0].records;
    // The size has to be settled before the indexing below, which reaches byte 7 * 26 + 1 = 183.
    ASSERT_EQ(raw.size(), 208u);
    // A record's type is read from its second byte. Records 6 and 7, counted from 0, have theirs
    // at 157 and 183, and the raw example gives both type 1.
    EXPECT_EQ(raw[6 * 26 + 1], 1);
    EXPECT_EQ(raw[7 * 26 + 1], 1);
    // Only these two type bytes are set to the raw example's value. The comparison of the whole
    // vectors then proves that the other 206 bytes agree without help.
    knots[6 * 26 + 1] = 1;
    knots[7 * 26 + 1] = 1;
    EXPECT_EQ(raw, knots);
    // A path given as null has no records at all, which is different from an empty list of them.
    EXPECT_FALSE(rich.paths[4].records.has_value());
}

// The default document gives a knot with nothing but its anchor and has no "services" field, so
// everything checked here comes from the parser's defaults.
TEST(DocumentParse, OptionalPartsTakeTheirDefaults) {
    DocumentDescription d;
    std::string error;
    ASSERT_TRUE(ParseDocumentJson(Good(), &d, &error)) << error;
    const host::KnotDescription& knot = d.paths[0].subpaths[0].knots[0];
    // A control point left out stays absent in the description instead of being filled in from the
    // anchor, so later steps can still tell the two apart.
    EXPECT_FALSE(knot.in.has_value());
    EXPECT_FALSE(knot.out.has_value());
    EXPECT_FALSE(knot.smooth);
    EXPECT_TRUE(d.offersPathCount);
    EXPECT_TRUE(d.offersPathData);
}

// Packs the looser spellings into one text: both kinds of comment, an empty name, and whole
// numbers written as 1e2 and 50.0, which count as whole because their value is, not because of how
// they are written.
TEST(DocumentParse, CommentsServicesAndTwoResolutionsAreRead) {
    std::string text = R"(// a comment
        { "name": "", "rows": 1e2, "columns": 50.0, /* another */
          "resolution": {"horizontal": 72.25, "vertical": 300},
          "services": {"pathData": false},
          "paths": [{"name": "raw", "records": ["00 03", "00\t01\n", " 1a2B "]},
                    {"name": "gone", "null": true}]})";
    DocumentDescription d;
    std::string error;
    ASSERT_TRUE(ParseDocumentJson(text, &d, &error)) << error;
    EXPECT_EQ(d.rows, 100);
    EXPECT_EQ(d.columns, 50);
    // The description keeps the resolution as the number written. Conversion to fixed point shows
    // only in the Document. 72.25 is exact in binary, so plain equality holds.
    EXPECT_EQ(d.hResolution, 72.25);
    EXPECT_EQ(d.vResolution, 300);
    // Only pathData is named under "services", so pathCount keeps its default of true: switching
    // one service off leaves the other alone.
    EXPECT_TRUE(d.offersPathCount);
    EXPECT_FALSE(d.offersPathData);
    ASSERT_EQ(d.paths.size(), 2u);
    EXPECT_EQ(d.paths[0].form, PathForm::Records);
    // The strings of the list are joined in order, with blanks, tabs and newlines dropped and hex
    // digits taken in either case: "00 03" gives 00 03, "00\t01\n" gives 00 01 and " 1a2B " gives
    // 1A 2B. The six bytes are less than one record, and this step takes them as they are.
    EXPECT_EQ(d.paths[0].records, (std::vector<std::uint8_t>{0x00, 0x03, 0x00, 0x01, 0x1A, 0x2B}));
    EXPECT_EQ(d.paths[1].form, PathForm::Null);
}

// Each case pairs a text with the complete message expected for it, so rewording a message or
// changing how a place is written means changing the table as well.
TEST(DocumentParse, ANotValidDocumentIsRefusedWithItsPlace) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // Forty arrays, put in as the second path. The document object is level 1, the paths array
    // level 2 and paths[1] level 3, so thirty further steps of [0] reach level 33, the first one
    // past the limit of 32. That is why the expected place repeats "[0]" thirty times.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    const Case cases[] = {
        {"syntax", "{\n  \"name\": tru }",
         "not valid JSON: line 2, column 14: syntax error while parsing value - invalid literal; last read: "
         "'\"name\": tru '"},
        {"empty", "", "not valid JSON: line 1, column 1: syntax error while parsing value - unexpected end of "
                      "input; expected '[', '{', or a literal"},
        {"not an object", "[1]", "the document: expected an object, found an array"},
        {"missing rows", R"({"name": "A", "columns": 1, "resolution": 72, "paths": []})",
         "the document: the field \"rows\" is missing"},
        {"unknown top field", Good("{\"anchor\": [1, 1]}", "", R"("rows": 1, "columns": 1, "resolution": 72, "color": 1)"),
         "the document: unknown field \"color\""},
        {"rows as text", Good("{\"anchor\": [1, 1]}", "", R"("rows": "100", "columns": 1, "resolution": 72)"),
         "rows: expected a whole number, found a string"},
        {"fractional rows", Good("{\"anchor\": [1, 1]}", "", R"("rows": 1.5, "columns": 1, "resolution": 72)"),
         "rows: 1.5 is not a whole number of pixels"},
        {"huge columns", Good("{\"anchor\": [1, 1]}", "", R"("rows": 1, "columns": 1e30, "resolution": 72)"),
         "columns: 1e+30 is outside 1 to 32767 pixels"},
        {"unsigned columns", Good("{\"anchor\": [1, 1]}", "", R"("rows": 1, "columns": 18446744073709551615, "resolution": 72)"),
         "columns: 18446744073709551615 is outside 1 to 32767 pixels"},
        {"negative rows", Good("{\"anchor\": [1, 1]}", "", R"("rows": -4, "columns": 1, "resolution": 72)"),
         "rows: -4 is outside 1 to 32767 pixels"},
        {"resolution text", Good("{\"anchor\": [1, 1]}", "", R"("rows": 1, "columns": 1, "resolution": "72")"),
         "resolution: expected a number or {\"horizontal\": h, \"vertical\": v}, found a string"},
        {"resolution zero", Good("{\"anchor\": [1, 1]}", "", R"("rows": 1, "columns": 1, "resolution": 0)"),
         "resolution: 0 is not a positive number of pixels per inch"},
        {"vertical missing", Good("{\"anchor\": [1, 1]}", "", R"("rows": 1, "columns": 1, "resolution": {"horizontal": 72})"),
         "resolution: the field \"vertical\" is missing"},
        {"tiny resolution", Good("{\"anchor\": [1, 1]}", "", R"("rows": 1, "columns": 1, "resolution": 1e-6)"),
         "resolution: 1e-06 pixels per inch does not fit 16.16 fixed point (more than 0 after rounding to "
         "1/65536, below 32768)"},
        {"anchor missing", Good(R"({"smooth": true})"), "paths[0].subpaths[0].knots[0]: the field \"anchor\" is missing"},
        {"misspelt field", Good(R"({"anchor": [1, 1], "smoth": true})"),
         "paths[0].subpaths[0].knots[0]: unknown field \"smoth\""},
        {"smooth as number", Good(R"({"anchor": [1, 1], "smooth": 1})"),
         "paths[0].subpaths[0].knots[0].smooth: expected true or false, found a number"},
        {"short point", Good(R"({"anchor": [1]})"),
         "paths[0].subpaths[0].knots[0].anchor: expected a point [x, y], found an array"},
        {"point of text", Good(R"({"anchor": [1, 1], "in": ["a", 2]})"),
         "paths[0].subpaths[0].knots[0].in[0]: expected a number, found a string"},
        {"null coordinate", Good(R"({"anchor": [1, 1], "out": [1, null]})"),
         "paths[0].subpaths[0].knots[0].out[1]: expected a number, found null"},
        {"coordinate too far", Good(R"({"anchor": [1, 1]}, {"anchor": [1e9, 1]})"),
         "paths[0].subpaths[0].knots[1].anchor: x = 1000000000 is outside the representable range (-128 to "
         "under 128 image widths, -12800 to under 12800 pixels)"},
        {"number beyond a double", Good(R"({"anchor": [1, 1]}, {"anchor": [1, 1e400]})"),
         "paths[0].subpaths[0].knots[1].anchor[1]: a number too large to read"},
        {"repeated field", Good(R"({"anchor": [1, 1], "anchor": [2, 2]})"),
         "paths[0].subpaths[0].knots[0]: the field \"anchor\" appears twice"},
        {"closed missing", R"({"name": "A", "rows": 1, "columns": 1, "resolution": 72,
                              "paths": [{"name": "P", "subpaths": [{"knots": []}]}]})",
         "paths[0].subpaths[0]: the field \"closed\" is missing"},
        {"path without form", Good("{\"anchor\": [1, 1]}", R"(, {"name": "Q"})"),
         "paths[1]: give exactly one of \"subpaths\", \"records\" and \"null\""},
        {"path of two forms", Good("{\"anchor\": [1, 1]}", R"(, {"name": "Q", "null": true, "records": ""})"),
         "paths[1]: give exactly one of \"subpaths\", \"records\" and \"null\""},
        {"null false", Good("{\"anchor\": [1, 1]}", R"(, {"name": "Q", "null": false})"),
         "paths[1].null: only true is meaningful; leave the field out otherwise"},
        {"path name missing", Good("{\"anchor\": [1, 1]}", R"(, {"null": true})"),
         "paths[1]: the field \"name\" is missing"},
        {"odd hex", Good("{\"anchor\": [1, 1]}", R"(, {"name": "Q", "records": "000"})"),
         "paths[1].records: an odd number of hex digits; each byte takes two"},
        {"bad hex", Good("{\"anchor\": [1, 1]}", R"(, {"name": "Q", "records": "00zz"})"),
         "paths[1].records: \"z\" at character 3 is not a hex digit"},
        {"bad hex in a list", Good("{\"anchor\": [1, 1]}", R"(, {"name": "Q", "records": ["0000", "00\u00e9"]})"),
         "paths[1].records[1]: a control or non-ASCII byte at character 3 is not a hex digit"},
        {"records as number", Good("{\"anchor\": [1, 1]}", R"(, {"name": "Q", "records": 12})"),
         "paths[1].records: expected a string of hex digits or an array of them, found a number"},
        {"services unknown", Good("{\"anchor\": [1, 1]}", "", R"("rows": 1, "columns": 1, "resolution": 72, "services": {"query": false})"),
         "services: unknown field \"query\""},
        {"nested too deep", Good("{\"anchor\": [1, 1]}", ", " + deep),
         "paths[1]" + Repeat("[0]", 30) + ": nested more than 32 deep"},
        {"name too long", R"({"name": ")" + std::string(256, 'N') + R"(", "rows": 1, "columns": 1, "resolution": 72, "paths": []})",
         "name: 256 characters; at most 255"},
        // A NUL byte would end the text for the parser: what follows must
        // not go unread.
        {"NUL and garbage after the document", EMPTY + std::string("\0{{garbage", 11),
         "not valid JSON: line 1, column 74: a NUL byte, which a document never holds"},
        {"NUL in a comment", EMPTY + std::string("\n// end\0]]", 11),
         "not valid JSON: line 2, column 7: a NUL byte, which a document never holds"},
        {"NUL in a name", R"({"name": "A)" + std::string("\0", 1) + R"(B", "rows": 1, "columns": 1, "resolution": 72, "paths": []})",
         "not valid JSON: line 1, column 12: a NUL byte, which a document never holds"},
    };
    // Both readers get each text. ParseDocument must give the exact message, while the quick pass
    // is asked only whether it accepts, because it may leave a text to the checking pass without
    // saying why.
    for (const Case& c : cases) {
        Document document;
        std::string error;
        EXPECT_FALSE(ParseDocument(c.text, &document, &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_FALSE(host::StreamDocumentText(c.text, &document)) << c.what;
    }
}

// Both ends of the pixel range are taken by each pass on its own, and one
// beyond each end is refused.
TEST(DocumentParse, SizesFrom1To32767AreTakenByBothPasses) {
    // The pixel count is 64 bits wide and is turned into JSON text below, so a value outside the
    // range reaches the readers as written.
    struct Case {
        std::int64_t pixels;
        bool taken;
    };
    for (const Case c : {Case{1, true}, Case{32767, true}, Case{0, false}, Case{32768, false}}) {
        // One field is tested at a time while the other stays at 5, so a refusal can only come
        // from the field under test. The field is compared as a std::string further down because
        // comparing two char pointers would compare addresses.
        for (const char* field : {"rows", "columns"}) {
            const std::string size = std::to_string(c.pixels);
            const std::string text = std::string(R"({"name": "A.PSD", "resolution": 72, "paths": [], )") +
                                     (field == std::string("rows") ? R"("columns": 5, "rows": )" + size
                                                                   : R"("rows": 5, "columns": )" + size) +
                                     "}";
            // The paths come before the sizes here, so the quick pass
            // leaves this text to the checking pass; the same sizes first
            // are the quick pass's own.
            const std::string sizesFirst = std::string(R"({"name": "A.PSD", "resolution": 72, )") +
                                           (field == std::string("rows") ? R"("columns": 5, "rows": )" + size
                                                                         : R"("rows": 5, "columns": )" + size) +
                                           R"(, "paths": []})";
            DocumentDescription description;
            Document checked;
            Document quick;
            std::string error;
            // The two steps are called directly, so the quick pass has no part in this result. If
            // the parse refuses, && skips the build, and the error is still the parse's own. A
            // refusal by either step counts as the size not being taken.
            const bool checkedRead =
                ParseDocumentJson(text, &description, &error) && host::BuildDocument(description, &checked, &error);
            EXPECT_EQ(checkedRead, c.taken) << field << " " << c.pixels << ": " << error;
            EXPECT_EQ(host::StreamDocumentText(sizesFirst, &quick), c.taken) << field << " " << c.pixels;
            // A size that is accepted must also arrive unchanged in the field it was written for,
            // in both Documents. Acceptance alone would not show rows and columns being swapped.
            if (c.taken) {
                EXPECT_EQ(field == std::string("rows") ? checked.rows : checked.columns, c.pixels) << field;
                EXPECT_EQ(field == std::string("rows") ? quick.rows : quick.columns, c.pixels) << field;
            } else {
                // The message is the checking pass's, for instance "rows: 32768 is outside 1 to
                // 32767 pixels". The quick pass was called without a place to put one.
                EXPECT_EQ(error, std::string(field) + ": " + size + " is outside 1 to 32767 pixels");
            }
        }
    }
}

// Two ways a path can fail to give a document: nothing is there, or what is there is not a regular
// file. Both messages begin with the path as it was passed in.
TEST(DocumentParse, AMissingFileIsRefusedWithItsName) {
    Document document;
    std::string error;
    EXPECT_FALSE(host::ReadDocumentFile("/nonexistent/doc.json", &document, &error));
    EXPECT_EQ(error, "/nonexistent/doc.json: cannot read the document: No such file or directory");
    // A directory exists, so this refusal rests on the kind of file. The error string still holds
    // the first message, and since the whole text is compared below, the second refusal must
    // replace it and not add to it.
    EXPECT_FALSE(host::ReadDocumentFile(PQ7_EXAMPLES_DIR, &document, &error));
    EXPECT_EQ(error, std::string(PQ7_EXAMPLES_DIR) + ": cannot read the document: not a regular file");
}

// The quick pass reads good documents to the same Document as the checking
// pass, comments, spacing and field order notwithstanding, and leaves to the
// checking pass what it does not read itself.
TEST(DocumentStream, GoodDocumentsReadToTheSameDocumentAsTheCheckingPass) {
    // Rows and columns differ, so an exchange of the two would show. The resolution has a
    // fraction, which a reader that takes whole numbers only would lose.
    host::GenerateOptions options;
    options.paths = 3;
    options.recordsPerPath = 700;
    options.rows = 333;
    options.columns = 555;
    options.resolution = 96.5;
    const std::string generated = host::WriteDocumentJson(host::GenerateDocument(options));
    struct Case {
        const char* what;
        std::string text;
        bool quick;  // read by the quick pass itself
    };
    // The last three texts are valid but marked false: they put paths before the sizes, put knots
    // before "closed", or spell a key with an escape, and the quick pass must decline each of
    // them. Brackets and slashes inside names are plain text. The name of 130 opening brackets
    // must not count towards the nesting limit of 32, and "r // not a comment" must keep its
    // ending.
    const Case cases[] = {
        {"generated", generated, true},
        {"square example", Good(R"({"anchor": [25, 25]}, {"anchor": [75.5, 25], "in": [1, 2], "smooth": true})"), true},
        {"comments everywhere", R"(/* c */ {"name": "A", // c
            "rows": 10, "columns": 20, "resolution": {"vertical": 1, "horizontal": 300}, "paths": [ /* c */
            {"name": "p/*x*/", /**/ "subpaths": [{"closed": false, "knots": [{"anchor": [1, 2] /* c */ ,
             "out": [3/**/, 4]}]}]} // c
            , {"null": true, "name": "n"}, {"records": ["00 03", "0001"], "name": "r // not a comment"}],
            "services": {"pathData": false}} // end)", true},
        {"names with escapes and of every length", R"({"name": "A", "rows": 9, "columns": 9, "resolution": 72,
            "paths": [{"name": "q \" \\ \u0041 ]}", "null": true},
                      {"name": ")" + std::string(70, 'n') + R"(", "subpaths": [{"closed": true, "knots": [{"anchor": [1, 1]}]}]},
                      {"name": ")" + std::string(130, '[') + R"(", "subpaths": []}]})", true},
        {"paths before the sizes", R"({"name": "A", "paths": [], "rows": 1, "columns": 1, "resolution": 72})", false},
        {"knots before closed", R"({"name": "A", "rows": 1, "columns": 1, "resolution": 72, "paths": [
            {"name": "P", "subpaths": [{"knots": [{"anchor": [0.5, 0.5]}], "closed": false}]}]})", false},
        {"escaped key", R"({"name": "A", "rows": 1, "columns": 1, "resolution": 72, "p\u0061ths": []})", false},
    };
    for (const Case& c : cases) {
        Document checked;
        Document quick;
        std::string error;
        DocumentDescription description;
        // The parse and the build give the reference Document, without the quick pass. They are
        // asserted because the comparisons below mean nothing without it.
        ASSERT_TRUE(ParseDocumentJson(c.text, &description, &error)) << c.what << ": " << error;
        ASSERT_TRUE(host::BuildDocument(description, &checked, &error)) << c.what << ": " << error;
        // This checks the quick pass's answer in both directions: declining a text marked true
        // fails the case just as accepting one marked false does.
        EXPECT_EQ(host::StreamDocumentText(c.text, &quick), c.quick) << c.what;
        // ParseDocument writes into the Document the quick pass has just used. The fields compared
        // below are therefore its result, and anything left over from a declined reading, such as
        // paths already added, must not survive in it.
        ASSERT_TRUE(ParseDocument(c.text, &quick, &error)) << c.what << ": " << error;
        EXPECT_EQ(quick.name, checked.name) << c.what;
        EXPECT_EQ(quick.rows, checked.rows) << c.what;
        EXPECT_EQ(quick.columns, checked.columns) << c.what;
        EXPECT_EQ(quick.hResolution, checked.hResolution) << c.what;
        EXPECT_EQ(quick.vResolution, checked.vResolution) << c.what;
        EXPECT_EQ(quick.offersPathCount, checked.offersPathCount) << c.what;
        EXPECT_EQ(quick.offersPathData, checked.offersPathData) << c.what;
        // The loop indexes both lists up to one size, so a difference in length has to stop the
        // test here.
        ASSERT_EQ(quick.paths.size(), checked.paths.size()) << c.what;
        for (std::size_t i = 0; i < quick.paths.size(); ++i) {
            EXPECT_EQ(quick.paths[i].name, checked.paths[i].name) << c.what << " " << i;
            // The records are optional values, so a null path matches only another path without
            // records, not one whose list is empty.
            EXPECT_EQ(quick.paths[i].records, checked.paths[i].records) << c.what << " " << i;
        }
    }
}

// Every rule of the checking pass holds in the quick one: what the one
// refuses, the other does not accept.
TEST(DocumentStream, TheQuickPassRefusesWhatTheCheckingPassRefuses) {
    // Begins with the quote that ends the name, so a name can be set directly between the opening
    // text and this.
    const std::string rest = R"(", "rows": 1, "columns": 1, "resolution": 72, "paths": []})";
    for (const char* name : {"C:A.PSD", "dir\\A.PSD", "dir/A.PSD", "tab\tA"}) {
        // The name goes in without JSON escaping. With a colon or a forward slash the text is
        // still well-formed JSON, so those two must be refused for the name itself, while a raw
        // tab is already not allowed inside a JSON string.
        const std::string text = std::string(R"({"name": ")") + name + rest;
        Document document;
        std::string error;
        // Only the refusal is checked here, since the names fail for different reasons and the
        // messages differ with them.
        EXPECT_FALSE(ParseDocument(text, &document, &error)) << name;
        EXPECT_FALSE(host::StreamDocumentText(text, &document)) << name;
    }
}

// A file is read in pieces: a path whose text spans many of them reads the
// same as one in a single piece.
TEST(DocumentStream, APathSpanningManyPiecesReadsWhole) {
    host::GenerateOptions options;
    options.paths = 2;
    options.recordsPerPath = 2520;
    // Spacing makes each path's text larger than one piece of the read.
    std::string text = host::WriteDocumentJson(host::GenerateDocument(options));
    // Six hundred blanks follow each comma, so a thousand commas add 600,000 bytes. Blanks between
    // tokens mean nothing in JSON, so the records must not change. This relies on the generated
    // names holding no comma, as blanks put inside a string would become part of it.
    std::string spaced;
    for (char c : text) {
        spaced.push_back(c);
        if (c == ',') spaced.append(600, ' ');
    }
    Document whole;
    Document pieces;
    std::string error;
    // The quick pass must accept both texts by itself. Going through ParseDocument would let the
    // checking pass step in and hide a failure at the edge of a piece.
    ASSERT_TRUE(host::StreamDocumentText(text, &whole));
    ASSERT_TRUE(host::StreamDocumentText(spaced, &pieces));
    ASSERT_EQ(pieces.paths.size(), 2u);
    EXPECT_EQ(pieces.paths[0].records, whole.paths[0].records);
    EXPECT_EQ(pieces.paths[1].records, whole.paths[1].records);
}

// What the writer writes reads back to the records of the description it
// came from, exactly.
TEST(DocumentWrite, AGeneratedDocumentReadsBackToTheSameRecords) {
    host::GenerateOptions options;
    options.paths = 4;
    options.recordsPerPath = 300;
    options.rows = 777;
    options.columns = 1234;
    // 72.3 has no exact form in binary or in 16.16: 72.3 * 65536 = 4738252.8. The text must carry
    // enough digits for the reread value to round to the same fixed-point number as the direct
    // one.
    options.resolution = 72.3;
    options.seed = 20260101;
    DocumentDescription generated = host::GenerateDocument(options);
    host::PathDescription raw;
    // The quotes must be escaped when written and restored when read. The seven bytes below are
    // not a whole number of 26-byte records, so raw records have to pass through exactly as given.
    raw.name = "raw \"quoted\"";
    raw.form = PathForm::Records;
    raw.records = {0, 3, 0, 1, 0xFF, 0x7E, 9};
    generated.paths.push_back(raw);
    host::PathDescription gone;
    gone.name = "gone";
    gone.form = PathForm::Null;
    generated.paths.push_back(gone);
    // Changed from what the generator gave: the two resolutions now differ and one service is off,
    // so a writer that put out a single resolution or left out "services" would be caught.
    generated.vResolution = 96;
    generated.offersPathCount = false;

    Document direct;
    Document reread;
    std::string error;
    // The direct Document comes from the description without passing through text. It is the
    // reference, so any difference in the reread one comes from writing or reading.
    ASSERT_TRUE(host::BuildDocument(generated, &direct, &error)) << error;
    std::string text = host::WriteDocumentJson(generated);
    ASSERT_TRUE(ParseDocument(text, &reread, &error)) << error;
    EXPECT_EQ(reread.name, direct.name);
    EXPECT_EQ(reread.rows, direct.rows);
    EXPECT_EQ(reread.columns, direct.columns);
    EXPECT_EQ(reread.hResolution, direct.hResolution);
    EXPECT_EQ(reread.vResolution, direct.vResolution);
    EXPECT_EQ(reread.offersPathCount, false);
    ASSERT_EQ(reread.paths.size(), direct.paths.size());
    for (std::size_t i = 0; i < direct.paths.size(); ++i) {
        EXPECT_EQ(reread.paths[i].name, direct.paths[i].name) << i;
        EXPECT_EQ(reread.paths[i].records, direct.paths[i].records) << i;
    }
    // The same options give the same document.
    EXPECT_EQ(host::WriteDocumentJson(host::GenerateDocument(options)),
              host::WriteDocumentJson(host::GenerateDocument(options)));
}

// Written in pieces, the text is the whole text cut into consecutive
// parts, none of them empty, the large document in several.
TEST(DocumentWrite, PiecesOfTheTextJoinToTheWholeText) {
    host::GenerateOptions options;
    options.paths = 8;
    options.recordsPerPath = 2520;
    options.rows = 2000;
    options.columns = 3000;
    options.seed = 20261225;
    // No paths at all gives an empty list, one path needs no separator and eight need them. The
    // count of 8 set above is replaced on each turn.
    for (int paths : {0, 1, 8}) {
        options.paths = paths;
        const DocumentDescription generated = host::GenerateDocument(options);
        const std::string whole = host::WriteDocumentJson(generated);
        std::string joined;
        int pieces = 0;
        bool emptyPiece = false;
        // The callback changes local variables by reference, and they are examined right after the
        // call, so every piece must be delivered before the writer returns.
        host::WriteDocumentJson(generated, [&](std::string_view piece) {
            // Once set, the flag stays set, so one empty piece anywhere fails the check after the
            // call.
            emptyPiece = emptyPiece || piece.empty();
            // The bytes are copied at once, because a string_view does not own them and the writer
            // may reuse its buffer for the next piece. Appending in the order of arrival also
            // makes a misplaced piece show up as a difference.
            joined.append(piece);
            ++pieces;
        });
        EXPECT_EQ(joined, whole) << paths << " paths";
        EXPECT_FALSE(emptyPiece) << paths << " paths";
        if (paths == 8) {
            EXPECT_GT(pieces, 2) << whole.size() << " bytes";
        }
    }
}

// Generated paths have exactly the records asked for and knots of every
// type, with control points both on and off their anchors.
TEST(DocumentGenerate, PathsHoldTheRecordsAskedForOfEveryType) {
    host::GenerateOptions options;
    options.paths = 3;
    options.recordsPerPath = 2520;
    Document document;
    std::string error;
    ASSERT_TRUE(host::BuildDocument(host::GenerateDocument(options), &document, &error)) << error;
    ASSERT_EQ(document.paths.size(), 3u);
    // One counter for each record type from 0 to 5. The two totals below count control points, of
    // which each knot has two.
    int types[6] = {};
    int onAnchor = 0;
    int offAnchor = 0;
    for (const host::DocumentPath& path : document.paths) {
        // 2520 * 26 = 65520 bytes in each path, whatever mix of types the generator chose.
        ASSERT_EQ(path.records->size(), 2520u * 26);
        const std::vector<std::uint8_t>& r = *path.records;
        for (std::size_t at = 0; at < r.size(); at += 26) {
            int type = r[at + 1];
            // The type is used as an index into the six counters on the next line, so a larger
            // value must stop the test first.
            ASSERT_LT(type, 6);
            ++types[type];
            // Records of types 0 and 3 are counted above but are not knots, so they have no points
            // to compare.
            if (type == 0 || type == 3) continue;
            // A knot record holds three points of 8 bytes after its 2-byte type: the control point
            // on the way in at 2 to 9, the anchor at 10 to 17 and the control point on the way out
            // at 18 to 25. A control point is on its anchor only if all 8 bytes match.
            bool inOn = std::equal(r.begin() + at + 2, r.begin() + at + 10, r.begin() + at + 10);
            bool outOn = std::equal(r.begin() + at + 18, r.begin() + at + 26, r.begin() + at + 10);
            // Each knot adds exactly two to the totals together. With only the incoming point off
            // its anchor, both totals go up by one.
            onAnchor += int(inOn) + int(outOn);
            offAnchor += int(!inOn) + int(!outOn);
        }
    }
    // Each type must turn up at least once over the three paths together, so a single path may
    // lack one.
    for (int type = 0; type < 6; ++type) EXPECT_GT(types[type], 0) << type;
    EXPECT_GT(onAnchor, 1000);
    EXPECT_GT(offAnchor, 1000);
}

}  // namespace
