// Writes dialog templates in the plain 32-bit format, for the dialogs that
// the layer builds itself (the file dialog).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace user {

// Predefined control classes by ordinal.
enum class ControlClass : WORD {
    Button = 0x0080,
    Edit = 0x0081,
    Static = 0x0082,
    ListBox = 0x0083,
    ComboBox = 0x0085,
};

class TemplateWriter {
public:
    // The header; with DS_SETFONT in style, the font follows the caption.
    TemplateWriter(DWORD style, INT16 x, INT16 y, INT16 cx, INT16 cy, const std::string& caption,
                   WORD pointSize = 8, const std::string& faceName = "Helv");
    void AddControl(ControlClass controlClass, const std::string& text, WORD id, DWORD style, INT16 x, INT16 y,
                    INT16 cx, INT16 cy);
    // The finished template, with the item count filled in.
    const std::vector<BYTE>& Bytes() const { return bytes_; }

private:
    void Word(WORD v);
    void DoubleWord(DWORD v);
    void Text(const std::string& text);
    void Align();

    std::vector<BYTE> bytes_;
    WORD count_ = 0;
};

}  // namespace user
