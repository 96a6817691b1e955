// The rule for a document's name as the host reports it.
#pragma once

#include <string>

namespace host {

// A document's name is the name of the document, never a place in the file
// system: the module proposes its output name from it, in the directory the
// save dialog shows, so a name that held a drive or a directory would send
// the export elsewhere. False, with "<place>: <reason>" in *error, when the
// name holds a drive or directory separator (":", "\" or "/") or a control
// character.
bool CheckDocumentName(const std::string& name, const std::string& place, std::string* error);

// False, with "<place>: holds the control character 0xNN at position N" in
// *error, when text holds a character below 0x20 or 0x7F.
bool CheckNoControlCharacter(const std::string& text, const std::string& place, std::string* error);

}  // namespace host
