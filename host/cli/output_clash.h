// Documents of one batch that would be saved to the same file. Each export
// of a batch takes the name the module proposes from the document's name;
// two documents that lead to one file would leave only the second, so the
// batch is refused before anything is written.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace tintorama {

// The name a document reports to the module, read from the start of the
// file: a JSON document's top-level "name", a drawing's file name (as its
// import names it). None when the file cannot be read or holds no usable
// name (its export then refuses it, and so writes nothing).
std::optional<std::string> DocumentNameOf(const std::string& path);
// The same from a stream that can seek back to its start; path names the
// file, for a drawing's name.
std::optional<std::string> DocumentNameIn(std::istream& file, const std::string& path);

// The file name the module proposes for a document's name: the name up to
// its first point, cut to fit the save dialog's 254 characters with the
// extension, then ".eps".
std::string ProposedFileName(const std::string& documentName);

// The file a batch export saves a document of that name to, as the user
// would name it: in outputDir, or (none) the current directory.
std::string PlannedFile(const std::string& documentName, const std::optional<std::string>& outputDir);

// Where one document of a batch would be saved.
struct PlannedSave {
    std::string document;  // as given on the command line
    std::string file;      // as the user would name it: the folder given (if any) and the proposed name
};

struct OutputClash {
    std::size_t first = 0;   // indexes into the plans, first < second
    std::size_t second = 0;
    std::string message;     // "<doc> and <doc> would both be saved to ...; nothing exported"
};

// Every pair of plans whose files are one file: the same path (after the
// folder's links are followed), names that differ only in case (the
// module's names are DOS names, in which case does not count, and a file
// system may fold case too; letters of every script are folded, as the
// C.UTF-8 locale folds them), or one existing file reached by both (a
// symbolic or hard link), or a link that leads to the other's path.
std::vector<OutputClash> FindOutputClashes(const std::vector<PlannedSave>& plans);

}  // namespace tintorama
