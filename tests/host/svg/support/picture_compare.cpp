// Rendering both sides and counting filled pixels.
#include "support/picture_compare.h"

#include <png.h>

#include <cstdio>

#include "host/document/document_description.h"
#include "host/document/document_json.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace pq7test {

namespace {

// Samples each way of a pixel filled by centres: an odd count, so that a
// straight edge across the pixel leaves more than half of its samples
// inside exactly where it covers more than half of it (with an even count
// the half-and-half case falls to one side, moving every edge by half a
// sample).
constexpr int SUPERSAMPLE = 5;

std::string Failed(const std::string& what, const ProgramRun& run) {
    return what + " failed with status " + std::to_string(run.status) + ": " + run.err.substr(0, 2000);
}

std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Each factor x factor block of fine pixels as one pixel, filled where more
// than half of the block is.
FilledPixels Coarser(const FilledPixels& fine, int factor) {
    FilledPixels coarse;
    coarse.width = fine.width / factor;
    coarse.height = fine.height / factor;
    coarse.filled.assign(static_cast<std::size_t>(coarse.width) * coarse.height, false);
    for (int y = 0; y < coarse.height; ++y) {
        for (int x = 0; x < coarse.width; ++x) {
            int count = 0;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    count += fine.filled[static_cast<std::size_t>(y * factor + dy) * fine.width + x * factor + dx];
                }
            }
            coarse.filled[static_cast<std::size_t>(y) * coarse.width + x] = 2 * count > factor * factor;
        }
    }
    return coarse;
}

}  // namespace

bool ReadFilledPixels(const std::string& png, bool byAlpha, FilledPixels* pixels, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) {
        *error = png + ": " + image.message;
        return false;
    }
    image.format = PNG_FORMAT_GA;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        *error = png + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    pixels->width = static_cast<int>(image.width);
    pixels->height = static_cast<int>(image.height);
    pixels->filled.assign(static_cast<std::size_t>(pixels->width) * pixels->height, false);
    for (std::size_t i = 0; i < pixels->filled.size(); ++i) {
        png_byte grey = bytes[2 * i], alpha = bytes[2 * i + 1];
        pixels->filled[i] = byAlpha ? alpha >= 128 : (alpha >= 128 && grey < 128);
    }
    return true;
}

double IntersectionOverUnion(const FilledPixels& a, const FilledPixels& b) {
    if (a.filled.size() != b.filled.size()) return 0;
    std::size_t both = 0, either = 0;
    for (std::size_t i = 0; i < a.filled.size(); ++i) {
        both += a.filled[i] && b.filled[i];
        either += a.filled[i] || b.filled[i];
    }
    return either == 0 ? 1.0 : static_cast<double>(both) / static_cast<double>(either);
}

Comparison CompareDrawingWithExport(const std::string& svg, const std::string& scratch,
                                    const std::vector<std::string>& options) {
    return CompareDrawingWithExport(svg, scratch, options, PictureOptions{});
}

