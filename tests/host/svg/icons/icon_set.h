// The icon sets the icon programs compare: fetched by their scripts into a
// folder named on the program's command line (the programs' main, in
// icon_set.cpp, takes it).
#pragma once

#include <string>
#include <vector>

namespace pq7test {

// The folder named on the command line.
const std::string& IconDirectory();

// The names of the .svg files in folder, sorted; none where it cannot be
// read (the caller says how few it found).
std::vector<std::string> SvgFilesIn(const std::string& folder);

}  // namespace pq7test
