// The header and the trailer: fixed lines, but for the title and the
// bounding box (written twice, as the bounding box and the crop marks).
#include "host/eps/header_lines.h"

#include <charconv>
#include <string>

namespace host::eps {

namespace {

constexpr std::string_view TITLE_START = "%%Title: (";
// Both prefixes end in their blank, so what ParseBounds finds after them starts directly with "0 0
// ".
constexpr std::string_view BOUNDING_BOX = "%%BoundingBox: ";
constexpr std::string_view CROP_MARKS = "%VQ3_Cropmarks: ";

// Each line of the header in order: a fixed text, or a marker for the
// lines that carry the title and the bounds.
enum class HeaderLine { Fixed, Title, Bounds, CropMarks };
struct HeaderEntry {
    HeaderLine kind;
    std::string_view text;
};
// ReadHeader takes one line of the file per entry, in this order. Bounds must stay ahead of
// CropMarks, which is compared with the width and height that Bounds stored. The entries without
// text are matched by their kind.
constexpr HeaderEntry HEADER[] = {
    {HeaderLine::Fixed, FIRST_LINE},
    {HeaderLine::Fixed, "%%Creator: Zorvi Tintorama(TM) Pen Path Export 2.0.1"},
    {HeaderLine::Title, ""},
    {HeaderLine::Fixed, "%%DocumentProcSets: Zorvi_Vectorsmith_1.1 0 0"},
    {HeaderLine::Fixed, "%%ColorUsage: Black&White"},
    {HeaderLine::Bounds, ""},
    {HeaderLine::CropMarks, ""},
    {HeaderLine::Fixed, "%%DocumentPreview: None"},
    {HeaderLine::Fixed, "%%EndComments"},
    {HeaderLine::Fixed, "%%EndProlog"},
    {HeaderLine::Fixed, "%%BeginSetup"},
    {HeaderLine::Fixed, "Zorvi_Vectorsmith_1.1 begin"},
    {HeaderLine::Fixed, "n"},
    {HeaderLine::Fixed, "%%EndSetup"},
    {HeaderLine::Fixed, "0.0 0.0 0.0 1.0 k"},
    {HeaderLine::Fixed, "0 i 0 J 0 j 1 w 4 M []0 d"},
    {HeaderLine::Fixed, "%%Note:"},
};

// A whole number of points from 0 to 32767, as the module writes a side.
bool ParseSide(std::string_view text, int* side) {
    // "0" passes but "0612" does not, so a side has one spelling. Five characters at most keep the
    // value well inside an int before the range is tested.
    if (text.empty() || text.size() > 5 || (text.size() > 1 && text[0] == '0')) return false;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), *side);
    // from_chars stops at the first character that is no digit and still succeeds, so only the
    // comparison of end refuses "12a".
    return failure == std::errc{} && end == text.data() + text.size() && *side >= 0 && *side <= 32767;
}

// "0 0 W H" after prefix: W and H into *width and *height.
bool ParseBounds(std::string_view line, std::string_view prefix, int* width, int* height) {
    // substr shortens its count at the end of the line, so a line shorter than the prefix compares
    // unequal instead of throwing.
    if (line.substr(0, prefix.size()) != prefix) return false;
    std::string_view rest = line.substr(prefix.size());
    if (rest.substr(0, 4) != "0 0 ") return false;
    rest.remove_prefix(4);
    // Only the first blank splits. For "612 792 1" the height text is "792 1", which ParseSide
    // refuses because the parse ends at the blank. *width may already be set when the height
    // fails.
    const std::size_t blank = rest.find(' ');
    if (blank == std::string_view::npos) return false;
    return ParseSide(rest.substr(0, blank), width) && ParseSide(rest.substr(blank + 1), height);
}

// Always false, so that a caller can refuse in one return statement. It names the line taken last,
// so it is meant for a line that was read but did not match.
bool Fail(const FileLines& lines, std::string expected, ReadError* error) {
    *error = {lines.Number(), std::move(expected)};
    return false;
}

}  // namespace

// Stops at the first line that does not match; *file may then be partly filled and should not be
// used.
bool ReadHeader(FileLines* lines, File* file, ReadError* error) {
    for (const HeaderEntry& entry : HEADER) {
        std::string_view line;
        if (!lines->Take(&line, "the rest of the header", error)) return false;
        switch (entry.kind) {
        case HeaderLine::Fixed:
            if (line != entry.text) return Fail(*lines, "\"" + std::string(entry.text) + "\"", error);
            break;
        case HeaderLine::Title:
            if (line.substr(0, TITLE_START.size()) != TITLE_START || line.size() == TITLE_START.size() ||
                line.back() != ')') {
                return Fail(*lines, "the title, \"%%Title: (NAME)\"", error);
            }
            // Only the last ")" is cut off, so "%%Title: (a)b)" gives "a)b". An empty title
            // passes: "%%Title: ()" has 11 characters, and 11 - 10 - 1 leaves 0.
            file->title = std::string(line.substr(TITLE_START.size(), line.size() - TITLE_START.size() - 1));
            break;
        case HeaderLine::Bounds:
            if (!ParseBounds(line, BOUNDING_BOX, &file->width, &file->height)) {
                return Fail(*lines, "the bounding box, \"%%BoundingBox: 0 0 WIDTH HEIGHT\" in whole points", error);
            }
            break;
        case HeaderLine::CropMarks: {
            int width = 0, height = 0;
            // The crop marks are parsed into locals and only compared, so the bounding box stays
            // the one source of the file's size.
            if (!ParseBounds(line, CROP_MARKS, &width, &height) || width != file->width || height != file->height) {
                return Fail(*lines,
                            "the crop marks of the bounding box, \"%VQ3_Cropmarks: 0 0 " + std::to_string(file->width) +
                                " " + std::to_string(file->height) + "\"",
                            error);
            }
            break;
        }
        }
    }
    return true;
}

bool ReadTrailerEnd(FileLines* lines, ReadError* error) {
    std::string_view line;
    if (!lines->Take(&line, "\"%%EOF\"", error)) return false;
    if (line != "%%EOF") return Fail(*lines, "\"%%EOF\"", error);
    // "%%EOF" needs its own CR LF, and nothing may follow it: even one more empty line is refused,
    // reported on the line after "%%EOF".
    if (!lines->AtEnd()) {
        *error = {lines->Number() + 1, "the end of the file after \"%%EOF\""};
        return false;
    }
    return true;
}

}  // namespace host::eps
