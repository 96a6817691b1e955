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
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// Case is told apart in ASCII only, as DOS names have it.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Iterative wildcard match with one point of return for the last "*".
bool MatchOne(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    // "*" and a tail without wildcards (the usual "*.EPS"): the name ends
    // with the tail.
    if (pattern.size() > 1 && pattern[0] == '*' && pattern.find_first_of("*?", 1) == std::string_view::npos) {
        const std::string_view tail = pattern.substr(1);
        if (name.size() < tail.size()) return false;
        const std::string_view end = name.substr(name.size() - tail.size());
        for (std::size_t i = 0; i < tail.size(); ++i) {
            if (Lower(tail[i]) != Lower(end[i])) return false;
        }
        return true;
    }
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

bool HasControlCharacter(std::string_view name) {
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

namespace {

// The parts of "*.EPS; *.AI", without the blanks around them.
std::vector<std::string> PatternParts(const std::string& pattern) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = pattern.find(';', start);
        std::string one = pattern.substr(start, end == std::string::npos ? std::string::npos : end - start);
        one.erase(0, one.find_first_not_of(' '));
        one.erase(one.find_last_not_of(' ') + 1);
        if (!one.empty()) parts.push_back(std::move(one));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

bool MatchesAny(const std::vector<std::string>& parts, std::string_view name) {
    return std::any_of(parts.begin(), parts.end(), [&](const std::string& one) { return MatchOne(one, name); });
}

}  // namespace

bool MatchesPattern(const std::string& pattern, const std::string& name) {
    return MatchesAny(PatternParts(pattern), name);
}

namespace {

// The folded bytes [from, from + 8) of a name as one number, the first
// byte highest, zeros past the end: numbers in the order of the bytes.
std::uint64_t FoldedWord(const std::string& name, std::size_t from) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t at = from + i;
        const auto byte = static_cast<unsigned char>(at < name.size() ? Lower(name[at]) : '\0');
        word = (word << 8) | byte;
    }
    return word;
}

// Names sorted without regard to case (and, between names that differ
// only in case, by their bytes). Each name's first 16 folded bytes are
// made into two numbers once, which decide most comparisons; only names
// alike in those are compared further, byte by byte.
void SortWithoutCase(std::vector<std::string>& names) {
    struct Key {
        std::uint64_t first;
        std::uint64_t second;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) keys.push_back(Key{FoldedWord(names[i], 0), FoldedWord(names[i], 8), i});
    const auto rest = [&](const std::string& a, const std::string& b) {
        for (std::size_t at = 16;; ++at) {
            const int x = at < a.size() ? static_cast<unsigned char>(Lower(a[at])) : -1;
            const int y = at < b.size() ? static_cast<unsigned char>(Lower(b[at])) : -1;
            if (x != y || x < 0) return x - y;
        }
    };
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.first != b.first) return a.first < b.first;
        if (a.second != b.second) return a.second < b.second;
        const std::string& x = names[a.index];
        const std::string& y = names[b.index];
        const int order = rest(x, y);
        return order != 0 ? order < 0 : x < y;
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const Key& key : keys) sorted.push_back(std::move(names[key.index]));
    names = std::move(sorted);
}

}  // namespace

std::string FolderItem(const std::string& name) { return "[" + name + "]"; }

bool IsFolderItem(const std::string& item) { return item.size() > 2 && item.front() == '[' && item.back() == ']'; }

std::vector<std::string> FolderListing(const std::string& directory, const std::string& pattern) {
    std::vector<std::string> folders;
    std::vector<std::string> files;
    const std::vector<std::string> parts = PatternParts(pattern);
    if (DIR* listing = opendir(directory.c_str())) {
        const int fd = dirfd(listing);
        while (const dirent* entry = readdir(listing)) {
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            const std::string_view text = name;
            if (HasControlCharacter(text)) continue;
            // The entry's own type where the folder gives it; a link, or a
            // file system that does not say, is asked what it is.
            bool isFolder = entry->d_type == DT_DIR;
            bool isFile = entry->d_type == DT_REG;
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat info{};
                if (fstatat(fd, name, &info, 0) != 0) continue;
                isFolder = S_ISDIR(info.st_mode);
                isFile = S_ISREG(info.st_mode);
            }
            if (isFolder && folders.size() < MAX_LISTED_NAMES) folders.emplace_back(text);
            if (isFile && files.size() < MAX_LISTED_NAMES && MatchesAny(parts, text)) files.emplace_back(text);
        }
        closedir(listing);
    }
    SortWithoutCase(folders);
    SortWithoutCase(files);
    std::vector<std::string> items;
    items.reserve(folders.size() + files.size() + 1);
    if (AbsolutePath(directory) != "/") items.push_back(PARENT_ITEM);
    for (std::string& folder : folders) items.push_back(FolderItem(folder));
    for (std::string& file : files) items.push_back(std::move(file));
    return items;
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
