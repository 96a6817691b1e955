// The root svg element's size and view box.
#include "host/svg/drawing_frame.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/document/document_build.h"
#include "host/svg/viewport.h"

namespace host::svg {

namespace {

// An absolute length; percentages and what is no length count as absent.
std::optional<double> AbsoluteLength(const AttributeLookup& root, std::string_view name,
                                     std::vector<std::string>* problems) {
    // The lookup tells an absent attribute from one that is there but empty, and only what is
    // there goes on to be parsed and can lead to a note.
    std::optional<std::string_view> text = root(name);
    if (!text) return std::nullopt;
    std::optional<Length> length = ParseLength(*text);
    if (!length) {
        // Only the first 40 bytes of the value are quoted, so that a very long attribute does not
        // fill the note.
        problems->push_back("svg: attribute " + std::string(name) + ": \"" + std::string(text->substr(0, 40)) +
                            "\" is not a length; the view box gives the size");
        return std::nullopt;
    }
    // A percentage on the root has no outer size here to be a part of, so "100%" leaves the side
    // open without a note, just as if it were not given.
    if (length->percent) return std::nullopt;
    return length->value;
}

}  // namespace

// Settles the size first, then checks it, then derives the matrix. The frame is written only after
// both size checks, so a false return leaves it as it was, though notes may already have been
// added.
bool FrameOfDrawing(const AttributeLookup& root, double maxPixels, DrawingFrame* frame,
                    std::vector<std::string>* problems, std::string* error) {
    std::optional<ViewBox> box;
    if (std::optional<std::string_view> text = root("viewBox")) {
        box = ParseViewBox(*text);
        if (!box) problems->push_back("svg: attribute viewBox is not four numbers with a size of 0 or more; ignored");
    }
    std::optional<double> width = AbsoluteLength(root, "width", problems);
    std::optional<double> height = AbsoluteLength(root, "height", problems);
    // A view box with a zero side parses but has no proportions. This flag keeps it out of the
    // divisions below and out of ViewBoxMatrix.
    bool boxHasSize = box && box->width > 0 && box->height > 0;
    // A size left open follows the view box: its own size, or the other
    // side's in the view box's proportions.
    if (!width && !height && box) {
        width = box->width;
        height = box->height;
        double larger = std::max(*width, *height);
        if (larger > maxPixels) {
            // One factor for both sides keeps the proportions: with maxPixels 30000, a box of
            // 60000 x 20000 gives a scale of 0.5 and a size of 30000 x 10000.
            double scale = maxPixels / larger;
            width = *width * scale;
            height = *height * scale;
            problems->push_back("svg: the view box is " + FormatNumber(box->width) + " x " +
                                FormatNumber(box->height) + " with no width or height of its own; drawn at " +
                                FormatNumber(std::round(*width * 1000) / 1000) + " x " +
                                FormatNumber(std::round(*height * 1000) / 1000) +
                                " pixels, the largest the document and the export hold");
        }
    } else if (width && !height && boxHasSize) {
        // For example, width 300 with a view box of 200 x 100 gives 300 * 100 / 200 = 150.
        height = *width * box->height / box->width;
    } else if (height && !width && boxHasSize) {
        width = *height * box->width / box->height;
    }
    if (!width || !height) {
        *error = "the svg element gives no size: width and height in absolute units, or a viewBox";
        return false;
    }
    // Written as a negated "more than 0" so that a NaN, which fails every comparison, is refused
    // along with zero and negative sizes.
    if (!(*width > 0) || !(*height > 0)) {
        *error = "the drawing's size is " + FormatNumber(*width) + " x " + FormatNumber(*height) +
                 " pixels; both must be more than 0";
        return false;
    }
    frame->width = *width;
    frame->height = *height;
    // Without a usable view box one user unit is one pixel: the identity matrix, and percentages
    // taken of the pixel size.
    frame->matrix = Matrix{};
    frame->viewportWidth = *width;
    frame->viewportHeight = *height;
    // Reached only when the root gives both sides itself, since a box without a size can neither
    // supply nor complete a size that passes the checks above.
    frame->empty = box && !boxHasSize;
    if (boxHasSize) {
        AspectRatio ratio;
        if (std::optional<std::string_view> text = root("preserveAspectRatio")) {
            std::optional<AspectRatio> parsed = ParseAspectRatio(*text);
            if (parsed) {
                ratio = *parsed;
            } else {
                problems->push_back("svg: attribute preserveAspectRatio is not understood; xMidYMid meet is used");
            }
        }
        // Percentages in the drawing are of the view box, not of the pixels: in a box 200 wide
        // drawn 400 wide, 50% is 100 user units, which the matrix then takes to 200 pixels.
        frame->matrix = ViewBoxMatrix(*box, ratio, 0, 0, *width, *height);
        frame->viewportWidth = box->width;
        frame->viewportHeight = box->height;
    }
    return true;
}

}  // namespace host::svg
