// Refuses a document name that would name a place instead of a document.
#include "host/document_name.h"

#include <cstdio>

namespace host {

// Stops at the first control character and reports its position in bytes, counted from 1.
bool CheckNoControlCharacter(const std::string& text, const std::string& place, std::string* error) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Without the unsigned cast, where char is signed, the bytes of UTF-8 text from 0x80 up
        // would be negative, pass as below 0x20 and be refused.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", c);
            *error = place + ": holds the control character " + code + " at position " + std::to_string(i + 1);
            return false;
        }
    }
    return true;
}

// Control characters are looked for first, so a name with both faults reports that one. "a/b" is
// refused at position 2.
bool CheckDocumentName(const std::string& name, const std::string& place, std::string* error) {
    if (!CheckNoControlCharacter(name, place, error)) return false;
    const std::size_t found = name.find_first_of(":\\/");
    if (found == std::string::npos) return true;
    *error = place + ": holds \"" + name.substr(found, 1) + "\" at position " + std::to_string(found + 1) +
             "; a document's name names the document, not a drive or a directory";
    return false;
}

}  // namespace host
