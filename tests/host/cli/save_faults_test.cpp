// Saving without surprises, through the real tintorama program: a table of
// faults and odd targets (full disk, read-only folders and files, files of
// another owner, directories, links, odd spellings of names, document names
// that name places), each with its exit status, message, what is in the
// folder afterwards and what became of the file that was there. Then
// devices and pipes, exports side by side into one folder, and interrupts
// in the middle of a large export.
// Not tested here: the module's own file steps (tests/output/out_file_test) and the
// dialog's reading of names (tests/platform/user/file_dialog_test), which these runs cross.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/document/document_generate.h"
#include "host/document/document_json.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/worked_example.h"

namespace {

using pq7test::CanRunAsNobody;
using pq7test::ProgramRun;
using pq7test::RunOptions;
using pq7test::RunProgram;
using pq7test::StartProgram;
using pq7test::StartedProgram;
using pq7test::WaitProgram;
namespace fs = std::filesystem;

// Five bytes put into a file before a run. An untouched file is compared with this text directly.
// A watched file is compared with the state read before the run.
const std::string OLD_TEXT = "KEEP\n";

// PQ7_EXAMPLES_DIR must be a string literal from the build, and the name is appended after one
// slash.
std::string Example(const std::string& name) { return std::string(PQ7_EXAMPLES_DIR) + "/" + name; }

using pq7test::Contains;
using pq7test::NamesIn;
using pq7test::ReadFile;
using pq7test::WriteFile;

// Documents and strangers' files are readable by the unprivileged runs.
constexpr mode_t READABLE = 0644;

// The worked example as exported under a name whose last part is title.
std::string Square(const std::string& title) {
    // The title line is the one part of the export replaced here, so one stored text serves as the
    // expected bytes for each output name. The stored text must hold the line exactly: if find
    // gave npos, replace would throw std::out_of_range and the test would fail at once. The new
    // title may be longer or shorter than the old one.
    std::string text = pq7test::workedexample::FILE_TEXT;
    const std::string line = "%%Title: (SQUARE.EPS)";
    text.replace(text.find(line), line.size(), "%%Title: (" + title + ")");
    return text;
}

// What a file was before a run, to be compared with what it is after. The defaults stand for "no
// such file", so two states of a missing file agree in each field without a special case.
struct FileState {
    bool exists = false;
    std::string bytes;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// Reads through stat, which follows links: the state of a link is that of the file at its end, and
// a dangling link counts as no file. An empty path fails in stat too and gives the default state,
// which the rows about a directory rely on because they name no watched file.
FileState StateOf(const fs::path& path) {
    FileState state;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return state;
    state.exists = true;
    state.bytes = ReadFile(path);
    // The mask keeps the permission, set-id and sticky bits and drops the file type, so that
    // 0100640 from stat compares equal to 0640.
    state.mode = info.st_mode & 07777;
    state.owner = info.st_uid;
    state.group = info.st_gid;
    return state;
}

// Uses lstat because stat would look past the link at its target. A missing name gives false, so a
// link that was deleted and one that was replaced by a regular file both fail the check.
bool IsLink(const fs::path& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The mode that open gives a new file when asked for 0666. The mask can only be read by setting
// it, so it is zero for a moment and then put back. With the common mask 022 the result is 0666 &
// ~022 = 0644.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

uid_t NobodyUid() { return getpwnam("nobody")->pw_uid; }
// Some systems have no group called nogroup. The primary group of nobody takes its place there, so
// the account nobody must exist in either case.
gid_t NogroupGid() {
    const group* g = getgrnam("nogroup");
    return g != nullptr ? g->gr_gid : getpwnam("nobody")->pw_gid;
}

// Gives a test a scratch directory and the helpers to fill it, run an export in it and undo the
// mounts and file modes that would keep it from being deleted. TearDown also runs after a failed
// ASSERT, so what is still listed in mounts_ is unmounted then too.
class SaveFaults : public ::testing::Test {
protected:
    void SetUp() override {
        // The unprivileged runs must reach their folders.
        chmod(dir_.c_str(), 0755);
    }
    void TearDown() override {
        // Unmounting comes first, because a folder that is still a mount point cannot be removed.
        for (const fs::path& mounted : mounts_) umount(mounted.c_str());
        std::error_code ignored;
        // Rights given back, so that the scratch directory can go.
        for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored)) {
            // The iterator steps into a folder after this body has run for it, so a folder has its
            // rights back before its entries are read. A dangling link makes chmod fail, which
            // does no harm here.
            chmod(entry.path().c_str(), 0755);
        }
    }

    // What a row of a table made goes, so that the next row starts from
    // nothing: its mounts, then every file and folder, made writable first.
    void ClearRow() {
        // Called at the end of a table row, while the fixture lives on. The rows reuse folder
        // names such as "f", so anything left over would show up in the next row's listing.
        for (const fs::path& mounted : mounts_) umount(mounted.c_str());
        // Emptied so that the next ClearRow or TearDown does not try to unmount the same folders
        // again.
        mounts_.clear();
        std::error_code ignored;
        // Removing a file needs write permission on its folder, not on the file. A 0555 folder
        // left by a read-only row would therefore keep its contents unless it is made writable
        // before the removal below.
        for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored)) chmod(entry.path().c_str(), 0755);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path(), ignored);
    }

    // A folder of its own for a case.
    fs::path Folder(const std::string& name, mode_t mode = 0755) {
        fs::path folder = dir_ / name;
        fs::create_directory(folder);
        // The mode is set by chmod because the mode of a newly created folder passes through the
        // umask: with 022, a wanted 0777 would come out as 0755, and another user could not write
        // there. An existing folder is no error, it just gets the new mode.
        chmod(folder.c_str(), mode);
        return folder;
    }

    // Runs the program to its end with "export" put before args. Without a directory in the
    // options it runs in the scratch directory, so that relative output names land where the test
    // can clean up.
    ProgramRun Export(const std::vector<std::string>& args, RunOptions options = {}) {
        if (options.directory.empty()) options.directory = dir_.string();
        std::vector<std::string> all{"export"};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(TINTORAMA_PATH, all, options);
    }

    // A full file system of a few kilobytes: a small tmpfs when this
    // process may mount one, else none (the caller falls back).
    bool MountSmallDisk(const fs::path& folder) {
        // Mounting needs privileges, and failure is an ordinary answer here. With 4 KiB pages the
        // whole disk is one page, which even the five bytes of OLD_TEXT use up, leaving none for a
        // work file. The mode option is needed because the root of the new mount hides the
        // folder's own mode.
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4k,mode=0755") != 0) return false;
        // Recorded only after a successful mount, so the cleanup unmounts just what was mounted
        // here.
        mounts_.push_back(folder);
        return true;
    }

    // Must stay declared before dir_, since members are initialised in the order of declaration
    // and dir_ takes its path from this one.
    pq7test::ScratchDirectory scratch_;
    const fs::path dir_{scratch_.Path()};
    std::vector<fs::path> mounts_;
};

