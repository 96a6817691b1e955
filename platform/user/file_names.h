// File names for the file dialog: the filter of a request, wildcard
// patterns, the files of a directory that match them, and absolute paths.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace user {

struct FilterPair {
    std::string description;  // "EPS (*.EPS)"
    std::string pattern;      // "*.EPS", or several joined by ";"
};

// The pairs of a filter: NUL-terminated strings, description then pattern,
// ended by an empty string. At most MAX_FILTER_PAIRS pairs are read and a
// string longer than MAX_FILTER_TEXT ends the list, so a filter without its
// ending is not read without bound.
constexpr std::size_t MAX_FILTER_PAIRS = 64;
constexpr std::size_t MAX_FILTER_TEXT = 1024;
std::vector<FilterPair> ParseFilter(LPCSTR filter);

bool HasWildcard(const std::string& text);
// Whether name matches pattern ("*" any run, "?" any one character),
// without regard to case. Several patterns may be joined by ";". "*.*"
// matches every name, with or without a point, as on the platform.
bool MatchesPattern(const std::string& pattern, const std::string& name);

// How the file dialog's list shows a directory: "[name]", the parent as
// "[..]". (A file that is itself called "[name]" and matches the pattern
// reads as a folder; opening it then fails with a message, and its name
// can still be typed.)
constexpr char PARENT_ITEM[] = "[..]";
std::string FolderItem(const std::string& name);
bool IsFolderItem(const std::string& item);

// The file dialog's list of a POSIX directory, read in one pass: the parent
// "[..]" (but at the root), then the subdirectories as "[name]", then the
// regular files whose names match pattern, each group sorted without
// regard to case. A link counts as what it leads to. Names with control
// characters are left out, since no DOS name can name them. At most
// MAX_LISTED_NAMES folders and as many files, of the first entries read.
constexpr std::size_t MAX_LISTED_NAMES = 65536;
std::vector<std::string> FolderListing(const std::string& directory, const std::string& pattern);

// A POSIX path made absolute (from the current directory) and cleaned of
// ".", ".." and repeated separators, without following links.
std::string AbsolutePath(const std::string& path);
// The directory part and the last part of an absolute path ("/a/b" ->
// "/a", "b"; "/a" -> "/", "a").
std::string DirectoryOf(const std::string& absolute);
std::string LastPartOf(const std::string& absolute);

bool IsDirectory(const std::string& path);
// Whether a file named file (absolute) can be written into directory: the
// folder takes new files, or file exists and this user may write it, or it
// is no regular file. False, with the reason (strerror's), otherwise.
bool FolderTakesFile(const std::string& directory, const std::string& file, std::string* reason);
bool IsRegularFile(const std::string& path);

}  // namespace user
