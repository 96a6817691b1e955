/*
 * Keeps the icon folder named on the command line and lists the drawings in it. The folder lives
 * in a function-local static that main sets before it runs the tests, so IconDirectory is empty
 * until then.
 */
#include "icon_set.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace pq7test {

namespace {

std::string& Directory() {
    static std::string directory;
    return directory;
}

}  // namespace

const std::string& IconDirectory() { return Directory(); }

std::vector<std::string> SvgFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            // The length test leaves out a file named just ".svg".
            if (name.size() > 4 && name.substr(name.size() - 4) == ".svg") files.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order; sorting makes runs comparable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace pq7test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already taken its own flags out of argv, so exactly the folder must
    // remain.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ICON_DIRECTORY\n", argv[0]);
        return 2;
    }
    pq7test::Directory() = argv[1];
    return RUN_ALL_TESTS();
}
