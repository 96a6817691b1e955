// The compiled resource file embedded in a module: the 32-bit resource
// format (DWORD-aligned entries, UTF-16 type and name texts or ordinals).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace kernel {

// A type or a name: a number, or an upper-case text.
struct ResourceKey {
    bool isNumber = true;
    WORD number = 0;
    std::string text;
};

struct ResourceEntry {
    ResourceKey type;
    ResourceKey name;
    WORD memoryFlags = 0;
    const BYTE* data = nullptr;
    DWORD size = 0;
};

// Splits the file into entries; false when it is malformed (an entry that
// reaches past the end, a header that lies about its size, an unterminated
// text). Nothing is read outside [bytes, bytes + size).
bool ParseResourceFile(const BYTE* bytes, DWORD size, std::vector<ResourceEntry>* entries);

// Whether key matches a name or type given to FindResource: a number
// (MAKEINTRESOURCE), "#123", or a text compared without regard to case.
bool ResourceKeyMatches(const ResourceKey& key, LPCSTR given);

}  // namespace kernel
