// Reading dialog templates: the header, the optional font, then the items,
// each starting on a 4-byte boundary. Every read is checked against the
// template's size, so a truncated or lying template is refused instead of
// being read past its end.
#include "dialog_template.h"

#include "platform/farptr.h"

namespace {

constexpr WORD ORDINAL_MARK = 0xFFFF;
constexpr WORD EXTENDED_VERSION = 1;
constexpr DWORD DS_SETFONT_BIT = 0x00000040u;
// Item headers: style, extended style, x, y, cx, cy, id (a word) for the
// plain form; help id, extended style, style, x, y, cx, cy, id (a double
// word) for the extended form.
constexpr DWORD PLAIN_ITEM_HEADER = 4 + 4 + 4 * 2 + 2;
constexpr DWORD EXTENDED_ITEM_HEADER = 4 + 4 + 4 + 4 * 2 + 4;

// The predefined control classes by their ordinals.
const char* ClassOfOrdinal(WORD ordinal) {
    switch (ordinal) {
    case 0x0080: return "BUTTON";
    case 0x0081: return "EDIT";
    case 0x0082: return "STATIC";
    case 0x0083: return "LISTBOX";
    case 0x0084: return "SCROLLBAR";
    case 0x0085: return "COMBOBOX";
    default: return nullptr;
    }
}

// A cursor over the template's bytes that fails, and stays failed, at the
// first read that would leave them.
class Reader {
public:
    Reader(const BYTE* bytes, DWORD size) : bytes_(bytes), size_(size) {}
    bool Failed() const { return failed_; }

    WORD Word() {
        if (!Has(2)) return 0;
        WORD v = GetLE16(bytes_ + at_);
        at_ += 2;
        return v;
    }
    DWORD DoubleWord() {
        if (!Has(4)) return 0;
        DWORD v = GetLE32(bytes_ + at_);
        at_ += 4;
        return v;
    }
    INT16 Short() { return static_cast<INT16>(Word()); }
    void Skip(DWORD count) {
        if (Has(count)) at_ += count;
    }
    // To the next 4-byte boundary from the template's start. The padding
    // itself need not be there: only what follows it is read.
    void AlignToDoubleWord() { at_ = (at_ + 3u) & ~3u; }

    // A UTF-16 text up to its NUL, each unit above 0xFF shown as "?".
    std::string Text() {
        std::string text;
        for (;;) {
            WORD unit = Word();
            if (failed_ || unit == 0) return text;
            text.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
        }
    }
    // A name field: 0 for none, 0xFFFF and an ordinal, or a text.
    struct Name {
        bool isOrdinal = false;
        WORD ordinal = 0;
        std::string text;
    };
    Name NameOrOrdinal() {
        Name name;
        if (!Has(2)) return name;
        WORD first = GetLE16(bytes_ + at_);
        if (first == 0) {
            at_ += 2;
        } else if (first == ORDINAL_MARK) {
            at_ += 2;
            name.isOrdinal = true;
            name.ordinal = Word();
        } else {
            name.text = Text();
        }
        return name;
    }

private:
    bool Has(DWORD count) {
        if (failed_ || at_ > size_ || count > size_ - at_) {
            failed_ = true;
            return false;
        }
        return true;
    }

    const BYTE* bytes_;
    DWORD size_;
    DWORD at_ = 0;
    bool failed_ = false;
};

std::string OrdinalText(WORD ordinal) { return "#" + std::to_string(ordinal); }

std::string ClassName(const Reader::Name& name) {
    if (!name.isOrdinal) return name.text;
    const char* known = ClassOfOrdinal(name.ordinal);
    return known != nullptr ? known : OrdinalText(name.ordinal);
}

}  // namespace

namespace user {

std::optional<DialogTemplate> ParseDialogTemplate(const void* bytes, DWORD size) {
    if (bytes == nullptr) return std::nullopt;
    Reader in(static_cast<const BYTE*>(bytes), size);
    DialogTemplate dialog;

    // The extended form starts with its version and a 0xFFFF signature.
    const bool extended = size >= 4 && GetLE16(bytes) == EXTENDED_VERSION &&
                          GetLE16(static_cast<const BYTE*>(bytes) + 2) == ORDINAL_MARK;
    WORD itemCount = 0;
    if (extended) {
        in.Skip(4);            // version, signature
        in.Skip(4);            // help id
        dialog.extendedStyle = in.DoubleWord();
        dialog.style = in.DoubleWord();
    } else {
        dialog.style = in.DoubleWord();
        dialog.extendedStyle = in.DoubleWord();
    }
    itemCount = in.Word();
    dialog.x = in.Short();
    dialog.y = in.Short();
    dialog.cx = in.Short();
    dialog.cy = in.Short();
    const Reader::Name menu = in.NameOrOrdinal();
    dialog.menu = menu.isOrdinal ? OrdinalText(menu.ordinal) : menu.text;
    const Reader::Name dialogClass = in.NameOrOrdinal();
    dialog.className = dialogClass.isOrdinal ? OrdinalText(dialogClass.ordinal) : dialogClass.text;
    const Reader::Name caption = in.NameOrOrdinal();
    dialog.caption = caption.isOrdinal ? std::string() : caption.text;
    if (dialog.style & DS_SETFONT_BIT) {
        dialog.pointSize = in.Word();
        if (extended) in.Skip(4);  // weight, italic, character set
        dialog.faceName = in.Text();
    }
    if (in.Failed()) return std::nullopt;

    // Each item needs at least its header and three name words; a count
    // that the remaining bytes cannot hold is refused before anything is
    // reserved for it.
    const DWORD smallestItem = (extended ? EXTENDED_ITEM_HEADER : PLAIN_ITEM_HEADER) + 3 * 2;
    if (itemCount > size / smallestItem) return std::nullopt;
    dialog.items.reserve(itemCount);
    for (WORD i = 0; i < itemCount; ++i) {
        in.AlignToDoubleWord();
        DialogItemTemplate item;
        if (extended) {
            in.Skip(4);  // help id
            item.extendedStyle = in.DoubleWord();
            item.style = in.DoubleWord();
        } else {
            item.style = in.DoubleWord();
            item.extendedStyle = in.DoubleWord();
        }
        item.x = in.Short();
        item.y = in.Short();
        item.cx = in.Short();
        item.cy = in.Short();
        item.id = extended ? static_cast<WORD>(in.DoubleWord()) : in.Word();
        item.className = ClassName(in.NameOrOrdinal());
        const Reader::Name title = in.NameOrOrdinal();
        item.text = title.isOrdinal ? std::string() : title.text;
        // Creation data: a byte count, then the bytes.
        const WORD extraBytes = in.Word();
        in.Skip(extraBytes);
        if (in.Failed()) return std::nullopt;
        dialog.items.push_back(std::move(item));
    }
    return dialog;
}

}  // namespace user
