// Reading the compiled resource file.
#include "resource_file.h"

#include <cctype>
#include <cstdlib>

#include "platform/farptr.h"

namespace kernel {

namespace {

constexpr DWORD ENTRY_FIXED_TAIL = 16;  // DataVersion, flags, language, Version, Characteristics
constexpr WORD ORDINAL_MARK = 0xFFFF;

// Rounds up to the next multiple of four: 13 becomes 16, and 16 stays. An offset above 0xFFFFFFFC
// wraps to 0, which ParseResourceFile catches by requiring each entry to move it forward.
DWORD AlignDword(DWORD offset) { return (offset + 3u) & ~3u; }

// Reads a type or name field at *offset within [0, end); moves past it.
bool ReadKey(const BYTE* bytes, DWORD end, DWORD* offset, ResourceKey* key) {
    if (*offset + 2 > end) return false;
    WORD first = GetLE16(bytes + *offset);
    if (first == ORDINAL_MARK) {
        if (*offset + 4 > end) return false;
        key->isNumber = true;
        key->number = GetLE16(bytes + *offset + 2);
        *offset += 4;
        return true;
    }
    // The unit already peeked at is the first character, so *offset has not moved and the loop
    // reads it again; a zero there gives an empty text.
    key->isNumber = false;
    key->text.clear();
    while (true) {
        if (*offset + 2 > end) return false;
        WORD unit = GetLE16(bytes + *offset);
        *offset += 2;
        if (unit == 0) return true;
        char c = unit < 0x80 ? static_cast<char>(unit) : '?';
        // Stored in upper case because ResourceKeyMatches folds only the text it is given.
        key->text.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
}

}  // namespace

// The entries point into bytes, which must outlive them. On false, those parsed before the bad one
// remain in the vector.
bool ParseResourceFile(const BYTE* bytes, DWORD size, std::vector<ResourceEntry>* entries) {
    entries->clear();
    DWORD offset = 0;
    while (offset < size) {
        if (size - offset < 8) return false;
        DWORD dataSize = GetLE32(bytes + offset);
        DWORD headerSize = GetLE32(bytes + offset + 4);
        // Checked before the data size, so that the subtraction on the next line cannot wrap below
        // zero.
        if (headerSize < 8 || headerSize > size - offset) return false;
        if (dataSize > size - offset - headerSize) return false;
        DWORD headerEnd = offset + headerSize;
        DWORD cursor = offset + 8;
        ResourceEntry entry;
        if (!ReadKey(bytes, headerEnd, &cursor, &entry.type)) return false;
        if (!ReadKey(bytes, headerEnd, &cursor, &entry.name)) return false;
        cursor = AlignDword(cursor);
        // With a numeric type and name the cursor is 8 + 4 + 4 = 16 bytes into the entry, so the
        // smallest such header is 32 bytes.
        if (cursor + ENTRY_FIXED_TAIL > headerEnd) return false;
        entry.memoryFlags = GetLE16(bytes + cursor + 4);
        entry.data = bytes + headerEnd;
        entry.size = dataSize;
        // The file begins with an empty entry of type 0; it names nothing.
        bool emptyMark = entry.type.isNumber && entry.type.number == 0 && dataSize == 0;
        if (!emptyMark) entries->push_back(std::move(entry));
        DWORD next = AlignDword(headerEnd + dataSize);
        if (next <= offset) return false;
        offset = next;
    }
    return true;
}

bool ResourceKeyMatches(const ResourceKey& key, LPCSTR given) {
    if (given == nullptr) return false;
    // Must come before any read through given, since here the pointer itself is the number and
    // addresses nothing.
    if (IS_INTRESOURCE(given)) {
        return key.isNumber && key.number == static_cast<WORD>(reinterpret_cast<std::uintptr_t>(given));
    }
    if (given[0] == '#') {
        char* end = nullptr;
        long number = std::strtol(given + 1, &end, 10);
        // A bare "#" leaves end at its start, and "#12a" leaves it on the letter; neither matches.
        return key.isNumber && end != given + 1 && *end == '\0' && number >= 0 && number <= 0xFFFF &&
               key.number == static_cast<WORD>(number);
    }
    if (key.isNumber) return false;
    std::size_t i = 0;
    for (; given[i] != '\0'; ++i) {
        if (i >= key.text.size()) return false;
        if (std::toupper(static_cast<unsigned char>(given[i])) != static_cast<unsigned char>(key.text[i])) {
            return false;
        }
    }
    // A given text that is only the start of the key fails here: "ICO" stops at 3 against the 4 of
    // "ICON".
    return i == key.text.size();
}

}  // namespace kernel
