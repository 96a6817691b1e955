// Runs Ghostscript on an exported file to make its picture.
#include "host/cli/preview.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

extern char** environ;

namespace tintorama {

namespace {

namespace fs = std::filesystem;

constexpr double DEFAULT_RESOLUTION = 144;  // twice the file's size in points
constexpr std::size_t HEADER_LINES = 64;    // the bounding box is in the header

std::string ProgramDirectory() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = 0;
    return fs::path(path).parent_path().string();
}

}  // namespace

std::string ViewerProcedureSet() {
    return (fs::path(ProgramDirectory()) / ".." / "share" / "pathsq7" / "procset.ps").lexically_normal().string();
}

bool ReadBoundingBox(const std::string& path, int* width, int* height, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = path + ": cannot read the file: " + std::strerror(errno);
        return false;
    }
    std::string line;
    for (std::size_t i = 0; i < HEADER_LINES && std::getline(file, line); ++i) {
        if (line.rfind("%%BoundingBox:", 0) != 0) continue;
        int left = 0, bottom = 0, right = 0, top = 0;
        char rest = 0;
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

double PreviewResolution(int width, int height, int longestSide) {
    if (longestSide <= 0) return DEFAULT_RESOLUTION;
    const int longer = width > height ? width : height;
    return 72.0 * longestSide / longer;
}

bool RenderPreview(const std::string& eps, const std::string& png, int longestSide, std::string* error) {
    int width = 0;
    int height = 0;
    if (!ReadBoundingBox(eps, &width, &height, error)) return false;
    const std::string procset = ViewerProcedureSet();
    if (access(procset.c_str(), R_OK) != 0) {
        *error = "the viewer procedure set " + procset + " is missing";
        return false;
    }
    const fs::path target = fs::absolute(png);
    const std::string partial = (target.parent_path() / ("." + target.filename().string() + ".part")).string();
    char resolution[32];
    std::snprintf(resolution, sizeof resolution, "-r%.6g", PreviewResolution(width, height, longestSide));
    std::vector<std::string> args = {
        "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", resolution,
        "-dDEVICEWIDTHPOINTS=" + std::to_string(width), "-dDEVICEHEIGHTPOINTS=" + std::to_string(height),
        "-dFIXEDMEDIA", "-sOutputFile=" + partial,
        "-c", "<< /BeginPage { pop 1 1 1 setrgbcolor clippath fill 0 setgray } >> setpagedevice",
        "-f", procset, eps, "-c", "showpage"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failure = posix_spawnp(&pid, "gs", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        *error = failure == ENOENT ? "Ghostscript (gs) is not installed: apt-get install ghostscript"
                                   : std::string("cannot run Ghostscript: ") + std::strerror(failure);
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::error_code ignored;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fs::remove(partial, ignored);
        *error = "Ghostscript could not render " + eps;
        return false;
    }
    if (std::rename(partial.c_str(), target.c_str()) != 0) {
        *error = target.string() + ": " + std::strerror(errno);
        fs::remove(partial, ignored);
        return false;
    }
    return true;
}

}  // namespace tintorama
