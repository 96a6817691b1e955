// Runs Ghostscript on an exported file to make its picture.
#include "host/cli/preview.h"

#include "host/cli/scratch_folder.h"
#include "host/cli/user_file_save.h"
#include "host/program_file.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

extern char** environ;

namespace tintorama {

namespace {

namespace fs = std::filesystem;

constexpr double DEFAULT_RESOLUTION = 144;  // twice the file's size in points
constexpr std::size_t HEADER_LINES = 64;    // the bounding box is in the header

std::string ProgramDirectory() {
    const std::string program = host::ProgramFile();
    // With no program path known, the procedure set is looked for relative to the current
    // directory.
    return program.empty() ? "." : fs::path(program).parent_path().string();
}

}  // namespace

std::string ViewerProcedureSet() {
    // The ".." is folded in the text: a program in /usr/bin gives /usr/share/pathsq7/procset.ps.
    return (fs::path(ProgramDirectory()) / ".." / "share" / "pathsq7" / "procset.ps").lexically_normal().string();
}

// The first %%BoundingBox line within the header lines decides; a later one is not tried. On
// success both sides are at least 1, which the divisions in PreviewResolution rely on. On failure
// *width and *height are left alone.
bool ReadBoundingBox(const std::string& path, int* width, int* height, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = path + ": cannot read the file: " + std::strerror(errno);
        return false;
    }
    std::string line;
    for (std::size_t i = 0; i < HEADER_LINES && std::getline(file, line); ++i) {
        // rfind from position 0 can match only at the start of the line, so this is a prefix test.
        if (line.rfind("%%BoundingBox:", 0) != 0) continue;
        int left = 0, bottom = 0, right = 0, top = 0;
        char rest = 0;
        // 14 is the length of "%%BoundingBox:". The blank before %c skips trailing white space, a
        // carriage return included, so %c finds something only when other text follows: "0 0 200
        // 100.5" reads five items, the last ".", and is refused, as is "(atend)", which reads
        // none.
        const int read = std::sscanf(line.c_str() + 14, "%d %d %d %d %c", &left, &bottom, &right, &top, &rest);
        if ((read == 4 || (read == 5 && rest == '\r')) && right > left && top > bottom) {
            *width = right - left;
            *height = top - bottom;
            return true;
        }
        break;
    }
    *error = path + ": no usable %%BoundingBox line (is it an exported EPS file?)";
    return false;
}

int PictureMinSide(int width, int height) {
    const int longer = width > height ? width : height;
    // Rounded up, so that the side never falls below the least resolution: a box 500 points long
    // needs 2 / 72 * 500 = 13.9, so 14 pixels.
    return static_cast<int>(std::ceil(PICTURE_MIN_RESOLUTION / 72.0 * longer));
}

bool DefaultPictureIsCapped(int width, int height) {
    const int longer = width > height ? width : height;
    // The default draws two pixels a point, so the cap begins above 2048 points; a side of exactly
    // 2048 gives 4096 and is not capped.
    return DEFAULT_RESOLUTION / 72.0 * longer > PICTURE_DEFAULT_MAX_SIDE;
}

// A box of 600 x 400 points with longestSide 1200 gives 72 * 1200 / 600 = 144. With no size asked
// for, one 3000 points long is capped at 72 * 4096 / 3000 = 98.304. A negative longestSide counts
// as 0.
double PreviewResolution(int width, int height, int longestSide) {
    if (longestSide <= 0 && !DefaultPictureIsCapped(width, height)) return DEFAULT_RESOLUTION;
    const int longer = width > height ? width : height;
    return 72.0 * (longestSide <= 0 ? PICTURE_DEFAULT_MAX_SIDE : longestSide) / longer;
}

