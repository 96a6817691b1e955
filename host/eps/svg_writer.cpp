// Writing the SVG drawing: the file's numbers as they stand for x, and the
// height less them, exactly, for y.
#include "host/eps/svg_writer.h"

#include <cstdint>
#include <set>
#include <vector>

#include "host/eps/number_text.h"
#include "host/eps/style_numbers.h"

namespace host::eps {

namespace {

// The title as XML text: markup characters escaped, and what XML cannot
// hold (control characters, bytes that are no UTF-8) as U+FFFD.
std::string XmlText(const std::string& text) {
    std::string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            if (c == '&') out += "&amp;";
            else if (c == '<') out += "&lt;";
            else if (c == '>') out += "&gt;";
            else if (c == '"') out += "&quot;";
            else if (c < 0x20 || c == 0x7F) out += "\xEF\xBF\xBD";
            else out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A whole, shortest UTF-8 sequence of a character XML allows.
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        bool whole = length > 0 && c < 0xF5 && i + length <= text.size();
        // The shift leaves the lead byte's payload: five bits for length 2, four for 3, three for
        // 4. E2 82 AC gives 2, then 0x82, then 0x20AC.
        std::uint32_t code = whole ? c & (0x7F >> length) : 0;
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = (bytes[i + k] & 0xC0) == 0x80;
            code = code << 6 | (bytes[i + k] & 0x3F);
        }
        // Indexed by length: a smaller code was written in more bytes than it needs.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        whole = whole && code >= least[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) &&
                code != 0xFFFE && code != 0xFFFF && !(code >= 0x80 && code <= 0x9F);
        if (whole) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            // Only one byte is passed over, so those after it are tested afresh: E2 82 41 becomes
            // two U+FFFD and then "A".
            ++i;
        }
    }
    return out;
}

// Builds one path's d attribute. Command begins a command with its first point; Add appends the
// further points a curve needs, so it must follow a Command.
class PathData {
public:
    explicit PathData(int height) : height_(height) {}

    void Command(char command, const Point& point) {
        text_ += text_.empty() ? "" : " ";
        text_ += command;
        Add(point);
    }
    void Add(const Point& point) {
        // The height is brought to the points' unit, 1/10000, and widened first, as the product
        // passes 32 bits from a height of 214749. With height 100, a y of 30.5 comes out as 69.5.
        text_ += " " + NumberText(point.x) + " " + DifferenceText(std::int64_t{height_} * 10000, point.y);
    }
    void Close() { text_ += " Z"; }
    const std::string& Text() const { return text_; }

private:
    int height_;
    std::string text_;
};

// A path's name as an XML name.
std::string IdOfName(const std::string& name) {
    std::string id;
    for (char c : name) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.';
        // Works byte by byte, so a two-byte UTF-8 letter becomes "__"; "Path 1" becomes "Path_1".
        id += kept ? c : '_';
    }
    // An empty name ends as "_", and "1st" as "_1st".
    if (id.empty() || !((id[0] >= 'A' && id[0] <= 'Z') || (id[0] >= 'a' && id[0] <= 'z') || id[0] == '_')) {
        id.insert(0, "_");
    }
    return id;
}

// id, or id-2, id-3, ... when taken.
std::string UniqueId(const std::string& id, std::set<std::string>* taken) {
    std::string unique = id;
    // A suffixed id can be taken as well: the names a, a-2, a give a, a-2, a-3.
    for (int n = 2; !taken->insert(unique).second; ++n) unique = id + "-" + std::to_string(n);
    return unique;
}

// Appends one subpath in absolute coordinates. SVG's C always wants two controls, so one that the
// segment's form leaves out is written as the knot it lies on.
void AddSubpath(const Subpath& subpath, PathData* data) {
    data->Command('M', subpath.start);
    Point current = subpath.start;
    for (const Segment& segment : subpath.segments) {
        switch (segment.form) {
        case SegmentForm::Line: data->Command('L', segment.end); break;
        case SegmentForm::Leaving:
            // No second control: the end point stands in for it, hence its two Adds.
            data->Command('C', segment.first);
            data->Add(segment.end);
            data->Add(segment.end);
            break;
        case SegmentForm::Arriving:
            // No first control: the segment's starting knot, held in current, stands in.
            data->Command('C', current);
            data->Add(segment.second);
            data->Add(segment.end);
            break;
        case SegmentForm::Curve:
            data->Command('C', segment.first);
            data->Add(segment.second);
            data->Add(segment.end);
            break;
        }
        current = segment.end;
    }
    // The last segment already returns to the start, but without Z a stroke would show two butt
    // ends there instead of a join.
    if (subpath.closed) data->Close();
}

}  // namespace

std::string WriteSvg(const File& file, const DrawingStyle& style, const PathPlan* plan) {
    const std::string width = std::to_string(file.width);
    const std::string height = std::to_string(file.height);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width + "pt\" height=\"" +
                      height + "pt\" viewBox=\"0 0 " + width + " " + height + "\">\n"
                      "<title>" + XmlText(file.title) + "</title>\n";
    svg += style.fill ? "<g fill=\"#000\" fill-rule=\"nonzero\" stroke=\"none\">\n"
                      : "<g fill=\"none\" stroke=\"#000\" stroke-width=\"" + StyleNumber(style.lineWidth) +
                            "\" stroke-linecap=\"butt\" stroke-linejoin=\"miter\" stroke-miterlimit=\"4\">\n";
    const std::vector<std::size_t> groups = GroupsOf(file, plan);
    // The names are used only when there is one for each group, which also keeps the plan's index
    // below in range.
    const bool named = plan != nullptr && groups.size() == plan->size();
    std::set<std::string> ids;
    // Runs on across the groups: each takes its count of subpaths from where the one before
    // stopped, in file order.
    std::size_t next = 0;
    for (std::size_t group = 0; group < groups.size(); ++group) {
        PathData data(file.height);
        for (std::size_t i = 0; i < groups[group]; ++i) AddSubpath(file.subpaths[next++], &data);
        // ids is shared by the whole drawing, since an XML id may occur only once in a document;
        // the numbered ids differ by themselves.
        const std::string id = named ? UniqueId(IdOfName((*plan)[group].name), &ids)
                                     : "path" + std::to_string(group + 1);
        svg += "<path id=\"" + id + "\" d=\"" + data.Text() + "\"/>\n";
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

}  // namespace host::eps
