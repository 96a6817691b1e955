// Icons of a published icon set, drawings we did not write, imported and
// exported by tintorama and compared as pictures with rsvg-convert's
// rendering (as the drawing tests do). The icons are fetched by
// fetch-icons.sh into the directory given as the first argument.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "support/picture_compare.h"

namespace {

std::string iconDirectory;

std::vector<std::string> IconFiles() {
    std::vector<std::string> files;
    if (DIR* dir = opendir(iconDirectory.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 4 && name.substr(name.size() - 4) == ".svg") files.push_back(name);
        }
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(IconRender, EveryIconsExportFillsWhatTheRendererFills) {
    std::vector<std::string> files = IconFiles();
    ASSERT_GE(files.size(), 10u) << "no icons in " << iconDirectory << " (run fetch-icons.sh)";
    exporttest::ScratchDirectory scratch;
    for (const std::string& file : files) {
        svgtest::Comparison comparison = svgtest::CompareDrawingWithExport(iconDirectory + "/" + file, scratch.Path());
        EXPECT_EQ(comparison.error, "") << file;
        std::printf("%-32s %2d paths  intersection over union %.4f\n", file.c_str(), comparison.paths,
                    comparison.iou);
        EXPECT_GE(comparison.iou, 0.99) << file;
        EXPECT_GT(comparison.paths, 0) << file;
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ICON_DIRECTORY\n", argv[0]);
        return 2;
    }
    iconDirectory = argv[1];
    return RUN_ALL_TESTS();
}
