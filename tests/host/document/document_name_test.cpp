// The rule for a document's name: what the module would turn into a file
// name no one sees or means is refused, naming the field.
// Not tested here: how the reader and the importer reach the rule (their
// own tests, and the program's conventions test for the statuses).
#include <gtest/gtest.h>

#include <string>

#include "host/document/document_name.h"

namespace {

TEST(DocumentName, NamesThatWouldHideOrDisguiseTheProposedFileAreRefused) {
    struct Case {
        std::string name;
        std::string error;  // "" : taken
    };
    const std::string hidden =
        " leaves nothing before its first \".\", where the module takes the name of the file it proposes: it "
        "would propose the hidden file \".eps\"";
    const Case cases[] = {
        {"SQUARE.PSD", ""},
        {" X.PSD", ""},  // " X.eps" is a visible name
        {"caf\xC3\xA9.PSD", ""},
        {"\xE2\x80\xA9X.PSD", ""},  // U+2029, a paragraph separator, is no override (and just past them)
        {"..", "name: \"..\"" + hidden},
        {".", "name: \".\"" + hidden},
        {"", "name: \"\"" + hidden},
        {"   ", "name: \"   \"" + hidden},
        {" .PSD", "name: \" .PSD\"" + hidden},
        {".hidden.PSD", "name: \".hidden.PSD\"" + hidden},
        {"*.PSD", "name: holds \"*\" at position 1; the save dialog would take the proposed name for a pattern of "
                  "files to list"},
        {"A?.PSD", "name: holds \"?\" at position 2; the save dialog would take the proposed name for a pattern of "
                   "files to list"},
        {"A:B", "name: holds \":\" at position 2; a document's name names the document, not a drive or a directory"},
        {"A\x7F", "name: holds the control character 0x7F at position 2"},
        {"A\xC2\x80", "name: holds the control character U+0080 at position 2; it would make the name show as "
                      "another"},
        {"A\xC2\x9F", "name: holds the control character U+009F at position 2; it would make the name show as "
                      "another"},
        {"GPJ.\xE2\x80\xAEPSD", "name: holds the bidirectional control U+202E at position 5; it would make the name "
                                "show as another"},
        {"\xE2\x80\xAAX", "name: holds the bidirectional control U+202A at position 1; it would make the name show as "
                          "another"},
        {"X\xE2\x81\xA6", "name: holds the bidirectional control U+2066 at position 2; it would make the name show as "
                          "another"},
        {"X\xE2\x81\xA9", "name: holds the bidirectional control U+2069 at position 2; it would make the name show as "
                          "another"},
    };
    for (const Case& c : cases) {
        std::string error;
        const bool taken = host::CheckDocumentName(c.name, "name", &error);
        EXPECT_EQ(taken, c.error.empty()) << c.name;
        EXPECT_EQ(taken ? "" : error, c.error) << c.name;
    }
}

}  // namespace
