// Writing the PDF file: a catalog, one page tree of one page, its content
// stream, the document's information and the cross-reference table of the
// objects' offsets.
#include "host/eps/pdf_writer.h"

#include <cstdio>
#include <vector>

#include "host/eps/number_text.h"
#include "host/eps/style_numbers.h"

namespace host::eps {

namespace {

// A PDF literal string: parentheses and backslashes escaped, every byte
// outside printable ASCII in octal.
std::string PdfString(const std::string& text) {
    std::string out = "(";
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7E) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + ")";
}

void AddPoint(std::string* content, const Point& point) {
    *content += NumberText(point.x) + " " + NumberText(point.y) + " ";
}

void AddSubpath(std::string* content, const Subpath& subpath) {
    AddPoint(content, subpath.start);
    *content += "m\n";
    for (const Segment& segment : subpath.segments) {
        switch (segment.form) {
        case SegmentForm::Line:
            AddPoint(content, segment.end);
            *content += "l\n";
            break;
        case SegmentForm::Leaving:  // the second control on the end: y
            AddPoint(content, segment.first);
            AddPoint(content, segment.end);
            *content += "y\n";
            break;
        case SegmentForm::Arriving:  // the first control on the start: v
            AddPoint(content, segment.second);
            AddPoint(content, segment.end);
            *content += "v\n";
            break;
        case SegmentForm::Curve:
            AddPoint(content, segment.first);
            AddPoint(content, segment.second);
            AddPoint(content, segment.end);
            *content += "c\n";
            break;
        }
    }
    if (subpath.closed) *content += "h\n";
}

std::string Content(const File& file, const DrawingStyle& style, const PathPlan* plan) {
    // Black, and the line the file's setup sets (butt caps, mitred joins,
    // a miter limit of 4).
    std::string content = "0 g 0 G\n" + StyleNumber(style.lineWidth) + " w 0 J 0 j 4 M\n";
    std::size_t next = 0;
    for (std::size_t count : GroupsOf(file, plan)) {
        for (std::size_t i = 0; i < count; ++i) {
            AddSubpath(&content, file.subpaths[next++]);
            if (!style.fill) content += "S\n";
        }
        if (style.fill) content += "f\n";
    }
    return content;
}

}  // namespace

std::string WritePdf(const File& file, const DrawingStyle& style, const PathPlan* plan) {
    const std::string content = Content(file, style, plan);
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(file.width) + " " +
            std::to_string(file.height) + "] /Resources << >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Title " + PdfString(file.title) + " /Producer (tintorama) >>",
    };
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    int number = 1;
    for (const std::string& object : objects) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(number++) + " 0 obj\n" + object + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace host::eps
