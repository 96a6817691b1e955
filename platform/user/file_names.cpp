// Filters, patterns, directory listings and absolute paths for the file
// dialog.
#include "file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstddef>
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
// Where the name holds all eight, they are folded together: each byte of
// 'A' to 'Z' (and no other, as the top bit of each byte is kept out of the
// sums) gets 0x20 added, as Lower does.
std::uint64_t FoldedWord(std::string_view name, std::size_t from) {
    if (std::endian::native == std::endian::little && from + 8 <= name.size()) {
        constexpr std::uint64_t ONES = 0x0101010101010101u;
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, name.data() + from, 8);
        const std::uint64_t low = bytes & (0x7F * ONES);
        // Bit 7 of a byte of low + (0x80 - 'A') is set from 'A' on, of
        // low + (0x80 - 'Z' - 1) from past 'Z' on; neither sum carries
        // into the next byte.
        const std::uint64_t upper =
            ((low + (0x80 - 'A') * ONES) ^ (low + (0x80 - 'Z' - 1) * ONES)) & ~bytes & (0x80 * ONES);
        return __builtin_bswap64(bytes | (upper >> 2));
    }
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t at = from + i;
        const auto byte = static_cast<unsigned char>(at < name.size() ? Lower(name[at]) : '\0');
        word = (word << 8) | byte;
    }
    return word;
}

// One name of a listing: where its bytes lie in the listing's store, and
// its sort key, the first 16 folded bytes of what follows the start all
// names of its group share (made once, after the reading).
struct ListedName {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// The names of a folder as they are read: their bytes one after the other
// in one store (no allocation per name), the folders and the files apart.
struct FolderNames {
    std::string store;
    std::vector<ListedName> folders;
    std::vector<ListedName> files;

    std::string_view Name(const ListedName& name) const {
        return std::string_view(store).substr(name.offset, name.length);
    }
    void Add(std::vector<ListedName>& group, std::string_view name) {
        group.push_back(
            ListedName{0, 0, static_cast<std::uint32_t>(store.size()), static_cast<std::uint32_t>(name.size())});
        store.append(name);
    }
};

// The byte of a key that the radix sort takes in a pass: passes 0 to 7 the
// bytes of second, lowest first, then those of first.
unsigned KeyByte(const ListedName& name, unsigned pass) {
    const std::uint64_t word = pass < 8 ? name.second : name.first;
    return static_cast<unsigned>(word >> (8 * (pass % 8))) & 0xFFu;
}

// Names sorted without regard to case (and, between names that differ
// only in case, by their bytes). Many names of a folder share their start
// ("DRAWING-0001.EPS", "DRAWING-0002.EPS", ...), so the key of each is
// taken after the folded start they all share: its next 16 folded bytes,
// as two numbers. The keys are put in order by a stable radix sort, a byte
// at a time from the last, without comparisons; a byte that every key has
// alike takes no pass. Only names alike in all 16 bytes are then compared
// further, among themselves.
void SortWithoutCase(const FolderNames& names, std::vector<ListedName>& group) {
    if (group.size() < 2) return;
    const std::string_view firstName = names.Name(group[0]);
    std::size_t shared = firstName.size();
    for (const ListedName& one : group) {
        const std::string_view name = names.Name(one);
        std::size_t same = 0;
        while (same < shared && same < name.size() && Lower(name[same]) == Lower(firstName[same])) ++same;
        shared = same;
    }
    // The keys, and the bytes in which they differ from the first one:
    // only those need passes.
    ListedName differing{};
    for (ListedName& one : group) {
        const std::string_view name = names.Name(one);
        one.first = FoldedWord(name, shared);
        one.second = FoldedWord(name, shared + 8);
        differing.first |= one.first ^ group[0].first;
        differing.second |= one.second ^ group[0].second;
    }
    std::vector<unsigned> passes;
    for (unsigned pass = 0; pass < 16; ++pass) {
        if (KeyByte(differing, pass) != 0) passes.push_back(pass);
    }
    // How many keys have each value of each such byte, counted in one go.
    std::vector<std::uint32_t> counts(passes.size() * 256, 0);
    for (const ListedName& one : group) {
        for (std::size_t i = 0; i < passes.size(); ++i) ++counts[i * 256 + KeyByte(one, passes[i])];
    }
    std::vector<ListedName> moved(group.size());
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const unsigned pass = passes[i];
        std::uint32_t* count = counts.data() + i * 256;
        std::uint32_t next = 0;
        for (unsigned value = 0; value < 256; ++value) {
            const std::uint32_t here = count[value];
            count[value] = next;
            next += here;
        }
        for (const ListedName& one : group) moved[count[KeyByte(one, pass)]++] = one;
        group.swap(moved);
    }
    const std::size_t keyed = shared + 16;
    const auto before = [&](const ListedName& a, const ListedName& b) {
        const std::string_view x = names.Name(a);
        const std::string_view y = names.Name(b);
        for (std::size_t at = keyed;; ++at) {
            const int p = at < x.size() ? static_cast<unsigned char>(Lower(x[at])) : -1;
            const int q = at < y.size() ? static_cast<unsigned char>(Lower(y[at])) : -1;
            if (p != q) return p < q;
            if (p < 0) return x < y;
        }
    };
    for (auto run = group.begin(); run != group.end();) {
        auto end = run + 1;
        while (end != group.end() && end->first == run->first && end->second == run->second) ++end;
        if (end - run > 1) std::sort(run, end, before);
        run = end;
    }
}

