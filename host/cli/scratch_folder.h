// A folder of the program's own in $TMPDIR (or /tmp) for the files a
// command makes on the way (the drawing read from standard input, the
// picture written to standard output): removed with all in it when the
// command ends, and on SIGINT, SIGTERM or SIGHUP too.
#pragma once

#include <string>

namespace tintorama {

class ScratchFolder {
public:
    // Makes the folder (MakeScratchFolder); Path() is empty when it could
    // not be made (Error() says why).
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& Error() const { return error_; }
    // The path of name inside the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string error_;
};

// Copies the file at path to standard output. False, with the reason, when
// it cannot be read or standard output cannot be written (a reader that
// went away is told, not a signal that ends the program).
bool CopyFileToStandardOutput(const std::string& path, std::string* error);

// Reads standard input to its end into the file at path (created, mode
// 600). False, with the reason, when either fails.
bool CopyStandardInputToFile(const std::string& path, std::string* error);

}  // namespace tintorama
