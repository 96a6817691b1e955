// Refuses a document name that would name a place instead of a document,
// or that would lead the module to a file name no one would see or mean.
#include "host/document/document_name.h"

#include <cstdio>

namespace host {

namespace {

// The code point of the UTF-8 sequence at text[i] when it is a C1 control
// (U+0080 to U+009F: C2 80 to C2 9F) or a bidirectional embedding, override
// or isolate (U+202A to U+202E: E2 80 AA to AE; U+2066 to U+2069: E2 81 A6
// to A9), which would make a name show as another; 0 otherwise.
unsigned HiddenControlAt(const std::string& text, std::size_t i) {
    auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    if (byte(i) == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) return byte(i + 1);
    if (byte(i) == 0xE2 && byte(i + 1) == 0x80 && byte(i + 2) >= 0xAA && byte(i + 2) <= 0xAE) {
        return 0x2000 + (byte(i + 2) - 0x80);
    }
    if (byte(i) == 0xE2 && byte(i + 1) == 0x81 && byte(i + 2) >= 0xA6 && byte(i + 2) <= 0xA9) {
        return 0x2040 + (byte(i + 2) - 0x80);
    }
    return 0;
}

// The part of a name the module keeps for the file it proposes: up to the
// first point (the extension follows it).
std::string ProposedStem(const std::string& name) { return name.substr(0, name.find('.')); }

}  // namespace

bool CheckNoControlCharacter(const std::string& text, const std::string& place, std::string* error) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        char code[16];
        if (c < 0x20 || c == 0x7F) {
            std::snprintf(code, sizeof code, "0x%02X", c);
            *error = place + ": holds the control character " + code + " at position " + std::to_string(i + 1);
            return false;
        }
        if (const unsigned hidden = HiddenControlAt(text, i); hidden != 0) {
            std::snprintf(code, sizeof code, "U+%04X", hidden);
            *error = place + ": holds the " + (hidden < 0x100 ? "control character " : "bidirectional control ") +
                     code + " at position " + std::to_string(i + 1) + "; it would make the name show as another";
            return false;
        }
    }
    return true;
}

bool CheckDocumentName(const std::string& name, const std::string& place, std::string* error) {
    if (!CheckNoControlCharacter(name, place, error)) return false;
    const std::size_t found = name.find_first_of(":\\/");
    if (found != std::string::npos) {
        *error = place + ": holds \"" + name.substr(found, 1) + "\" at position " + std::to_string(found + 1) +
                 "; a document's name names the document, not a drive or a directory";
        return false;
    }
    const std::size_t wildcard = name.find_first_of("*?");
    if (wildcard != std::string::npos) {
        *error = place + ": holds \"" + name.substr(wildcard, 1) + "\" at position " + std::to_string(wildcard + 1) +
                 "; the save dialog would take the proposed name for a pattern of files to list";
        return false;
    }
    if (ProposedStem(name).find_first_not_of(" \t") == std::string::npos) {
        *error = place + ": \"" + name +
                 "\" leaves nothing before its first \".\", where the module takes the name of the file it "
                 "proposes: it would propose the hidden file \".eps\"";
        return false;
    }
    return true;
}

}  // namespace host