Comparison CompareDrawingWithExport(const std::string& svg, const std::string& scratch,
                                    const std::vector<std::string>& options, const PictureOptions& pictureOptions) {
    const int pictureSize = pictureOptions.size;
    Comparison result;
    // Quiet: standard error then holds the warnings alone.
    std::vector<std::string> importArgs{"import", svg, "--quiet"};
    importArgs.insert(importArgs.end(), options.begin(), options.end());
    ProgramRun imported = RunProgram(TINTORAMA_PATH, importArgs);
    if (imported.status != 0) {
        result.error = Failed("tintorama import", imported);
        return result;
    }
    result.warnings = imported.err;
    host::DocumentDescription document;
    std::string error;
    if (!host::ParseDocumentJson(imported.out, &document, &error)) {
        result.error = "the imported document does not read back: " + error;
        return result;
    }
    result.paths = static_cast<int>(document.paths.size());
    for (const host::PathDescription& path : document.paths) {
        for (const host::SubpathDescription& subpath : path.subpaths) result.knots += static_cast<int>(subpath.knots.size());
    }

    const std::string eps = scratch + "/export.eps";
    std::remove(eps.c_str());
    std::vector<std::string> exportArgs{"export", svg, "--output", eps, "--batch", "--plugins", PQ7_PLUGIN_DIR};
    exportArgs.insert(exportArgs.end(), options.begin(), options.end());
    ProgramRun exported = RunProgram(TINTORAMA_PATH, exportArgs);
    if (exported.status != 0) {
        result.error = Failed("tintorama export", exported);
        return result;
    }

    // The page is the file's bounding box, whole points from its corner,
    // stretched onto the picture as rsvg-convert stretches the drawing.
    std::string counts = "/PQ7PathSubpaths [";
    for (const host::PathDescription& path : document.paths) counts += " " + std::to_string(path.subpaths.size());
    counts += " ] def";
    int pointsWide = 0, pointsHigh = 0;
    const std::string text = pq7test::ReadFile(eps);
    const std::size_t box = text.find("%%BoundingBox: 0 0 ");
    if (box == std::string::npos ||
        std::sscanf(text.c_str() + box, "%%%%BoundingBox: 0 0 %d %d", &pointsWide, &pointsHigh) != 2 ||
        pointsWide <= 0 || pointsHigh <= 0) {
        result.error = "the export has no bounding box from its corner";
        return result;
    }
    const std::string reference = scratch + "/reference.png";
    const std::string size = std::to_string(pictureSize);
    std::vector<std::string> renderArgs{"-o", reference};
    if (pictureOptions.onDocumentPage) {
        // The export puts the document's columns and rows onto its
        // bounding box, which the picture is: a pixel of the document is
        // pictureSize / columns picture pixels across and pictureSize /
        // rows down. rsvg-convert's pixel is the drawing's at 96 to the
        // inch, the document's at its resolution.
        renderArgs.insert(renderArgs.end(),
                          {"--x-zoom", Number(pictureSize * document.hResolution / (96.0 * document.columns)),
                           "--y-zoom", Number(pictureSize * document.vResolution / (96.0 * document.rows)),
                           "--page-width", size + "px", "--page-height", size + "px"});
    } else {
        renderArgs.insert(renderArgs.end(), {"-w", size, "-h", size});
    }
    if (!pictureOptions.rendererStylesheet.empty()) {
        renderArgs.insert(renderArgs.end(), {"--stylesheet", pictureOptions.rendererStylesheet});
    }
    renderArgs.push_back(pictureOptions.reference.empty() ? svg : pictureOptions.reference);
    ProgramRun rendered = RunProgram(PQ7_RSVG_CONVERT, renderArgs);
    if (rendered.status != 0) {
        result.error = Failed("rsvg-convert", rendered);
        return result;
    }

    const std::string scale = std::string(pictureOptions.centreFill ? "0 0 .setfilladjust2 " : "") +
                              Number(pictureSize / static_cast<double>(pointsWide)) + " " +
                              Number(pictureSize / static_cast<double>(pointsHigh)) + " scale";
    const std::string picture = scratch + "/export.png";
    // Filled by centres: drawn without smoothing SUPERSAMPLE times finer
    // each way, a pixel filled where more than half of its samples are, so
    // that each edge pixel is counted by how much of it is covered, as
    // rsvg-convert's alpha counts it (Ghostscript's own smoothing samples
    // a pixel off its centre, by an eighth of it).
    const int factor = pictureOptions.centreFill ? SUPERSAMPLE : 1;
    const std::string fine = std::to_string(pictureSize * factor);
    ProgramRun filled = RunProgram(
        PQ7_GHOSTSCRIPT, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r" + std::to_string(72 * factor),
                          "-g" + fine + "x" + fine, factor > 1 ? "-dGraphicsAlphaBits=1" : "-dGraphicsAlphaBits=4",
                          "-sOutputFile=" + picture, "-c",
                          counts + (pictureOptions.strokePixels > 0
                                        ? " /PQ7LineWidth " + Number(pictureOptions.strokePixels) + " def"
                                        : ""),
                          "-f", pictureOptions.strokePixels > 0 ? PQ7_STROKE_PROCSET : PQ7_FILL_PROCSET, "-c", scale,
                          "-f", eps,
                          "-c", "showpage"});
    if (filled.status != 0) {
        result.error = Failed("Ghostscript", filled);
        return result;
    }

    FilledPixels expected, seen;
    if (!ReadFilledPixels(reference, true, &expected, &error) || !ReadFilledPixels(picture, false, &seen, &error)) {
        result.error = error;
        return result;
    }
    if (factor > 1) seen = Coarser(seen, factor);
    if (expected.width != pictureSize || expected.height != pictureSize || seen.width != pictureSize ||
        seen.height != pictureSize) {
        result.error = "pictures of " + std::to_string(expected.width) + " x " + std::to_string(expected.height) +
                       " and " + std::to_string(seen.width) + " x " + std::to_string(seen.height) + " pixels";
        return result;
    }
    result.iou = IntersectionOverUnion(expected, seen);
    return result;
}

std::string DrawingCaseName(const std::string& file) { return file.substr(0, file.find('.')); }

}  // namespace pq7test