// The entries of a folder, read straight from the system's directory
// records in large pieces; each entry's type is the folder's own where it
// gives one, so only links (and entries of a file system that does not
// say) are asked what they are.
// Below the size from which the C library maps memory of its own for a
// block, so that the buffer costs no mapping and no page faults per call.
constexpr std::size_t DIRECTORY_READ_BYTES = 64 * 1024;

void ReadFolder(int fd, const std::vector<std::string>& parts, FolderNames* names) {
    std::vector<std::uint64_t> buffer(DIRECTORY_READ_BYTES / sizeof(std::uint64_t));
    char* const bytes = reinterpret_cast<char*>(buffer.data());
    constexpr std::size_t NAME_AT = offsetof(struct dirent64, d_name);
    for (;;) {
        const ssize_t got = getdents64(fd, bytes, DIRECTORY_READ_BYTES);
        if (got <= 0) return;
        for (std::size_t at = 0; at + NAME_AT <= static_cast<std::size_t>(got);) {
            unsigned short recordLength = 0;
            unsigned char type = DT_UNKNOWN;
            std::memcpy(&recordLength, bytes + at + offsetof(struct dirent64, d_reclen), sizeof recordLength);
            std::memcpy(&type, bytes + at + offsetof(struct dirent64, d_type), sizeof type);
            if (recordLength <= NAME_AT || at + recordLength > static_cast<std::size_t>(got)) return;
            const char* name = bytes + at + NAME_AT;
            const std::string_view text(name, strnlen(name, recordLength - NAME_AT));
            at += recordLength;
            if (text == "." || text == ".." || HasControlCharacter(text)) continue;
            bool isFolder = type == DT_DIR;
            bool isFile = type == DT_REG;
            if (type == DT_LNK || type == DT_UNKNOWN) {
                struct stat info{};
                if (fstatat(fd, name, &info, 0) != 0) continue;
                isFolder = S_ISDIR(info.st_mode);
                isFile = S_ISREG(info.st_mode);
            }
            if (isFolder && names->folders.size() < MAX_LISTED_NAMES) names->Add(names->folders, text);
            if (isFile && names->files.size() < MAX_LISTED_NAMES && MatchesAny(parts, text)) {
                names->Add(names->files, text);
            }
        }
    }
}

}  // namespace

std::string FolderItem(const std::string& name) { return "[" + name + "]"; }

bool IsFolderItem(const std::string& item) { return item.size() > 2 && item.front() == '[' && item.back() == ']'; }

std::vector<std::string> FolderListing(const std::string& directory, const std::string& pattern) {
    FolderNames names;
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ReadFolder(fd, PatternParts(pattern), &names);
        close(fd);
    }
    SortWithoutCase(names, names.folders);
    SortWithoutCase(names, names.files);
    std::vector<std::string> items;
    items.reserve(names.folders.size() + names.files.size() + 1);
    if (AbsolutePath(directory) != "/") items.push_back(PARENT_ITEM);
    for (const ListedName& folder : names.folders) {
        std::string& item = items.emplace_back();
        item.reserve(folder.length + 2);
        item.append(1, '[').append(names.Name(folder)).append(1, ']');
    }
    for (const ListedName& file : names.files) items.emplace_back(names.Name(file));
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
