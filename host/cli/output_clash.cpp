// Works out the file each document of a batch would be saved to, and
// finds the documents that would meet in one.
#include "host/cli/output_clash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <locale>

#include <nlohmann/json.hpp>

#include "host/document/document_fields.h"
#include "host/document/utf8_append.h"
#include "host/svg/drawing_kind.h"

namespace tintorama {

namespace {

// The longest name of the save dialog's buffer, and the extension the
// module puts after the part of the document's name it keeps.
constexpr std::size_t DIALOG_LONGEST_NAME = 254;
constexpr char PROPOSED_EXTENSION[] = ".eps";
// Links followed at most, as the system itself does.
constexpr int MOST_LINKS = 40;

// Reads a JSON document only as far as its top-level "name".
class NameReader : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<std::string> name;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t& value) override {
        if (depth_ == 1 && nameNext_) {
            name = value;
            return false;  // all that is wanted: stop reading
        }
        return Value();
    }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        nameNext_ = false;
        ++depth_;
        return true;
    }
    bool key(string_t& key) override {
        nameNext_ = depth_ == 1 && key == host::field::document::NAME;
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        nameNext_ = false;
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // A value that is not the name's string: a "name" of another type is
    // no name.
    bool Value() {
        if (depth_ == 1 && nameNext_) return false;
        return true;
    }
    int depth_ = 0;
    bool nameNext_ = false;
};

// The path a link leads to, made absolute against the link's folder.
std::string LinkTarget(const std::string& link, const std::string& target) {
    if (!target.empty() && target[0] == '/') return target;
    return link.substr(0, link.find_last_of('/') + 1) + target;
}

// The file a path names once every link is followed: its folder resolved
// by the system, then its last part followed link by link (a dangling link
// names the file it would make).
std::string FinalPath(const std::string& path) {
    std::string current = path;
    for (int i = 0; i < MOST_LINKS; ++i) {
        const std::size_t slash = current.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : current.substr(0, slash == 0 ? 1 : slash);
        const std::string last = slash == std::string::npos ? current : current.substr(slash + 1);
        char resolved[PATH_MAX];
        if (realpath(folder.c_str(), resolved) != nullptr) {
            current = std::string(resolved) + (resolved[1] == 0 ? "" : "/") + last;
        }
        char target[PATH_MAX];
        const ssize_t n = readlink(current.c_str(), target, sizeof target - 1);
        if (n <= 0) return current;
        current = LinkTarget(current, std::string(target, static_cast<std::size_t>(n)));
    }
    return current;
}

// The text with every letter in its small form, as a file system that
// folds case compares names: the letters of every script the C.UTF-8
// locale knows (É and é, Σ and σ), ASCII alone where that locale is
// missing. Bytes that are no UTF-8 stay as they are.
std::string Folded(const std::string& text) {
    static const std::optional<std::locale> unicode = []() -> std::optional<std::locale> {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }();
    std::string folded;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool whole = length != 0 && i + length <= text.size();
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!whole) {
            folded += text[i++];
            continue;
        }
        if (code < 0x80) {
            code = static_cast<char32_t>(std::tolower(static_cast<int>(code)));
        } else if (unicode) {
            code = static_cast<char32_t>(
                std::use_facet<std::ctype<wchar_t>>(*unicode).tolower(static_cast<wchar_t>(code)));
        }
        host::AppendUtf8(static_cast<std::uint32_t>(code), &folded);
        i += length;
    }
    return folded;
}

}  // namespace

std::optional<std::string> DocumentNameOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return DocumentNameIn(file, path);
}

std::optional<std::string> DocumentNameIn(std::istream& file, const std::string& path) {
    char start[512];
    file.read(start, sizeof start);
    const std::string_view head(start, static_cast<std::size_t>(file.gcount()));
    // A drawing, or a compressed one: named as its import names it.
    if (host::svg::LooksLikeSvg(head) || head.substr(0, 2) == "\x1F\x8B") return host::svg::BaseName(path);
    file.clear();
    file.seekg(head.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
    NameReader reader;
    try {
        nlohmann::json::sax_parse(file, &reader, nlohmann::json::input_format_t::json, true, true);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return reader.name;
}

std::string ProposedFileName(const std::string& documentName) {
    std::string stem = documentName.substr(0, documentName.find('.'));
    const std::size_t room = DIALOG_LONGEST_NAME - (sizeof PROPOSED_EXTENSION - 1);
    if (stem.size() > room) stem.resize(room);
    return stem + PROPOSED_EXTENSION;
}

std::string PlannedFile(const std::string& documentName, const std::optional<std::string>& outputDir) {
    const std::string proposed = ProposedFileName(documentName);
    // The proposal goes to the dialog after the folder's name, which keeps
    // it whole; alone, it is tidied of the blanks before it.
    if (outputDir) return *outputDir + (outputDir->back() == '/' ? "" : "/") + proposed;
    const std::size_t first = proposed.find_first_not_of(" \t");
    return first == std::string::npos ? proposed : proposed.substr(first);
}

std::vector<OutputClash> FindOutputClashes(const std::vector<PlannedSave>& plans) {
    struct Seen {
        std::string path;     // every link followed
        bool exists = false;  // and then the file's identity
        dev_t device = 0;
        ino_t inode = 0;
    };
    std::vector<Seen> seen;
    for (const PlannedSave& plan : plans) {
        Seen s;
        s.path = FinalPath(plan.file);
        struct stat info {};
        if (stat(s.path.c_str(), &info) == 0) {
            s.exists = true;
            s.device = info.st_dev;
            s.inode = info.st_ino;
        }
        seen.push_back(s);
    }
    std::vector<OutputClash> clashes;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        for (std::size_t j = i + 1; j < plans.size(); ++j) {
            const Seen& a = seen[i];
            const Seen& b = seen[j];
            std::string how;
            if (plans[i].file == plans[j].file) {
                how = plans[i].file;
            } else if (a.path == b.path || (a.exists && b.exists && a.device == b.device && a.inode == b.inode)) {
                how = "one file: " + plans[i].file + " and " + plans[j].file + " are the same file";
            } else if (Folded(a.path) == Folded(b.path)) {
                how = plans[i].file + " and " + plans[j].file + ", one file for names in which case does not count";
            } else {
                continue;
            }
            clashes.push_back(OutputClash{i, j, plans[i].document + " and " + plans[j].document +
                                                    " would both be saved to " + how + "; nothing exported"});
        }
    }
    return clashes;
}

}  // namespace tintorama
