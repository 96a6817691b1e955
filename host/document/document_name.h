// The rule for a document's name as the host reports it.
#pragma once

#include <string>

namespace host {

// A document's name is the name of the document, never a place in the file
// system: the module proposes its output name from it, in the directory the
// save dialog shows, so a name that held a drive or a directory would send
// the export elsewhere. False, with "<place>: <reason>" in *error, when the
// name holds a drive or directory separator (":", "\" or "/"), a wildcard
// ("*" or "?", which the save dialog takes for a pattern), a control
// character (CheckNoControlCharacter), or nothing but blanks before its
// first point (the module proposes that part with ".eps": "..", ".", "",
// "   " and ".hidden.PSD" would all propose the hidden file ".eps").
bool CheckDocumentName(const std::string& name, const std::string& place, std::string* error);

// False, with "<place>: holds the control character 0xNN at position N" in
// *error, when text holds a character below 0x20 or 0x7F; likewise for a C1
// control (U+0080 to U+009F) and a bidirectional override or isolate
// (U+202A to U+202E, U+2066 to U+2069), which would make a name show as
// another. Positions count bytes from 1.
bool CheckNoControlCharacter(const std::string& text, const std::string& place, std::string* error);

}  // namespace host
