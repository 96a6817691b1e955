#include "files.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/host_calls.h"

namespace exporttest {

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pq7-export-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    if (made == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = made;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::DosName(const std::string& file) const {
    return PosixToDosName(PosixName(file));
}

std::vector<std::string> ScratchDirectory::Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

CurrentDirectoryKeeper::CurrentDirectoryKeeper()
    : path_(std::filesystem::current_path().string()) {}

CurrentDirectoryKeeper::~CurrentDirectoryKeeper() {
    std::error_code ignored;
    std::filesystem::current_path(path_, ignored);
}

std::string ReadFile(const std::string& posixPath) {
    std::ifstream in(posixPath, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& posixPath, const std::string& bytes) {
    std::ofstream out(posixPath, std::ios::binary);
    out << bytes;
}

}  // namespace exporttest
