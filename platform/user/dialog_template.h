// Dialog templates in the 32-bit compiled resource format, read with every
// length checked against the template's size.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace user {

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD extendedStyle = 0;
    INT16 x = 0;  // dialog units, in the dialog's client area
    INT16 y = 0;
    INT16 cx = 0;
    INT16 cy = 0;
    WORD id = 0;
    std::string className;  // "BUTTON", "EDIT", ... or the template's own name
    std::string text;       // empty when the title is a resource ordinal
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD extendedStyle = 0;
    INT16 x = 0;  // dialog units, from the owner's client area
    INT16 y = 0;
    INT16 cx = 0;  // the client area's size, dialog units
    INT16 cy = 0;
    std::string menu;       // empty: none
    std::string className;  // empty: the standard dialog class
    std::string caption;
    WORD pointSize = 0;     // with DS_SETFONT
    std::string faceName;
    std::vector<DialogItemTemplate> items;
};

// Reads a template (the plain form, or the extended form that starts with
// 1, 0xFFFF). Empty when the bytes are not a whole, well-formed template:
// a field that reaches past size, a text without its NUL, an item count
// that the bytes do not hold.
std::optional<DialogTemplate> ParseDialogTemplate(const void* bytes, DWORD size);

}  // namespace user