// One row: what is there before, the command, and what must follow.
struct Scene {
    fs::path folder;                 // listed afterwards
    std::vector<std::string> args;   // after "export"
    RunOptions options;
    fs::path watched;                // the file that was there (or is to be made)
    std::string title;               // the title line's name when watched gets the export
    std::vector<std::string> links;  // names in folder that must still be links
    fs::path untouched;              // another file that must keep OLD_TEXT
};

// What became of the watched file. Kept also covers a file that was missing and still is, as after
// a refused save into a read-only folder. Made demands that there was no file before.
enum class Outcome { Kept, Exported, Made };

// What a save must leave, checked after a run: the folder's names, links
// still links, another file untouched, and the watched file kept as it was,
// replaced by expected (its mode, owner and group kept) or made with it.
void ExpectLeft(const Scene& scene, const std::vector<std::string>& left, Outcome outcome, const FileState& before,
                const std::string& expected) {
    // The vectors are compared in order and as a whole, so the rows list their names sorted. A
    // work file left behind would appear as one name too many, which is how a failed save is held
    // to cleaning up after itself.
    EXPECT_EQ(NamesIn(scene.folder), left);
    for (const std::string& link : scene.links) EXPECT_TRUE(IsLink(scene.folder / link)) << link;
    if (!scene.untouched.empty()) {
        EXPECT_EQ(ReadFile(scene.untouched), OLD_TEXT);
    }
    // When the output was given as a link, watched is the real file behind it, so the checks below
    // look at the file that was meant to receive the export and not at the link.
    const FileState after = StateOf(scene.watched);
    switch (outcome) {
    case Outcome::Kept:
        EXPECT_EQ(after.exists, before.exists);
        EXPECT_EQ(after.bytes, before.bytes);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.owner, before.owner);
        break;
    case Outcome::Exported:
        // Compared inside EXPECT_TRUE so that a mismatch prints the one-line message and not both
        // files in full.
        EXPECT_TRUE(after.bytes == expected) << "the file does not hold what was saved";
        // A new file put in the place of the old one starts with a mode, owner and group of its
        // own. These three checks hold only if the program carries the old ones over, or writes
        // into the old file.
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.group, before.group);
        break;
    case Outcome::Made:
        EXPECT_FALSE(before.exists);
        EXPECT_TRUE(after.bytes == expected) << "the file does not hold what was saved";
        // A new file has nothing to inherit, so its mode must be what the umask leaves of 0666.
        // The program runs with the test's own umask unless RunOptions changes it.
        EXPECT_EQ(after.mode, NewFileMode());
        break;
    }
}

// One case of the table. setUp and message are functions because the scratch paths are not known
// until the row runs: setUp builds the files and the command, and message then forms the expected
// text from the finished scene.
struct Row {
    const char* what;
    // Permission rows need this when the tests run as root, since root passes the kernel's
    // permission checks and would meet no fault. Such rows are skipped where the privileges cannot
    // be dropped.
    bool asNobody;
    std::function<Scene(SaveFaults&, const fs::path&)> setUp;
    int status;
    std::function<std::string(const Scene&)> message;  // part of what the run says
    std::vector<std::string> left;                     // the folder's names afterwards
    Outcome outcome;
};

std::string Text(const std::string& text) { return text; }

// Opens the fixture's helpers to the row builders. Those are lambdas inside a test body, which
// belongs to a class derived from this one. C++ refuses protected access from there through a
// plain SaveFaultMatrix reference, so the using declarations make the helpers public.
class SaveFaultMatrix : public SaveFaults {
public:
    using SaveFaults::Folder;
    using SaveFaults::MountSmallDisk;
    fs::path Dir() const { return dir_; }
    std::string diskKind;  // which full disk the full-disk row used
};

