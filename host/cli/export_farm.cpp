// Runs one tintorama process per document, up to --jobs at once, and
// gathers what each prints.
#include "host/cli/export_farm.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/cli/escape_watch.h"
#include "host/cli/exit_status.h"
#include "host/cli/output_clash.h"
#include "host/cli/progress_meter.h"
#include "host/document/document_name.h"
#include "host/program_file.h"

// Passed to posix_spawn so that each export runs with this process's environment.
extern char** environ;

namespace tintorama {

namespace {

// The longest one poll waits while the exports print nothing, so that Escape is still looked for
// about ten times a second.
constexpr int POLL_INTERVAL_MS = 100;

// A running export. Drain sets each descriptor to -1 at its end, and the process is waited for
// only once both are -1.
struct Child {
    std::size_t document = 0;  // its place in the run's list
    pid_t pid = -1;
    int outFd = -1;  // the child's standard output
    int errFd = -1;  // and its standard error
    std::string out;
    std::string err;
};

// Starts the program on args with its standard output and error in pipes
// and its standard input from /dev/null. False, with the reason, when it
// cannot start.
bool Start(const std::string& program, const std::vector<std::string>& args, Child* child, std::string* error) {
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps the pipes' own descriptors out of the child; the copies made on its
    // standard output and error do not carry the flag and stay open.
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        *error = std::strerror(errno);
        return false;
    }
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        *error = std::strerror(errno);
        close(outPipe[0]);
        close(outPipe[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    std::vector<std::string> storage;
    storage.push_back(program);
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into storage, which must be complete by now: adding a string later could
    // move the others and leave argv dangling.
    for (std::string& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int failure = posix_spawn(&child->pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write ends, or read would never report the end of the output
    // and the export would never count as finished.
    close(outPipe[1]);
    close(errPipe[1]);
    // posix_spawn returns the error number, so the reason comes from failure and not from errno.
    if (failure != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        *error = std::strerror(failure);
        return false;
    }
    child->outFd = outPipe[0];
    child->errFd = errPipe[0];
    return true;
}

// Reads what is there; closes the descriptor at its end.
void Drain(int* fd, std::string* into) {
    char piece[4096];
    // One read for each descriptor poll reports ready, so it does not block; output beyond 4096
    // bytes is left for the next pass. An interrupted read leaves the descriptor open to be tried
    // again.
    const ssize_t n = read(*fd, piece, sizeof piece);
    if (n > 0) {
        into->append(piece, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
        close(*fd);
        *fd = -1;
    }
}

// Turns the end of a process into a status: its own exit code, or STATUS_FAILED when a signal
// ended it or it could not be waited for.
int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return STATUS_FAILED;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return STATUS_FAILED;
}

}  // namespace

int WorstStatus(const std::vector<int>& statuses) {
    int worst = STATUS_OK;
    // The numbers themselves set the rank: statuses 0, 3 and 1 give 3, so a cancelled export
    // outranks a failed one. An empty list gives STATUS_OK.
    for (int status : statuses) worst = std::max(worst, status);
    return worst;
}

std::vector<std::string> ChildArguments(const CommandLine& line, const std::string& document) {
    // A batch line turns off the Escape watch in ExportOneDocument, which leaves the terminal's
    // keys to the process running the farm.
    std::vector<std::string> args = {"export", "--batch"};
    if (line.outputDir) args.insert(args.end(), {"--output-dir", *line.outputDir});
    if (line.yes) args.push_back("--yes");
    if (line.verbose) args.push_back("--verbose");
    if (line.quiet) args.push_back("--quiet");
    if (line.log) args.push_back("--log");
    if (line.strokes) args.insert(args.end(), {"--strokes", *line.strokes});
    if (line.resolution) args.insert(args.end(), {"--resolution", *line.resolution});
    if (!line.plugins.empty()) args.insert(args.end(), {"--plugins", line.plugins});
    if (!line.module.empty()) args.insert(args.end(), {"--module", line.module});
    // The "--" ends the options, so a document whose name starts with a dash is still taken as a
    // document.
    args.insert(args.end(), {"--", document});
    return args;
}

namespace {

// False, having told each pair, when two documents would be saved to one
// file. A document whose name cannot be read is left to its export, which
// refuses it before it writes anything.
bool CheckNoClash(const CommandLine& line, std::ostream& err) {
    std::vector<PlannedSave> plans;
    for (const std::string& document : line.documents) {
        const std::optional<std::string> name = DocumentNameOf(document);
        std::string ignored;
        if (!name || !host::CheckDocumentName(*name, "name", &ignored)) continue;
        plans.push_back(PlannedSave{document, PlannedFile(*name, line.outputDir)});
    }
    const std::vector<OutputClash> clashes = FindOutputClashes(plans);
    for (const OutputClash& clash : clashes) err << "tintorama: " << clash.message << "\n";
    return clashes.empty();
}

}  // namespace

// Checks for clashes before starting anything, then repeats one pass until no document is left:
// look for Escape, fill the free places, print what is due, poll the pipes, and collect the
// exports that have ended. Everything runs in one thread, so told, running and statuses need no
// lock.
int RunExportFarm(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (!CheckNoClash(line, err)) return STATUS_BAD_INPUT;
    const std::string program = host::ProgramFile();
    if (program.empty()) {
        err << "tintorama: cannot find the program itself to run the exports\n";
        return STATUS_FAILED;
    }
    ProgressMeter meter(ProgressMeter::ModeFor(line.quiet, line.progress));
    EscapeWatch escape;
    const std::size_t total = line.documents.size();
    std::vector<int> statuses;
    // What each document's export printed, kept until every document
    // before it is told, so that the lines come in the documents' order
    // whatever order the exports end in.
    struct Told {
        bool done = false;
        std::string out;
        std::string err;
    };
    std::vector<Told> told(total);
    std::size_t nextToTell = 0;
    auto tellInOrder = [&] {
        bool cleared = false;
        // Stops at the first document not yet done: with documents 0 and 2 finished, only 0 is
        // printed, and 2 waits until 1 is done.
        for (; nextToTell < total && told[nextToTell].done; ++nextToTell) {
            if (!cleared) meter.Clear();
            cleared = true;
            out << told[nextToTell].out << std::flush;
            err << told[nextToTell].err << std::flush;
        }
    };
    std::vector<Child> running;
    std::size_t next = 0;
    bool stopping = false;
    meter.Begin("exporting", ProgressUnit::Documents);
    meter.Update(0, static_cast<std::int64_t>(total));
    while (next < total || !running.empty()) {
        // Escape: the exports running finish, no more are started.
        if (!line.batch && !stopping && escape.Pressed()) stopping = true;
        while (!stopping && next < total && running.size() < static_cast<std::size_t>(line.jobs)) {
            Child child;
            child.document = next;
            std::string error;
            if (!Start(program, ChildArguments(line, line.documents[next]), &child, &error)) {
                // A document that could not be started is marked done with its reason, since an
                // unfinished place would hold back the output of all later documents.
                told[next] = Told{true, "", "tintorama: " + line.documents[next] + ": cannot start an export: " +
                                                error + "\n"};
                statuses.push_back(STATUS_FAILED);
            } else {
                running.push_back(std::move(child));
            }
            ++next;
        }
        if (stopping && next < total) {
            // Told after the exports that ran.
            for (std::size_t i = next; i < total; ++i) told[i].done = true;
            // With 5 documents and next at 3, places 3 and 4 are marked done and the last one says
            // that 2 were not exported. Setting next to total then lets the loop end once the
            // running exports do.
            told[total - 1].err = "tintorama: cancelled: " + std::to_string(total - next) + " document(s) not exported\n";
            statuses.push_back(STATUS_CANCELLED);
            next = total;
        }
        tellInOrder();
        if (running.empty()) continue;
        // Built afresh on each pass, because descriptors close and exports come and go between
        // polls.
        std::vector<pollfd> watched;
        for (const Child& child : running) {
            if (child.outFd >= 0) watched.push_back(pollfd{child.outFd, POLLIN, 0});
            if (child.errFd >= 0) watched.push_back(pollfd{child.errFd, POLLIN, 0});
        }
        if (!watched.empty() && poll(watched.data(), watched.size(), POLL_INTERVAL_MS) < 0 && errno != EINTR) break;
        for (const pollfd& ready : watched) {
            // A pipe whose writer has gone may report only POLLHUP; it must still be drained, as
            // that read finds the end and closes the descriptor.
            if ((ready.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            for (Child& child : running) {
                if (child.outFd == ready.fd) Drain(&child.outFd, &child.out);
                if (child.errFd == ready.fd) Drain(&child.errFd, &child.err);
            }
        }
        // Both pipes at their end mean the output is complete, so it can be moved out whole before
        // the entry is erased.
        for (auto child = running.begin(); child != running.end();) {
            if (child->outFd >= 0 || child->errFd >= 0) {
                ++child;
                continue;
            }
            // Statuses are added in the order exports end, not in document order; only their
            // highest value and their number are used.
            statuses.push_back(Wait(child->pid));
            told[child->document] = Told{true, std::move(child->out), std::move(child->err)};
            child = running.erase(child);
            tellInOrder();
            meter.Update(static_cast<std::int64_t>(statuses.size()), static_cast<std::int64_t>(total));
        }
    }
    tellInOrder();
    meter.End();
    return WorstStatus(statuses);
}

}  // namespace tintorama
