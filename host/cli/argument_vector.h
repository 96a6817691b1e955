// A list of arguments in the form getopt and posix_spawn take.
#pragma once

#include <string>
#include <vector>

namespace tintorama {

// A pointer to the characters of each of args, in order, then a null
// pointer. The characters stay args' own: the vector is good while args
// lives and is not changed.
inline std::vector<char*> ArgumentVector(std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

}  // namespace tintorama