// Runs the table row by row in one test: build the scene, note the watched file's state, run the
// export, check status, message and leftovers, then clear the folder. A failed expectation does
// not stop the later rows.
TEST_F(SaveFaultMatrix, EachFaultEndsAsTheUserWasToldAndLeavesTheFolderAsSaid) {
    std::string nobodyReason;
    const bool canDropPrivileges = CanRunAsNobody(&nobodyReason);
    const std::string square = Example("square.json");
    // Writes the file that is there before the run and returns its path, so that a builder can
    // store it as watched in one step.
    auto existing = [](const fs::path& folder, const std::string& name, mode_t mode) {
        WriteFile(folder / name, OLD_TEXT, mode);
        return folder / name;
    };
    // Builds the plainest scene, x.eps of the given mode in a folder "f", replaced without a
    // question. The inner lambda copies what it uses, because it runs long after this call has
    // returned and the mode parameter is gone.
    auto plain = [&](mode_t mode) {
        return [=](SaveFaults& t, const fs::path&) {
            // The cast holds because the loop below passes the running test itself, whose class
            // derives from SaveFaultMatrix.
            auto& m = static_cast<SaveFaultMatrix&>(t);
            Scene s;
            s.folder = m.Folder("f");
            s.watched = existing(s.folder, "x.eps", mode);
            s.args = {square, "--output", s.watched.string(), "--yes"};
            s.title = "x.eps";
            return s;
        };
    };
    // Builds a scene around an existing SQUARE.EPS and spells the output name in an odd way.
    // Without yes, a spelling that leads to that file must end in the question, answered here by
    // status 3 and the file kept. This shows that the existence check and the save agree on which
    // file is meant.
    auto named = [&](const std::string& output, bool yes) {
        return [=](SaveFaults& t, const fs::path&) {
            auto& m = static_cast<SaveFaultMatrix&>(t);
            Scene s;
            s.folder = m.Folder("f");
            s.watched = existing(s.folder, "SQUARE.EPS", 0644);
            // A spelling that starts with a slash is glued to the folder as text: "/.//SQUARE.EPS"
            // becomes ".../f/.//SQUARE.EPS". The path operator would drop the folder before an
            // absolute name. Other spellings stay relative and are resolved from the working
            // directory, which is set to the same folder.
            s.args = {square, "--output", output.empty() ? "" : (output[0] == '/' ? s.folder.string() + output : output)};
            if (yes) s.args.push_back("--yes");
            s.options.directory = s.folder.string();
            s.title = "SQUARE.EPS";
            return s;
        };
    };
    // Builds a scene where the output name comes from the document, through --batch, and the
    // document's name tries to point at a place. The name goes into the JSON text unescaped, so
    // callers double their backslashes: the text Z:\\tmp is read as Z:\tmp, with the colon at
    // position 2.
    auto documentNamed = [&](const std::string& name) {
        return [=](SaveFaults& t, const fs::path& dir) {
            auto& m = static_cast<SaveFaultMatrix&>(t);
            Scene s;
            s.folder = m.Folder("f");
            s.watched = existing(s.folder, "victim.eps", 0644);
            // The document lies beside the folder, not in it, so that the listing after the run
            // shows just victim.eps.
            const fs::path document = dir / "named.json";
            WriteFile(document, R"({"name": ")" + name + R"(", "rows": 100, "columns": 100, "resolution": 72, "paths": []})", READABLE);
            s.args = {document.string(), "--batch", "--yes"};
            s.options.directory = s.folder.string();
            return s;
        };
    };
    const std::string cannot = "tintorama: failed: cannot write ";

    const Row rows[] = {
        {"full disk", false,
         [&](SaveFaults& t, const fs::path&) {
             // The mount has to come before the old file is written, since mounting over the
             // folder would hide a file already there. Where no mount is possible, a limit of 600
             // bytes makes the write fail in its place.
             auto& m = static_cast<SaveFaultMatrix&>(t);
             Scene s;
             s.folder = m.Folder("full");
             const bool mounted = m.MountSmallDisk(s.folder);
             m.diskKind = mounted ? "a 4 KiB tmpfs" : "a file size limit of 600 bytes (no tmpfs could be mounted)";
             if (!mounted) s.options.fileSizeLimit = 600;
             s.watched = existing(s.folder, "x.eps", 0640);
             s.args = {square, "--output", s.watched.string(), "--yes"};
             return s;
         },
         1,
         [&](const Scene& s) {
             // A full tmpfs and a file size limit fail with different system errors, so the text
             // depends on which was used. A negative limit means none was set. The expected text
             // stops after "~PQ7" because the rest of the work file's name is not fixed here.
             return cannot + s.watched.string() + ": " +
                    (s.options.fileSizeLimit < 0 ? "No space left on device" : "File too large") +
                    " (closing the work file " + s.folder.string() + "/~PQ7";
         },
         {"x.eps"}, Outcome::Kept},
        {"read-only folder, no file there", true,
         [&](SaveFaults& t, const fs::path&) {
             // There is no file before or after, so Kept compares two default states, and the
             // empty list of names shows that no work file was left either.
             auto& m = static_cast<SaveFaultMatrix&>(t);
             Scene s;
             s.folder = m.Folder("ro", 0555);
             s.watched = s.folder / "x.eps";
             s.args = {square, "--output", s.watched.string()};
             return s;
         },
         1,
         // The dialog refuses the name before anything is made.
         [&](const Scene& s) {
             // Repeats the change of a path into its DOS form, because the dialog quotes the name
             // that way: /tmp/ro/x.eps becomes Z:\tmp\ro\x.eps.
             std::string dos = "Z:" + s.watched.string();
             std::replace(dos.begin(), dos.end(), '/', '\\');
             return "the save dialog did not take " + s.watched.string() + ": " + dos +
                    " This folder cannot be written: Permission denied.";
         },
         {}, Outcome::Kept},
        {"read-only folder, writable file there: written in place", true,
         [&](SaveFaults& t, const fs::path&) {
             // The folder starts out writable so that x.eps can be placed in it, and is closed
             // afterwards. With mode 0555 no work file can be made beside the target, so the
             // export can succeed only by writing into the existing file, which mode 0666 lets
             // nobody do.
             auto& m = static_cast<SaveFaultMatrix&>(t);
             Scene s;
             s.folder = m.Folder("ro", 0755);
             s.watched = existing(s.folder, "x.eps", 0666);
             chmod(s.folder.c_str(), 0555);
             s.args = {square, "--output", s.watched.string(), "--yes"};
             s.title = "x.eps";
             return s;
         },
         0, [](const Scene& s) { return "exported to " + s.watched.string(); }, {"x.eps"}, Outcome::Exported},
        {"read-only file (444)", false, plain(0444), 1,
         [](const Scene& s) {
             // The message carries both forms of the name: the path as given on the command line,
             // then the dialog's DOS form before its reason.
             std::string dos = "Z:" + s.watched.string();
             std::replace(dos.begin(), dos.end(), '/', '\\');
             return "tintorama: failed: the save dialog did not take " + s.watched.string() + ": " + dos +
                    " This file is read-only: you may not write it.";
         },
         {"x.eps"}, Outcome::Kept},
        {"another owner's file the user may not write, in a folder the user may", true,
         [&](SaveFaults& t, const fs::path&) {
             // Replacing a file by a rename needs rights on the folder alone, and 0777 grants
             // them. The refusal expected here therefore has to come from a check of the file's
             // own mode, without which the stranger's file would be replaced.
             auto& m = static_cast<SaveFaultMatrix&>(t);
             Scene s;
             s.folder = m.Folder("shared", 0777);
             s.watched = existing(s.folder, "x.eps", 0644);
             s.args = {square, "--output", s.watched.string(), "--yes"};
             return s;
         },
         1, [](const Scene&) { return Text("This file is read-only: you may not write it."); }, {"x.eps"},
         Outcome::Kept},
        {"a directory", false,
         [&](SaveFaults& t, const fs::path&) {
             // No watched file is set, as the target is a folder. The state of an empty path is
             // "missing" before and after, so Kept passes, and the listing shows that "sub" is
             // still there.
             auto& m = static_cast<SaveFaultMatrix&>(t);
             Scene s;
             s.folder = m.Folder("f");
             fs::create_directory(s.folder / "sub");
             s.args = {square, "--output", (s.folder / "sub").string(), "--yes"};
             return s;
         },
         5, [](const Scene& s) { return (s.folder / "sub").string() + ": is a directory"; }, {"sub"},
         Outcome::Kept},
        {"a symbolic link: the file it points to gets the export", false,
         [&](SaveFaults& t, const fs::path&) {
             // The link's target is relative and so is looked up from the link's own folder. The
             // title is the name the user gave, link.eps, although the bytes end up in real.eps,
             // and real.eps must keep its mode 0640.
             auto& m = static_cast<SaveFaultMatrix&>(t);
             Scene s;
             s.folder = m.Folder("f");
             s.watched = existing(s.folder, "real.eps", 0640);
             fs::create_symlink("real.eps", s.folder / "link.eps");
             s.args = {square, "--output", (s.folder / "link.eps").string(), "--yes"};
             s.title = "link.eps";
             s.links = {"link.eps"};
             return s;
         },
         0, [](const Scene& s) { return "exported to " + (s.folder / "link.eps").string(); },
         {"link.eps", "real.eps"}, Outcome::Exported},
        {"a chain of two links, the second into another folder", false,
         [&](SaveFaults& t, const fs::path&) {
             // The way goes from a.eps to b.eps by a relative link and on to other/c.eps by an
             // absolute one. If the program followed one step and put its file there, b.eps would
             // stop being a link and the links check would fail.
             auto& m = static_cast<SaveFaultMatrix&>(t);
             Scene s;
             s.folder = m.Folder("f");
             const fs::path other = m.Folder("other");
             s.watched = existing(other, "c.eps", 0600);
             fs::create_symlink(other / "c.eps", s.folder / "b.eps");
             fs::create_symlink("b.eps", s.folder / "a.eps");
             s.args = {square, "--output", (s.folder / "a.eps").string(), "--yes"};
             s.title = "a.eps";
             s.links = {"a.eps", "b.eps"};
             return s;
         },
         0, [](const Scene&) { return Text("exported to "); }, {"a.eps", "b.eps"}, Outcome::Exported},
        {"a dangling link: the file it names is made, without a question", false,
         [&](SaveFaults& t, const fs::path&) {
             // The command has no --yes on purpose. Whether to ask depends on the file at the end
             // of the link, and made.eps does not exist yet, so a question would end the run with
             // status 3 and fail the row.
             auto& m = static_cast<SaveFaultMatrix&>(t);
             Scene s;
             s.folder = m.Folder("f");
             fs::create_symlink("made.eps", s.folder / "d.eps");
             s.watched = s.folder / "made.eps";
             s.args = {square, "--output", (s.folder / "d.eps").string()};
             s.title = "d.eps";
             s.links = {"d.eps"};
             return s;
         },
         0, [](const Scene&) { return Text("exported to "); }, {"d.eps", "made.eps"}, Outcome::Made},
        {"a file with a second hard link: that link keeps the old contents", false,
         [&](SaveFaults& t, const fs::path& dir) {
             // Both names start out as the same file. Writing into it would change y.eps as well,
             // so y.eps keeping OLD_TEXT shows that x.eps was given a new file. The row for a
             // read-only folder expects the opposite way of saving.
             Scene s = plain(0644)(t, dir);
             fs::create_hard_link(s.watched, s.folder / "y.eps");
             s.untouched = s.folder / "y.eps";
             return s;
         },
         0, [](const Scene&) { return Text("exported to "); }, {"x.eps", "y.eps"}, Outcome::Exported},
        {"mode 600 kept", false, plain(0600), 0, [](const Scene&) { return Text("exported to "); },
         {"x.eps"}, Outcome::Exported},
        {"mode 640, nobody:nogroup, kept with its owner", false,
         [&](SaveFaults& t, const fs::path& dir) {
             Scene s = plain(0640)(t, dir);
             // Changing the owner must happen in setUp, since the state to be kept is read right
             // after it. If chown fails, the test is marked as failed, and the row goes on.
             if (chown(s.watched.c_str(), NobodyUid(), NogroupGid()) != 0) ADD_FAILURE() << "chown";
             return s;
         },
         0, [](const Scene&) { return Text("exported to "); }, {"x.eps"}, Outcome::Exported},
        {"a trailing blank: asked about the file it names", false, named("/SQUARE.EPS ", false), 3,
         [](const Scene& s) { return "cancelled: " + s.watched.string() + " exists; use --yes to replace it"; },
         {"SQUARE.EPS"}, Outcome::Kept},
        {"a trailing blank with --yes: that file replaced", false, named("/SQUARE.EPS ", true), 0,
         [](const Scene& s) { return "exported to " + s.watched.string(); }, {"SQUARE.EPS"}, Outcome::Exported},
        {"\"..\" after a missing folder: asked about the file it names", false, named("/nosuch/../SQUARE.EPS", false),
         3, [](const Scene& s) { return "cancelled: " + (s.folder / "nosuch/../SQUARE.EPS").string() + " exists"; },
         {"SQUARE.EPS"},
         Outcome::Kept},
        {"\".\" and doubled separators: asked", false, named("/.//SQUARE.EPS", false), 3,
         [](const Scene&) { return Text("exists; use --yes to replace it"); }, {"SQUARE.EPS"}, Outcome::Kept},
        {"blanks around the name are tidied on both sides: asked", false, named(" SQUARE.EPS ", false), 3,
         [](const Scene&) { return Text("tintorama: cancelled: SQUARE.EPS exists; use --yes to replace it\n"); },
         {"SQUARE.EPS"}, Outcome::Kept},
        {"a tab is refused", false, named("SQUARE.EPS\t", true), 5,
         [](const Scene&) { return Text("a file name with a control character"); }, {"SQUARE.EPS"}, Outcome::Kept},
        {"a backslash is refused", false, named("sub\\SQUARE.EPS", true), 5,
         [](const Scene&) { return Text("a file name with a backslash"); }, {"SQUARE.EPS"}, Outcome::Kept},
        {"a wildcard is refused", false, named("a*b.eps", true), 5,
         [](const Scene&) { return Text("a*b.eps: a file name with a wildcard"); }, {"SQUARE.EPS"}, Outcome::Kept},
        {"a document named with a drive and directory", false, documentNamed("Z:\\\\tmp\\\\victim.PSD"), 5,
         [](const Scene&) { return Text("named.json: name: holds \":\" at position 2"); }, {"victim.eps"},
         Outcome::Kept},
        {"a document named with a directory", false, documentNamed(" \\\\f\\\\victim"), 5,
         [](const Scene&) { return Text("named.json: name: holds \"\\\" at position 2"); }, {"victim.eps"},
         Outcome::Kept},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A skipped row prints its reason and does not fail the test. The check comes before
        // setUp, so there is nothing to clear.
        if (row.asNobody && !canDropPrivileges) {
            std::cout << "[ SKIPPED ROW ] " << row.what << ": " << nobodyReason << "\n";
            continue;
        }
        Scene scene = row.setUp(*this, Dir());
        scene.options.asNobody = row.asNobody;
        // Taken after setUp and before the run, so that it holds the mode and owner the row gave
        // the file. Taken later it would describe the program's own result.
        const FileState before = StateOf(scene.watched);
        const ProgramRun run = Export(scene.args, scene.options);
        // Success is told on standard output and failure on standard error. The rows search both
        // together and do not say which one is meant.
        const std::string said = run.out + run.err;
        EXPECT_EQ(run.status, row.status) << said;
        EXPECT_TRUE(Contains(said, row.message(scene))) << row.message(scene) << "\nnot in:\n" << said;
        // The expected bytes are built for each row, but count only where the outcome is Exported
        // or Made. Rows that keep the file can therefore leave the title empty.
        ExpectLeft(scene, row.left, row.outcome, before, Square(scene.title));
        // The next row starts from nothing.
        ClearRow();
    }
    // Which kind of full disk was met depends on the machine, so it is put into the test report as
    // well as on the console.
    RecordProperty("full_disk", diskKind);
    std::cout << "[ FULL DISK   ] " << diskKind << "\n";
}

