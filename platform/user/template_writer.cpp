// Writing dialog templates: header, font, then each item on a 4-byte
// boundary, texts in UTF-16.
#include "template_writer.h"

#include "platform/farptr.h"
#include "platform/user.h"

namespace {

// The item count sits after the style and extended style.
constexpr std::size_t ITEM_COUNT_OFFSET = 8;
constexpr WORD ORDINAL_MARK = 0xFFFF;

}  // namespace

namespace user {

TemplateWriter::TemplateWriter(DWORD style, INT16 x, INT16 y, INT16 cx, INT16 cy, const std::string& caption,
                               WORD pointSize, const std::string& faceName) {
    DoubleWord(style);
    DoubleWord(0);  // extended style
    Word(0);        // item count, filled in as items come
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(0);  // no menu
    Word(0);  // the standard dialog class
    Text(caption);
    if (style & DS_SETFONT) {
        Word(pointSize);
        Text(faceName);
    }
}

void TemplateWriter::AddControl(ControlClass controlClass, const std::string& text, WORD id, DWORD style,
                                INT16 x, INT16 y, INT16 cx, INT16 cy) {
    Align();
    DoubleWord(style);
    DoubleWord(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(id);
    Word(ORDINAL_MARK);
    Word(static_cast<WORD>(controlClass));
    Text(text);
    Word(0);  // no creation data
    ++count_;
    PutLE16(bytes_.data() + ITEM_COUNT_OFFSET, count_);
}

void TemplateWriter::Word(WORD v) {
    bytes_.push_back(static_cast<BYTE>(v));
    bytes_.push_back(static_cast<BYTE>(v >> 8));
}

void TemplateWriter::DoubleWord(DWORD v) {
    Word(static_cast<WORD>(v));
    Word(static_cast<WORD>(v >> 16));
}

void TemplateWriter::Text(const std::string& text) {
    for (char c : text) Word(static_cast<unsigned char>(c));
    Word(0);
}

void TemplateWriter::Align() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
}

}  // namespace user
