// How the host finds its export modules in a plug-in directory, and how it
// refuses what is no export module. Not tested here: the calls of the
// module (tests/entry, tests/export) and the program's listing (tests/host/cli).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/host.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

class PluginDirectory : public ::testing::Test {
protected:
    pq7test::ScratchDirectory scratch_;
    const fs::path dir_{scratch_.Path()};
};

TEST_F(PluginDirectory, ListsOnlySharedObjectsThatCarryModuleInformation) {
    fs::create_symlink(PQ7_MODULE_PATH, dir_ / "pathsq7.so");
    // A module without resources, a file that is no shared object, and a
    // file of another kind.
    fs::create_symlink(PQ7_NO_RESOURCES_MODULE_PATH, dir_ / "bare.so");
    std::ofstream(dir_ / "broken.so") << "not an object";
    std::ofstream(dir_ / "readme.txt") << "text";
    std::vector<std::string> warnings;
    std::vector<host::ModuleListing> found = host::FindModules(dir_.string(), &warnings);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].moduleName, "Pathsq7");
    EXPECT_EQ(found[0].description, "Vectorsmith export paths Module");
    EXPECT_EQ(found[0].menuText, "Paths...");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("bare.so"), std::string::npos);
    EXPECT_NE(warnings[0].find("PIMI"), std::string::npos);
    EXPECT_NE(warnings[1].find("broken.so"), std::string::npos);
    EXPECT_NE(warnings[1].find("not a module"), std::string::npos);
}

TEST_F(PluginDirectory, AMissingDirectoryIsAWarningNotAModule) {
    std::vector<std::string> warnings;
    EXPECT_TRUE(host::FindModules((dir_ / "none").string(), &warnings).empty());
    EXPECT_EQ(warnings.size(), 1u);
}

TEST(HostLoad, RefusesAModuleWithoutModuleInformation) {
    host::Host host;
    std::string error;
    EXPECT_FALSE(host.Load(PQ7_NO_RESOURCES_MODULE_PATH, &error));
    EXPECT_NE(error.find("PIMI"), std::string::npos) << error;
    EXPECT_FALSE(host.Loaded());
    EXPECT_FALSE(host.Load("/nonexistent/module.so", &error));
    EXPECT_NE(error.find("cannot load"), std::string::npos) << error;
    ASSERT_TRUE(host.Load(PQ7_MODULE_PATH, &error)) << error;
    EXPECT_EQ(host.Module().menuText, "Paths...");
}

}  // namespace
