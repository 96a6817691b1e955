// GetFileAttributes and GetFinalPathName: what a name stands for and where
// its links lead.
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "last_error_state.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"
#include "write_permission.h"

namespace {

// As many links as the system itself follows in one name.
constexpr int MAX_LINKS = 40;

DWORD FailPathName(int error, LPCSTR name) {
    kernel::SetLastError(error, "find", name != nullptr ? name : "");
    return 0;
}

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LeafOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The directory's real path joined with leaf; false with errno set when
// the directory cannot be resolved.
bool Resolve(const std::string& directory, const std::string& leaf, std::string* path) {
    char real[PATH_MAX];
    if (realpath(directory.c_str(), real) == nullptr) return false;
    const std::string base = real;
    if (leaf.empty() || leaf == "." || leaf == "..") {
        // The name is a directory itself.
        const std::string whole = base + "/" + leaf;
        if (realpath(whole.c_str(), real) == nullptr) return false;
        *path = real;
        return true;
    }
    *path = base + (base == "/" ? "" : "/") + leaf;
    return true;
}

// What the system says of a name: where it leads (links followed) and
// whether it is a link itself, from one stat and one lstat.
struct NameFacts {
    bool found = false;      // stat succeeded: info holds what the name leads to
    struct stat info {};
    bool link = false;       // the name itself is a symbolic link
};

bool IsLink(const std::string& path) {
    struct stat itself;
    return lstat(path.c_str(), &itself) == 0 && S_ISLNK(itself.st_mode);
}

NameFacts FactsOf(const std::string& path) {
    NameFacts facts;
    facts.found = stat(path.c_str(), &facts.info) == 0;
    facts.link = IsLink(path);
    return facts;
}

// Whether a name stands for a stream rather than a file in a folder: it
// leads to something that is neither a regular file nor a directory, or it
// goes through a link to an open descriptor (/dev/stdout, /dev/fd/1,
// /proc/self/fd/1), which is opened anew rather than replaced. Only a link
// can lead to a descriptor, so a name that is none is never read as one.
bool NamesAStream(const std::string& path, const NameFacts& facts) {
    if (facts.found && !S_ISREG(facts.info.st_mode) && !S_ISDIR(facts.info.st_mode)) return true;
    if (!facts.link) return false;
    std::string at = path;
    for (int links = 0; links < MAX_LINKS; ++links) {
        char content[PATH_MAX];
        const ssize_t length = readlink(at.c_str(), content, sizeof content - 1);
        if (length < 0) return false;
        content[length] = '\0';
        const std::string next = content[0] == '/' ? std::string(content) : ParentOf(at) + "/" + content;
        if (next.rfind("/proc/", 0) == 0 && next.find("/fd/") != std::string::npos) return true;
        at = next;
    }
    return false;
}

}  // namespace

namespace kernel {

bool MayOpenForWriting(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    return MayOpenForWriting(path, info);
}

bool MayOpenForWriting(const std::string& path, const struct stat& info) {
    if (access(path.c_str(), W_OK) != 0) return false;
    if ((info.st_mode & 0222) == 0 && !S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) {
        errno = EACCES;
        return false;
    }
    return true;
}

}  // namespace kernel

DWORD GetFileAttributes(LPCSTR name) {
    std::string path;
    if (!DosNameToPosix(name, &path)) return INVALID_FILE_ATTRIBUTES;
    NameFacts facts;
    if (stat(path.c_str(), &facts.info) != 0) return INVALID_FILE_ATTRIBUTES;
    facts.found = true;
    facts.link = IsLink(path);
    DWORD attributes = 0;
    if (S_ISDIR(facts.info.st_mode)) {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    } else if (NamesAStream(path, facts)) {
        attributes |= FILE_ATTRIBUTE_DEVICE;
    }
    if (!kernel::MayOpenForWriting(path, facts.info)) attributes |= FILE_ATTRIBUTE_READONLY;
    if (facts.link) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

DWORD GetFinalPathName(LPCSTR name, LPSTR buffer, DWORD size) {
    std::string given;
    if (!DosNameToPosix(name, &given)) return FailPathName(ENOENT, name);
    std::string path;
    if (!Resolve(ParentOf(given), LeafOf(given), &path)) return FailPathName(errno, name);
    // A stream is opened by its own name, links and all.
    for (int links = 0;; ++links) {
        const NameFacts facts = FactsOf(path);
        if (NamesAStream(path, facts) || !facts.link) break;
        if (links == MAX_LINKS) return FailPathName(ELOOP, name);
        char content[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), content, sizeof content - 1);
        if (length < 0) return FailPathName(errno, name);
        content[length] = '\0';
        const std::string next = content[0] == '/' ? std::string(content) : ParentOf(path) + "/" + content;
        if (!Resolve(ParentOf(next), LeafOf(next), &path)) return FailPathName(errno, name);
    }
    const std::string dos = PosixToDosName(path);
    if (buffer == nullptr || dos.size() + 1 > size) return FailPathName(ENAMETOOLONG, name);
    std::memcpy(buffer, dos.c_str(), dos.size() + 1);
    return static_cast<DWORD>(dos.size());
}