namespace {

// Ghostscript reads "%" in an output file's name as a page number's
// format: "%%" is one "%".
std::string OutputFileArgument(const std::string& path) {
    std::string escaped;
    for (char c : path) escaped += c == '%' ? std::string("%%") : std::string(1, c);
    return "-sOutputFile=" + escaped;
}

// Procedures that follow the viewer procedure set's and change how it
// draws: the line's width kept whatever the file sets, and each path
// filled when its last subpath ends (the setup's "n" comes before any
// path, with no current point, and does nothing).
std::string StyleProcedures(const PictureStyle& style) {
    // Opens the dictionary again so that the definitions below replace those in it. This needs the
    // dictionary to exist already, which is why Ghostscript is given this file after the procedure
    // set and before the EPS.
    std::string text = "Zorvi_Vectorsmith_1.1 begin\n";
    if (style.lineWidth) {
        char width[64];
        std::snprintf(width, sizeof width, "%.6f", *style.lineWidth);
        // snprintf writes the locale's decimal sign, but PostScript reads only a point.
        for (char* c = width; *c != 0; ++c) {
            if (*c == ',') *c = '.';
        }
        text += std::string("/w { pop ") + width + " setlinewidth } bind def\n";
    }
    // pq7Left counts the subpaths still to come in the current group. With groups [2 1] it starts
    // at 2: the first subpath end lowers it to 1, the second to 0, which fills both together and
    // loads 1 for the next group; the third end fills at once. Once the groups run out it stays at
    // 0 or below, so each further subpath is filled by itself.
    if (style.fillGroups) {
        text += "/pq7Groups [";
        for (std::size_t count : *style.fillGroups) text += " " + std::to_string(count);
        text += " ] def\n"
                "/pq7Group 0 def\n"
                "/pq7Left pq7Groups length 0 gt { pq7Groups 0 get } { 0 } ifelse def\n"
                "/pq7Ends { /pq7Left pq7Left 1 sub def pq7Left 0 le { fill /pq7Group pq7Group 1 add def\n"
                "  /pq7Left pq7Group pq7Groups length lt { pq7Groups pq7Group get } { 0 } ifelse def } if } bind def\n"
                "/n { { currentpoint } stopped { } { pop pop closepath pq7Ends } ifelse } bind def\n"
                "/N { pq7Ends } bind def\n";
    }
    return text + "end\n";
}

bool ReadWhole(const std::string& path, std::string* bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

}  // namespace

// The bounding box and the procedure set are checked before any folder is made or process started.
// Ghostscript draws into the scratch folder, and png is touched only by the SaveUserFile call at
// the end.
bool RenderPreview(const std::string& eps, const std::string& png, int longestSide, std::string* error,
                   const PictureStyle& style, bool replace, bool* exists, const std::string& scratch) {
    int width = 0;
    int height = 0;
    if (!ReadBoundingBox(eps, &width, &height, error)) return false;
    const std::string procset = ViewerProcedureSet();
    if (access(procset.c_str(), R_OK) != 0) {
        *error = "the viewer procedure set " + procset + " is missing";
        return false;
    }
    // Declared at function level so that the folder lives until Ghostscript has ended and the
    // picture has been read back.
    std::optional<ScratchFolder> own;
    std::string folder = scratch;
    if (folder.empty()) {
        own.emplace();
        if (own->Path().empty()) {
            *error = own->Error();
            return false;
        }
        folder = own->Path();
    }
    // The names are fixed, so renders that share one scratch folder must run one after another.
    const std::string picture = folder + "/picture.png";
    const std::string styleFile = folder + "/style.ps";
    {
        std::ofstream file(styleFile, std::ios::binary);
        file << StyleProcedures(style);
        // The flush brings out a write error, such as a full disk, before Ghostscript would read a
        // cut file; the block then closes the stream.
        if (!file.flush()) {
            *error = "cannot write the picture's procedures in " + folder;
            return false;
        }
    }
    char resolution[32];
    std::snprintf(resolution, sizeof resolution, "-r%.6g", PreviewResolution(width, height, longestSide));
    // Every file is named by its absolute name, which begins with "/", so
    // that no name of the user's is taken for an option ("-dX.eps") or a
    // file of arguments ("@x.eps").
    std::vector<std::string> args = {
        "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-dGraphicsAlphaBits=4", resolution,
        "-dDEVICEWIDTHPOINTS=" + std::to_string(width), "-dDEVICEHEIGHTPOINTS=" + std::to_string(height),
        "-dFIXEDMEDIA", OutputFileArgument(picture),
        "-c", "<< /BeginPage { pop 1 1 1 setrgbcolor clippath fill 0 setgray } >> setpagedevice",
        "-f", fs::absolute(procset).string(), styleFile, fs::absolute(eps).string(), "-c", "showpage"};
    // posix_spawnp wants a null-ended array of writable strings. The pointers reach into args,
    // which must stay unchanged until the spawn is done.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    // Ghostscript gets no input to wait for, and its standard output is dropped so that it cannot
    // mix with a picture written there for "-". Its standard error is still the user's.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // The error number is the return value; errno is not used for it.
    const int failure = posix_spawnp(&pid, "gs", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        *error = failure == ENOENT ? "Ghostscript (gs) is not installed: apt-get install ghostscript"
                                   : std::string("cannot run Ghostscript: ") + std::strerror(failure);
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait. Without the retry, status would still be 0, which reads as
    // a clean exit while Ghostscript is still drawing.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::string bytes;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !ReadWhole(picture, &bytes)) {
        *error = "Ghostscript could not render " + eps;
        return false;
    }
    const SaveOutcome outcome = SaveUserFile(png, png, bytes, replace, error);
    // *exists is only ever set to true, so the caller must start it as false.
    if (outcome == SaveOutcome::Exists) {
        if (exists != nullptr) *exists = true;
        *error = png + " exists";
    }
    return outcome == SaveOutcome::Saved;
}

}  // namespace tintorama
