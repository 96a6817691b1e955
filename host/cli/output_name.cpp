// Checks the --output name and gives its DOS form.
#include "host/cli/output_name.h"

#include <filesystem>
#include <system_error>

#include "host/document/document_name.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"

namespace tintorama {

// The checks go from the typed text to the absolute path to the DOS form, and *name is filled only
// after the last one passes, so a refusal leaves it as it was.
bool CheckOutputName(const std::string& typed, OutputName* name, std::string* error) {
    // Blanks around the name are dropped on both sides, as the save dialog
    // drops them from what is typed into it.
    const std::size_t first = typed.find_first_not_of(' ');
    // For "  a.eps " the first kept index is 2 and the last is 6, so 6 + 1 - 2 = 5 characters are
    // kept.
    const std::string given = first == std::string::npos ? "" : typed.substr(first, typed.find_last_not_of(' ') + 1 - first);
    if (given.empty()) {
        *error = "the output name is empty";
        return false;
    }
    for (char c : given) {
        // Where char is signed, a UTF-8 byte from 0x80 up would be negative and pass for a control
        // character below 0x20.
        auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F) {
            *error = given + ": a file name with a control character cannot be saved by the module";
            return false;
        }
        if (c == '\\') {
            *error = given + ": a file name with a backslash cannot be saved by the module (it reads one as a "
                             "directory separator)";
            return false;
        }
    }
    // C1 controls and bidirectional overrides, which would make the name
    // show as another, as in a document's name.
    if (!host::CheckNoControlCharacter(given, "the output name", error)) return false;
    if (given.find_first_of("*?") != std::string::npos) {
        *error = given + ": a file name with a wildcard (* or ?) cannot be saved by the module (its save dialog "
                         "lists the files matching it instead)";
        return false;
    }
    // Tested on the text, so that a folder that does not exist is refused too; is_directory below
    // finds only existing ones.
    if (given.back() == '/') {
        *error = given + ": names a directory, not a file";
        return false;
    }
    std::error_code failure;
    std::filesystem::path absolute = std::filesystem::absolute(given, failure);
    if (failure) {
        *error = given + ": " + failure.message();
        return false;
    }
    // "." and ".." are folded in the text alone, without following links: "a/../b.eps" becomes
    // "b.eps" in the current directory.
    std::string posix = absolute.lexically_normal().string();
    if (std::filesystem::is_directory(posix, failure)) {
        *error = given + ": is a directory";
        return false;
    }
    std::string dos = PosixToDosName(posix);
    std::string back;
    // The name must survive the way to DOS form and back unchanged; otherwise the module would
    // save to another file than the one asked for.
    if (!DosNameToPosix(dos.c_str(), &back) || back != posix) {
        *error = given + ": the module cannot name this file (" + dos + ")";
        return false;
    }
    // The length counts the whole DOS path, so a short name in a deep folder can fail: 254
    // characters pass, 255 do not.
    if (dos.size() > DIALOG_MAX_NAME) {
        *error = given + ": the full name is " + std::to_string(dos.size()) +
                 " characters as the module sees it; the save dialog takes at most " +
                 std::to_string(DIALOG_MAX_NAME);
        return false;
    }
    name->given = given;
    name->posixPath = posix;
    name->dosName = dos;
    return true;
}

std::string PosixPathOfDosName(const std::string& dosName) {
    std::string posix;
    if (!DosNameToPosix(dosName.c_str(), &posix)) return dosName;
    std::error_code failure;
    std::filesystem::path absolute = std::filesystem::absolute(posix, failure);
    // When no absolute form can be had, the converted path is still returned, possibly relative.
    if (failure) return posix;
    return absolute.lexically_normal().string();
}

}  // namespace tintorama
