// The output name as the user gives it: blanks trimmed, the path made
// whole, its DOS form, and the names the module's save dialog cannot take,
// each refused with its reason.
// Not tested here: saving under the name (save_faults_test runs the
// program) and the reports that name it (export_report_test).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/cli/output_name.h"

namespace {

using namespace tintorama;

TEST(OutputName, AUsableNameGetsItsDosForm) {
    OutputName name;
    std::string error;
    ASSERT_TRUE(CheckOutputName("/tmp/some dir/../X.EPS", &name, &error)) << error;
    EXPECT_EQ(name.posixPath, "/tmp/X.EPS");
    EXPECT_EQ(name.dosName, "Z:\\tmp\\X.EPS");
    ASSERT_TRUE(CheckOutputName("rel.eps", &name, &error)) << error;
    EXPECT_EQ(name.posixPath, (std::filesystem::current_path() / "rel.eps").string());
    // Blanks around the name go on both sides; those inside it stay.
    ASSERT_TRUE(CheckOutputName("  /tmp/a b.eps   ", &name, &error)) << error;
    EXPECT_EQ(name.given, "/tmp/a b.eps");
    EXPECT_EQ(name.posixPath, "/tmp/a b.eps");
    EXPECT_EQ(name.dosName, "Z:\\tmp\\a b.eps");
}

TEST(OutputName, NamesTheModuleCannotTakeAreRefused) {
    struct Case {
        std::string given;
        std::string error;
    };
    const std::string longName = "/tmp/" + std::string(250, 'n');
    const Case cases[] = {
        {"", "the output name is empty"},
        {"/tmp/a\\b.eps", "/tmp/a\\b.eps: a file name with a backslash cannot be saved by the module (it reads one "
                          "as a directory separator)"},
        {"/tmp/a\tb.eps", "/tmp/a\tb.eps: a file name with a control character cannot be saved by the module"},
        {"/tmp/", "/tmp/: names a directory, not a file"},
        {"   ", "the output name is empty"},
        {"/tmp/a\xC2\x85.eps", "the output name: holds the control character U+0085 at position 7; it would make "
                               "the name show as another"},
        {"/tmp/gpj\xE2\x80\xAE.eps", "the output name: holds the bidirectional control U+202E at position 9; it "
                                    "would make the name show as another"},
        {"/tmp/*.eps", "/tmp/*.eps: a file name with a wildcard (* or ?) cannot be saved by the module (its save "
                       "dialog lists the files matching it instead)"},
        {"/tmp", "/tmp: is a directory"},
        {longName, longName + ": the full name is 257 characters as the module sees it; the save dialog takes at "
                              "most 254"},
    };
    for (const Case& c : cases) {
        OutputName name;
        std::string error;
        EXPECT_FALSE(CheckOutputName(c.given, &name, &error)) << c.given;
        EXPECT_EQ(error, c.error) << c.given;
    }
    OutputName name;
    std::string error;
    EXPECT_TRUE(CheckOutputName("/tmp/" + std::string(247, 'n'), &name, &error)) << error;  // 254 as Z:\tmp\...
}

}  // namespace
