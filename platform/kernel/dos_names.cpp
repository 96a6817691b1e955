// DOS file names and the POSIX paths they stand for. Drive Z: is the root
// "/"; a name without a drive is relative to the current directory; both
// separators are taken.
#include <unistd.h>

#include <cctype>
#include <climits>
#include <string>

#include "platform/host_calls.h"

namespace {

constexpr char ROOT_DRIVE = 'Z';

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasControlCharacter(LPCSTR name) {
    for (const char* p = name; *p != '\0'; ++p) {
        // Where plain char is signed, a byte from 0x80 up would compare as negative and be refused
        // here; the cast lets accented letters through.
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    // Falling back to the root keeps the result non-empty, which PosixToDosName needs before it
    // calls back() on it.
    if (getcwd(buffer, sizeof buffer) == nullptr) return "/";
    return buffer;
}

}  // namespace

// On false *posixPath is left untouched. "z:\tmp\a.txt" gives "/tmp/a.txt", but "Z:tmp" gives
// "tmp", still relative to the current directory, and a bare "Z:" gives ".".
bool DosNameToPosix(LPCSTR dosName, std::string* posixPath) {
    if (dosName == nullptr || dosName[0] == '\0' || HasControlCharacter(dosName)) return false;
    const char* rest = dosName;
    if (std::isalpha(static_cast<unsigned char>(dosName[0])) && dosName[1] == ':') {
        if (std::toupper(static_cast<unsigned char>(dosName[0])) != ROOT_DRIVE) return false;
        rest = dosName + 2;
    }
    std::string path(rest[0] == '\0' ? "." : rest);
    for (char& c : path) {
        if (IsSeparator(c)) c = '/';
    }
    *posixPath = std::move(path);
    return true;
}

std::string PosixToDosName(const std::string& posixPath) {
    std::string absolute = posixPath;
    if (absolute.empty() || absolute[0] != '/') {
        std::string cwd = CurrentDirectory();
        absolute = cwd + (cwd.back() == '/' ? "" : "/") + posixPath;
    }
    // Filling with ':' puts the drive's colon at index 1 already; index 0 and everything from 2 on
    // are overwritten, so "/tmp/a" becomes "Z:\tmp\a".
    std::string dos(2 + absolute.size(), ':');
    dos[0] = ROOT_DRIVE;
    for (std::size_t i = 0; i < absolute.size(); ++i) dos[2 + i] = absolute[i] == '/' ? '\\' : absolute[i];
    return dos;
}

std::string GetCurrentDosDirectory() { return PosixToDosName(CurrentDirectory()); }
