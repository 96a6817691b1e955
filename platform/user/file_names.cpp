// Filters, patterns, directory listings and absolute paths for the file
// dialog.
#include "file_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Iterative wildcard match with one point of return for the last "*".
bool MatchOne(const std::string& pattern, const std::string& name) {
    if (pattern == "*.*") return true;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::string::npos;
    std::size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool HasControlCharacter(const std::string& name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) return "/";
    return buffer;
}

}  // namespace

namespace user {

std::vector<FilterPair> ParseFilter(LPCSTR filter) {
    std::vector<FilterPair> pairs;
    if (filter == nullptr) return pairs;
    const char* at = filter;
    while (pairs.size() < MAX_FILTER_PAIRS) {
        const std::size_t descriptionLength = strnlen(at, MAX_FILTER_TEXT + 1);
        if (descriptionLength == 0 || descriptionLength > MAX_FILTER_TEXT) break;
        const char* patternText = at + descriptionLength + 1;
        const std::size_t patternLength = strnlen(patternText, MAX_FILTER_TEXT + 1);
        if (patternLength > MAX_FILTER_TEXT) break;
        pairs.push_back(FilterPair{std::string(at, descriptionLength), std::string(patternText, patternLength)});
        // A pair whose pattern is empty is the filter's end as well.
        if (patternLength == 0) break;
        at = patternText + patternLength + 1;
    }
    return pairs;
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool MatchesPattern(const std::string& pattern, const std::string& name) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = pattern.find(';', start);
        std::string one = pattern.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Blanks around the parts of "*.EPS; *.AI" are no part of them.
        one.erase(0, one.find_first_not_of(' '));
        one.erase(one.find_last_not_of(' ') + 1);
        if (!one.empty() && MatchOne(one, name)) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

namespace {

// The entries of a POSIX directory that keep says to keep, sorted without
// regard to case; names with control characters are left out.
template <typename Keep>
std::vector<std::string> ListEntries(const std::string& directory, Keep keep) {
    std::vector<std::string> names;
    DIR* listing = opendir(directory.c_str());
    if (listing == nullptr) return names;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || HasControlCharacter(name)) continue;
        if (!keep(name)) continue;
        names.push_back(name);
        if (names.size() == MAX_LISTED_FILES) break;
    }
    closedir(listing);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return Lower(x) < Lower(y); });
    });
    return names;
}

}  // namespace

std::vector<std::string> ListMatchingFiles(const std::string& directory, const std::string& pattern) {
    return ListEntries(directory, [&](const std::string& name) {
        return MatchesPattern(pattern, name) && IsRegularFile(directory + "/" + name);
    });
}

std::string FolderItem(const std::string& name) { return "[" + name + "]"; }

bool IsFolderItem(const std::string& item) { return item.size() > 2 && item.front() == '[' && item.back() == ']'; }

std::vector<std::string> ListFolders(const std::string& directory) {
    return ListEntries(directory, [&](const std::string& name) { return IsDirectory(directory + "/" + name); });
}

std::string AbsolutePath(const std::string& path) {
    const std::string full = (!path.empty() && path[0] == '/') ? path : CurrentDirectory() + "/" + path;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= full.size()) {
        std::size_t end = full.find('/', start);
        if (end == std::string::npos) end = full.size();
        const std::string part = full.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string absolute;
    for (const std::string& part : parts) absolute += "/" + part;
    return absolute.empty() ? "/" : absolute;
}

std::string DirectoryOf(const std::string& absolute) {
    const std::size_t slash = absolute.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return absolute.substr(0, slash);
}

std::string LastPartOf(const std::string& absolute) {
    const std::size_t slash = absolute.find_last_of('/');
    return slash == std::string::npos ? absolute : absolute.substr(slash + 1);
}

bool IsDirectory(const std::string& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FolderTakesFile(const std::string& directory, const std::string& file, std::string* reason) {
    if (access(directory.c_str(), W_OK | X_OK) == 0) return true;
    const int fault = errno;
    struct stat info{};
    if (stat(file.c_str(), &info) == 0 && (!S_ISREG(info.st_mode) || access(file.c_str(), W_OK) == 0)) return true;
    *reason = std::strerror(fault);
    return false;
}

bool IsRegularFile(const std::string& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace user