// import --output saves as export does, through the same platform calls:
// the same faults and odd targets, each with its status, message, what is
// left in the folder and what became of the file that was there.
TEST_F(SaveFaultMatrix, ImportSavesItsDocumentAsExportSavesItsFile) {
    // The same walk through a table as for export, with one difference in the commands: none of
    // these rows passes --yes, because import replaces an existing file without a question.
    std::string nobodyReason;
    const bool canDropPrivileges = CanRunAsNobody(&nobodyReason);
    const std::string drawing = Example("drawing.svg");
    // Without --output, import prints the document. Those bytes are what each successful row must
    // find in its file, so the document may not depend on the name it is saved under, unlike an
    // export with its title line.
    const ProgramRun reference = RunProgram(TINTORAMA_PATH, {"import", drawing});
    ASSERT_EQ(reference.status, 0) << reference.err;
    const std::string document = reference.out;

    auto existing = [](const fs::path& folder, const std::string& name, mode_t mode) {
        WriteFile(folder / name, OLD_TEXT, mode);
        return folder / name;
    };
    // x.json of the given mode in a folder of the given mode, as --output.
    auto plain = [&](mode_t mode, mode_t folderMode = 0755) {
        return [=](SaveFaultMatrix& m) {
            Scene s;
            s.folder = m.Folder("f");
            s.watched = existing(s.folder, "x.json", mode);
            // The folder's mode is set after the file is in place, since a folder of mode 0555
            // would not let an ordinary user create x.json.
            chmod(s.folder.c_str(), folderMode);
            s.args = {drawing, "--output", s.watched.string()};
            return s;
        };
    };
    // Builds link scenes from pairs of link name and target. With made set, real.json is not
    // written, so the last link dangles and the save has to create the file. The links and the
    // name are copied into the returned lambda, as the arguments of this call no longer exist when
    // the row runs.
    auto linked = [&](const std::vector<std::pair<std::string, std::string>>& links, const std::string& named,
                      bool made) {
        return [=](SaveFaultMatrix& m) {
            Scene s;
            s.folder = m.Folder("f");
            s.watched = s.folder / "real.json";
            if (!made) existing(s.folder, "real.json", 0640);
            for (const auto& [link, to] : links) {
                // A link can be created before its target exists, so the pairs may come in any
                // order and the dangling case needs no other code.
                fs::create_symlink(to, s.folder / link);
                s.links.push_back(link);
            }
            s.args = {drawing, "--output", (s.folder / named).string()};
            return s;
        };
    };
    const std::string cannot = "tintorama: failed: cannot write ";
    // Takes the output path from position 2 of the arguments, so an import row that uses it must
    // keep the order drawing, "--output", path. The count 4 belongs to drawing.svg and changes
    // with it.
    auto imported = [](const Scene& s) { return "imported 4 paths into " + s.args[2] + "\n"; };
    struct ImportRow {
        const char* what;
        bool asNobody;
        std::function<Scene(SaveFaultMatrix&)> setUp;
        int status;
        std::function<std::string(const Scene&)> message;
        std::vector<std::string> left;
        Outcome outcome;
    };
    const ImportRow rows[] = {
        {"full disk", false,
         [&](SaveFaultMatrix& m) {
             Scene s;
             s.folder = m.Folder("full");
             // When the mount works the limit stays unset, and the message below expects the error
             // of a full disk. The order matters as in the export table: mount first, then write
             // the old file.
             if (!m.MountSmallDisk(s.folder)) s.options.fileSizeLimit = 600;
             s.watched = existing(s.folder, "x.json", 0640);
             s.args = {drawing, "--output", s.watched.string()};
             return s;
         },
         1,
         [&](const Scene& s) {
             return cannot + s.watched.string() + ": " +
                    (s.options.fileSizeLimit < 0 ? "No space left on device" : "File too large") +
                    " (closing the work file " + s.folder.string() + "/~PQ7";
         },
         {"x.json"}, Outcome::Kept},
        {"a file size limit, as a shell's ulimit -f sets it", false,
         [&](SaveFaultMatrix& m) {
             // Sets the limit whether or not a disk can be mounted, so that this error is also
             // tested on machines where the row above uses the tmpfs.
             Scene s = plain(0640)(m);
             s.options.fileSizeLimit = 600;
             return s;
         },
         1,
         [&](const Scene& s) {
             return cannot + s.watched.string() + ": File too large (closing the work file " + s.folder.string() +
                    "/~PQ7";
         },
         {"x.json"}, Outcome::Kept},
        {"read-only folder, no file there", true,
         [&](SaveFaultMatrix& m) {
             Scene s;
             s.folder = m.Folder("ro", 0555);
             s.watched = s.folder / "x.json";
             s.args = {drawing, "--output", s.watched.string()};
             return s;
         },
         1,
         [&](const Scene& s) {
             // Export is stopped by the save dialog in this situation. Import goes as far as
             // trying to create the work file, so the system's own error appears with the step
             // that failed.
             return cannot + s.watched.string() + ": Permission denied (creating the work file " + s.folder.string() +
                    "/~PQ7";
         },
         {}, Outcome::Kept},
        {"read-only folder, writable file there: written in place", true, plain(0666, 0555), 0, imported,
         {"x.json"}, Outcome::Exported},
        {"read-only file (444)", false, plain(0444), 1,
         [&](const Scene& s) {
             // The closing newline is part of the expected text, so nothing may follow the reason
             // on that line.
             return cannot + s.watched.string() + ": Permission denied: the file is read-only: you may not write it\n";
         },
         {"x.json"}, Outcome::Kept},
        {"another owner's file the user may not write, in a folder the user may", true, plain(0644, 0777), 1,
         [](const Scene&) { return Text("the file is read-only: you may not write it"); }, {"x.json"},
         Outcome::Kept},
        {"a directory", false,
         [&](SaveFaultMatrix& m) {
             Scene s;
             s.folder = m.Folder("f");
             fs::create_directory(s.folder / "sub");
             s.args = {drawing, "--output", (s.folder / "sub").string()};
             return s;
         },
         5, [](const Scene& s) { return (s.folder / "sub").string() + ": is a directory"; }, {"sub"},
         Outcome::Kept},
        {"a symbolic link: the file it points to gets the document", false,
         linked({{"link.json", "real.json"}}, "link.json", false), 0, imported, {"link.json", "real.json"},
         Outcome::Exported},
        {"a chain of two links", false, linked({{"b.json", "real.json"}, {"a.json", "b.json"}}, "a.json", false), 0,
         imported, {"a.json", "b.json", "real.json"}, Outcome::Exported},
        {"a dangling link: the file it names is made", false, linked({{"d.json", "real.json"}}, "d.json", true), 0,
         imported, {"d.json", "real.json"}, Outcome::Made},
        {"a file with a second hard link: that link keeps the old contents", false,
         [&](SaveFaultMatrix& m) {
             Scene s = plain(0644)(m);
             fs::create_hard_link(s.watched, s.folder / "y.json");
             s.untouched = s.folder / "y.json";
             return s;
         },
         0, imported, {"x.json", "y.json"}, Outcome::Exported},
        {"mode 600 kept", false, plain(0600), 0, imported, {"x.json"}, Outcome::Exported},
        {"mode 640, nobody:nogroup, kept with its owner", false,
         [&](SaveFaultMatrix& m) {
             Scene s = plain(0640)(m);
             if (chown(s.watched.c_str(), NobodyUid(), NogroupGid()) != 0) ADD_FAILURE() << "chown";
             return s;
         },
         0, imported, {"x.json"}, Outcome::Exported},
    };
    for (const ImportRow& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.asNobody && !canDropPrivileges) {
            std::cout << "[ SKIPPED ROW ] " << row.what << ": " << nobodyReason << "\n";
            continue;
        }
        Scene scene = row.setUp(*this);
        scene.options.asNobody = row.asNobody;
        // These runs do not go through Export, which would fill in the directory, so the same
        // default is set here.
        if (scene.options.directory.empty()) scene.options.directory = dir_.string();
        const FileState before = StateOf(scene.watched);
        std::vector<std::string> args{"import"};
        args.insert(args.end(), scene.args.begin(), scene.args.end());
        // Unlike the export table, which joins the two streams, this one then looks for the
        // message on the stream where it belongs, chosen by the expected status.
        const ProgramRun run = RunProgram(TINTORAMA_PATH, args, scene.options);
        EXPECT_EQ(run.status, row.status) << run.err;
        // The result on standard output, every failure on standard error.
        EXPECT_TRUE(Contains(row.status == 0 ? run.out : run.err, row.message(scene)))
            << row.message(scene) << "\nnot in:\n" << run.out << run.err;
        ExpectLeft(scene, row.left, row.outcome, before, document);
        ClearRow();
    }
}

// A device or a pipe is written as it is: no work file is made beside it,
// nothing is renamed over it, and a pipe stays a pipe.
TEST_F(SaveFaults, DevicesAndPipesAreWrittenDirectly) {
    // An empty name means that there is no device to write to, and the test goes on with the pipe
    // alone.
    const std::string device = pq7test::DiscardingDevice(Folder("d").string());
    if (!device.empty()) {
        const fs::path folder = fs::path(device).parent_path();
        const std::vector<std::string> before = NamesIn(folder);
        // The device already exists and no --yes is given, so success also shows that a device
        // raises no question about replacing it.
        const ProgramRun null = Export({Example("square.json"), "--output", device});
        EXPECT_EQ(null.status, 0) << null.err;
        EXPECT_EQ(null.out, "exported to " + device + "\n");
        EXPECT_EQ(NamesIn(folder), before);
        // A work file renamed over the device would have left a regular file under its name, and
        // the listing alone would not show that.
        EXPECT_TRUE(fs::is_character_file(device));
    }

    const fs::path pipe = Folder("p") / "pipe.eps";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    std::string received;
    // Opening a pipe for writing waits until someone opens it for reading, so the reader must run
    // beside the program. It reads until the program closes its end.
    std::thread reader([&] { received = ReadFile(pipe); });
    const ProgramRun piped = Export({Example("square.json"), "--output", pipe.string()});
    // The join comes before received is looked at, because the reader thread writes that string
    // until it ends.
    reader.join();
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(received, Square("pipe.eps"));
    struct stat info;
    ASSERT_EQ(lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(NamesIn(pipe.parent_path()), std::vector<std::string>{"pipe.eps"});
}

// Documents of their own, each a few paths, so that exports running side
// by side overlap in time.
std::vector<fs::path> WriteGeneratedDocuments(const fs::path& folder, int count, int paths) {
    // Seeds run from 1 to count, so the documents differ while each run of the test gets the same
    // ones. Number 0 is written to o0.json and named o0.psd, which --batch turns into o0.eps, so
    // the exports have separate targets.
    std::vector<fs::path> documents;
    for (int i = 0; i < count; ++i) {
        host::GenerateOptions options;
        options.paths = paths;
        options.seed = static_cast<std::uint64_t>(i + 1);
        host::DocumentDescription description = host::GenerateDocument(options);
        description.name = "o" + std::to_string(i) + ".psd";
        documents.push_back(folder / ("o" + std::to_string(i) + ".json"));
        WriteFile(documents.back(), host::WriteDocumentJson(description), READABLE);
    }
    return documents;
}

TEST_F(SaveFaults, ExportsSideBySideIntoOneFolderEachEndWithTheirOwnBytes) {
    constexpr int EXPORTS = 8;
    const std::vector<fs::path> documents = WriteGeneratedDocuments(Folder("docs"), EXPORTS, 2);
    const fs::path serial = Folder("serial");
    const fs::path together = Folder("together");
    // One export after another gives the bytes to compare with. The folder is new and the names
    // differ, so no question arises and --yes is not needed.
    for (const fs::path& document : documents) {
        RunOptions options;
        options.directory = serial.string();
        const ProgramRun run = Export({document.string(), "--batch"}, options);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    // A file of the user's named like a work file is no work file.
    WriteFile(together / "~PQ7WORK.TMP", OLD_TEXT, READABLE);
    // The first round creates the files, and the second and third replace them, which is why the
    // runs below pass --yes. Both ways of saving are thus tried with the programs running
    // together.
    for (int round = 0; round < 3; ++round) {
        std::vector<StartedProgram> started;
        for (const fs::path& document : documents) {
            RunOptions options;
            options.directory = together.string();
            // All programs are started before the first is waited for. Waiting inside this loop
            // would run them one after another.
            started.push_back(StartProgram(TINTORAMA_PATH, {"export", document.string(), "--batch", "--yes"}, options));
        }
        for (StartedProgram& program : started) {
            const ProgramRun run = WaitProgram(program);
            EXPECT_EQ(run.status, 0) << run.err;
        }
        for (int i = 0; i < EXPORTS; ++i) {
            const std::string name = "o" + std::to_string(i) + ".eps";
            EXPECT_EQ(ReadFile(together / name), ReadFile(serial / name)) << name << " in round " << round;
        }
        // The file named like a work file sorts behind the exports, because "~" comes after the
        // letters, so it can be appended at the end. Work files left by any of the programs would
        // break the comparison.
        std::vector<std::string> expected = NamesIn(serial);
        expected.push_back("~PQ7WORK.TMP");
        EXPECT_EQ(NamesIn(together), expected);
        EXPECT_EQ(ReadFile(together / "~PQ7WORK.TMP"), OLD_TEXT);
    }
}

// Exports side by side into one new file: the first to finish makes it;
// one that found no file to ask about does not replace the file that has
// appeared meanwhile (it fails saying so), one that was asked and told yes
// replaces it. Either way the file holds one export whole.
TEST_F(SaveFaults, ExportsSideBySideIntoOneFileLeaveOneWholeExport) {
    constexpr int EXPORTS = 8;
    const std::vector<fs::path> documents = WriteGeneratedDocuments(Folder("docs"), EXPORTS, 2);
    const fs::path serial = Folder("serial");
    const fs::path together = Folder("together");
    std::vector<std::string> wholes;
    for (const fs::path& document : documents) {
        RunOptions options;
        options.directory = serial.string();
        ASSERT_EQ(Export({document.string(), "--output", "same.eps", "--yes"}, options).status, 0);
        // Read before the next run, which replaces same.eps. The runs share one output name, so
        // the title line is the same and the collected texts can be matched against the contested
        // file.
        wholes.push_back(ReadFile(serial / "same.eps"));
    }
    std::vector<StartedProgram> started;
    for (const fs::path& document : documents) {
        RunOptions options;
        options.directory = together.string();
        started.push_back(StartProgram(TINTORAMA_PATH, {"export", document.string(), "--output", "same.eps", "--yes"}, options));
    }
    int exported = 0;
    for (StartedProgram& program : started) {
        const ProgramRun run = WaitProgram(program);
        if (run.status == 0) {
            ++exported;
            continue;
        }
        // The one failure allowed is finding the name taken when the work file is to be put in
        // place. The program had seen no file at the start, so it may not overwrite the one that
        // appeared since.
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_TRUE(Contains(run.err, "tintorama: failed: cannot write same.eps: File exists (putting the work file " +
                                          together.string() + "/~PQ7"))
            << run.err;
    }
    // How many succeed depends on timing, so just the lower bound is fixed: one program must have
    // been first.
    EXPECT_GE(exported, 1);
    EXPECT_EQ(NamesIn(together), std::vector<std::string>{"same.eps"});
    const std::string last = ReadFile(together / "same.eps");
    // Any of the eight may have been last. What is ruled out is a mixture or a cut-off file, which
    // would equal none of the serial results.
    EXPECT_NE(std::find(wholes.begin(), wholes.end(), last), wholes.end()) << "same.eps holds no one export whole";
}

// An interrupt in the middle of a large export: the test waits until the
// work file exists, holds the program there (SIGSTOP) so that the signal
// surely comes while it writes, then signals it and lets it go on.
// The scratch folder in $TMPDIR is made for --output - alone, and no road
// out leaves it: the test watches TMPDIR for what is made there, then
// interrupts exports to standard output at moments spread over their run.
TEST_F(SaveFaults, AScratchFolderIsMadeOnlyForStandardOutputAndNeverLeft) {
    const fs::path temporary = Folder("tmp");
    const fs::path out = Folder("out");
    RunOptions options;
    options.directory = out.string();
    options.environment = {"TMPDIR=" + temporary.string()};
    // The watch reports creations as they happen, so a folder that is made and removed within a
    // run is still seen, where a listing afterwards would be empty. Nonblocking reads let the
    // helper below return once the queue is empty, and close-on-exec keeps the descriptor out of
    // the started programs.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, temporary.c_str(), IN_CREATE), 0);
    // The names made in TMPDIR since the last call.
    auto made = [watch] {
        std::vector<std::string> names;
        // The buffer is read as inotify_event records, so it needs their alignment.
        alignas(inotify_event) char events[4096];
        for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0) names.push_back(event->name);
                // Records have different lengths: a fixed header followed by len bytes of name
                // with its padding. A name field of 32 bytes after a 16-byte header moves the
                // position on by 48.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    };
    // Commands that must not touch TMPDIR. They run in the same output folder one after another,
    // so the later exports meet existing files and carry --yes.
    const std::vector<std::vector<std::string>> withoutScratch = {
        {"export", Example("square.json"), "--output", "x.eps", "--yes"},
        {"export", Example("square.json"), "--batch", "--yes"},
        {"export", Example("square.json"), "--output-dir", out.string(), "--yes"},
        {"import", Example("drawing.svg"), "--output", "x.json"},
        {"import", Example("drawing.svg")},
    };
    for (const std::vector<std::string>& args : withoutScratch) {
        SCOPED_TRACE(args[0] + " with " + std::to_string(args.size() - 2) + " options");
        EXPECT_EQ(RunProgram(TINTORAMA_PATH, args, options).status, 0);
        // Reading also empties the queue, so each command answers for its own creations, and the
        // run to standard output below starts with none pending.
        EXPECT_EQ(made(), std::vector<std::string>{});
    }
    const ProgramRun piped = RunProgram(TINTORAMA_PATH, {"export", Example("paths.json"), "--output", "-"}, options);
    EXPECT_EQ(piped.status, 0) << piped.err;
    const std::vector<std::string> scratch = made();
    // Exactly one creation is expected: the scratch folder. The work file inside it is not
    // reported, as the watch covers TMPDIR itself and not the folders below it.
    ASSERT_EQ(scratch.size(), 1u);
    EXPECT_EQ(scratch.front().rfind("tintorama-", 0), 0u) << scratch.front();
    EXPECT_TRUE(fs::is_empty(temporary));
    close(watch);
    // A write that fails there (a file size limit) is told as the failure
    // of the file for standard output, and leaves nothing either.
    RunOptions limited = options;
    limited.fileSizeLimit = 600;
    const ProgramRun failed = RunProgram(TINTORAMA_PATH, {"export", Example("paths.json"), "--output", "-"}, limited);
    EXPECT_EQ(failed.status, 1);
    // Nothing may reach standard output when the write fails, so the export has to be finished in
    // the scratch folder before its first byte is sent on.
    EXPECT_EQ(failed.out, "");
    EXPECT_TRUE(Contains(failed.err, "tintorama: failed: cannot write the file for standard output: File too large "
                                     "(closing the work file " + temporary.string() + "/tintorama-"))
        << failed.err;
    EXPECT_TRUE(fs::is_empty(temporary));

    int interrupted = 0;
    for (int round = 0; round < 40; ++round) {
        StartedProgram program =
            StartProgram(TINTORAMA_PATH, {"export", Example("paths.json"), "--output", "-"}, options);
        // The pause grows from 0 to 39 * 150 = 5850 microseconds, so the signals fall before,
        // during and perhaps after the work, depending on the machine. A run that ends normally is
        // therefore accepted too.
        std::this_thread::sleep_for(std::chrono::microseconds(150 * round));
        const int signal = round % 3 == 0 ? SIGINT : (round % 3 == 1 ? SIGTERM : SIGHUP);
        kill(program.pid, signal);
        const ProgramRun run = WaitProgram(program);
        // A program that handles the signal ends with 128 plus its number, for example 130 for
        // SIGINT. The count is reported and not checked, since it varies with the machine's speed.
        if (run.status == 128 + signal) ++interrupted;
        // -1: ended by the signal itself, before the program had started
        // to take it.
        EXPECT_TRUE(run.status == 0 || run.status == 128 + signal || run.status == -1)
            << run.status << ": " << run.err;
        EXPECT_TRUE(fs::is_empty(temporary)) << "left in TMPDIR after a kill at " << 150 * round << " us";
        // Starts the next round with a fresh folder, so that one leftover is reported for the
        // round that caused it and not again for those that follow.
        fs::remove_all(temporary);
        fs::create_directory(temporary);
    }
    RecordProperty("interrupted", interrupted);
    std::cout << "[ INTERRUPTS  ] " << interrupted << " of 40 runs ended by the signal\n";
}

// Runs two commands with three signals each. A run has a folder of its own holding an old file of
// mode 0640, and that file must come through with its bytes and mode while the work file goes.
TEST_F(SaveFaults, AnInterruptRemovesTheWorkFileAndKeepsTheTarget) {
    const fs::path docs = Folder("docs");
    // Large enough that the export writes for a while (some 6 MB of
    // lines): the work file must be seen while it is there.
    host::GenerateOptions generate;
    generate.paths = 60;
    const fs::path document = docs / "big.json";
    WriteFile(document, host::WriteDocumentJson(host::GenerateDocument(generate)), READABLE);
    // A drawing whose document is some 9 MB, for the same with import.
    std::string drawing = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>";
    // The coordinates repeat with periods 900 and 700, which keeps them inside the 1000 by 1000
    // drawing. The number of paths is what matters, since it makes the import long enough to be
    // caught while it writes.
    for (int i = 0; i < 30000; ++i) {
        drawing += "<path d='M" + std::to_string(i % 900) + " " + std::to_string(i % 700) +
                   " c 1.5 2.5 3.25 4.125 5 6 s 7 8 9 10 z'/>";
    }
    WriteFile(docs / "big.svg", drawing + "</svg>", READABLE);
    struct Command {
        std::vector<std::string> args;
        std::string target;
    };
    const Command commands[] = {
        {{"export", document.string(), "--output", "big.eps", "--yes"}, "big.eps"},
        {{"import", (docs / "big.svg").string(), "--output", "big.json"}, "big.json"},
    };
    for (const Command& command : commands) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(command.args.front() + ", " + strsignal(signal));
            // The folder's name joins command and signal number, such as export2 for SIGINT, so no
            // run sees the files of another.
            const fs::path folder = Folder(command.args.front() + std::to_string(signal));
            WriteFile(folder / command.target, OLD_TEXT, 0640);
            RunOptions options;
            options.directory = folder.string();
            StartedProgram program = StartProgram(TINTORAMA_PATH, command.args, options);
            bool seen = false;
            // A limit on the wait: a program that never makes a work file fails the assertion
            // below and does not hang the test.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!seen && std::chrono::steady_clock::now() < until) {
                for (const std::string& name : NamesIn(folder)) seen = seen || name.rfind("~PQ7", 0) == 0;
                if (seen) {
                    // SIGSTOP cannot be caught or ignored, so the program halts wherever it is,
                    // without running any cleanup of its own.
                    kill(program.pid, SIGSTOP);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            ASSERT_TRUE(seen) << "no work file appeared";
            // Held in the middle: the work file is there beside the old file.
            EXPECT_EQ(NamesIn(folder).size(), 2u);
            EXPECT_EQ(ReadFile(folder / command.target), OLD_TEXT);
            // The order matters. A signal sent to a stopped process stays pending and is delivered
            // once it continues. If SIGCONT came first, the program could finish its save before
            // the signal arrived.
            kill(program.pid, signal);
            kill(program.pid, SIGCONT);
            const ProgramRun run = WaitProgram(program);
            EXPECT_EQ(run.status, 128 + signal) << run.err;
            EXPECT_TRUE(Contains(run.err, "tintorama: interrupted\n")) << run.err;
            // The success line goes to standard output, so an empty stream shows that the program
            // did not report a save it had given up.
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(NamesIn(folder), std::vector<std::string>{command.target});
            const FileState after = StateOf(folder / command.target);
            EXPECT_EQ(after.bytes, OLD_TEXT);
            EXPECT_EQ(after.mode, 0640u);
        }
    }
}

}  // namespace
