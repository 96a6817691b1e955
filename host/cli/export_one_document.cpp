// One document exported in this process: the document read and checked,
// the module loaded, then the prepare, start and finish selectors as a host
// runs them, with progress and Escape watched, and one line on how it
// ended.
#include "host/cli/export_one_document.h"

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "entry/host_records.h"
#include "host/cli/document_input.h"
#include "host/cli/escape_watch.h"
#include "host/cli/exit_status.h"
#include "host/cli/export_report.h"
#include "host/cli/host_session.h"
#include "host/cli/made_formats.h"
#include "host/cli/output_format.h"
#include "host/cli/output_name.h"
#include "host/cli/preview.h"
#include "host/cli/progress_meter.h"
#include "host/cli/scratch_folder.h"
#include "host/cli/user_choice.h"
#include "host/cli/watching_driver.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace tintorama {

namespace {

namespace fs = std::filesystem;

// The DOS name of directory, for the batch driver to put the proposed name
// in. False, with the reason, when it is no directory the module can name.
bool DirectoryForModule(const std::string& directory, std::string* dosName, std::string* error) {
    std::error_code failure;
    if (!fs::is_directory(directory, failure)) {
        *error = directory + ": no such directory";
        return false;
    }
    OutputName probe;
    // A name in the directory stands for the directory's own checks.
    if (!CheckOutputName((fs::path(directory) / "X.EPS").string(), &probe, error)) {
        *error = directory + ": the module cannot save in this directory";
        return false;
    }
    *dosName = probe.dosName.substr(0, probe.dosName.size() - 6);
    return true;
}

// The file of another format made from the exported file eps and saved
// as target (the --output name made absolute, or "-"), as the report of
// the export; a picture's files go in the export's scratch folder, and
// the document's plan of paths names and groups the paths.
ExportReport SaveMadeFormat(const CommandLine& line, OutputFormat format, const std::string& eps,
                            const std::string& target, const std::string& scratch,
                            const host::eps::PathPlan& plan) {
    FormatOptions options;
    options.scratch = scratch;
    options.plan = &plan;
    options.format = format;
    options.style.fill = line.fill;
    options.lineWidthGiven = line.lineWidth.has_value();
    if (line.lineWidth) options.style.lineWidth = *line.lineWidth;
    std::string error;
    switch (MakeFormatFile(eps, options, target, line.yes, &error)) {
    case SaveOutcome::Saved:
        if (*line.output == "-") return {STATUS_OK, "exported to standard output", false};
        return {STATUS_OK, "exported to " + *line.output, true};
    case SaveOutcome::Exists:
        return {STATUS_CANCELLED, "cancelled: " + *line.output + " exists; use --yes to replace it", false};
    case SaveOutcome::Failed:
    case SaveOutcome::Refused: break;  // the module's own file: refused only by a fault of ours
    }
    return {STATUS_FAILED, "failed: " + error, false};
}

}  // namespace

int ExportOneDocument(const CommandLine& line, const std::string& documentPath, std::ostream& out,
                      std::ostream& err) {
    const bool toStandardOutput = line.output == "-";
    // Another format than the module's EPS is made from the file the module
    // writes into the scratch directory, as for standard output.
    const OutputFormat format = line.format  ? *ParseOutputFormat(*line.format)
                                : line.output ? FormatOfName(*line.output, OutputFormat::Eps)
                                              : OutputFormat::Eps;
    const bool madeFormat = format != OutputFormat::Eps && line.output.has_value();
    const bool viaScratch = toStandardOutput || madeFormat;
    ProgressMeter meter(ProgressMeter::ModeFor(line.quiet, line.progress));
    const std::string shownName = DocumentShownName(documentPath);
    // Escape is watched from the start: pressed while the document is read
    // or checked, it stops the run before the module is loaded.
    EscapeWatch escape;
    const bool watchEscape = !line.batch;
    const auto escapePressed = [&] { return watchEscape && escape.Pressed(); };
    // A document typed or pasted at the terminal is the terminal's input:
    // the watch waits until it has been read.
    const bool documentFromTheTerminal = documentPath == "-" && isatty(STDIN_FILENO);
    const auto escapePressedWhileReading = [&] { return !documentFromTheTerminal && escapePressed(); };

    // The document is checked before anything is loaded or called.
    host::Document document;
    std::string error;
    DrawingChoices drawing;
    if (!DrawingChoicesOf(line, &drawing, &error)) {
        err << "tintorama: " << error << "\n";
        return STATUS_USAGE;
    }
    meter.Begin("reading " + shownName, ProgressUnit::Bytes);
    // A drawing's warnings are told once the progress line is gone.
    std::ostringstream warnings;
    const bool read = ReadDocumentInput(
        documentPath, drawing,
        [&](std::int64_t done, std::int64_t total) {
            escapePressedWhileReading();
            meter.Update(done, total);
        },
        [&] {
            escapePressedWhileReading();
            meter.Show("checking " + shownName + " ...");
        },
        &document, warnings, &error);
    meter.End();
    err << warnings.str();
    if (!read) {
        err << "tintorama: " << error << "\n";
        return STATUS_BAD_INPUT;
    }
    if (escapePressed()) {
        err << "tintorama: cancelled: stopped with Escape; nothing written\n";
        return STATUS_CANCELLED;
    }

    BatchOptions options;
    options.boxAnswer = line.yes ? IDOK : IDCANCEL;
    options.transcript = line.verbose;
    OutputName output;
    // The made file's name, absolute: the save dialog moves the current
    // directory.
    std::string madeTarget = "-";
    if (madeFormat && !toStandardOutput) {
        OutputName target;
        if (!CheckOutputName(*line.output, &target, &error)) {
            err << "tintorama: " << error << "\n";
            return STATUS_BAD_INPUT;
        }
        std::error_code failure;
        if (!line.yes && std::filesystem::exists(target.posixPath, failure)) {
            err << "tintorama: cancelled: " << *line.output << " exists; use --yes to replace it\n";
            return STATUS_CANCELLED;
        }
        madeTarget = target.posixPath;
    }
    // Only the file for standard output, or for another format, needs a
    // folder of its own.
    std::optional<ScratchFolder> scratch;
    if (viaScratch) {
        scratch.emplace();
        if (scratch->Path().empty() || !DirectoryForModule(scratch->Path(), &options.fileDirectory, &error)) {
            err << "tintorama: no scratch directory for the file to standard output\n";
            return STATUS_FAILED;
        }
    } else if (line.output) {
        if (!CheckOutputName(*line.output, &output, &error)) {
            err << "tintorama: " << error << "\n";
            return STATUS_BAD_INPUT;
        }
        options.typeFileName = true;
        options.fileName = output.dosName;
    } else if (line.outputDir) {
        if (!DirectoryForModule(*line.outputDir, &options.fileDirectory, &error)) {
            err << "tintorama: " << error << "\n";
            return STATUS_BAD_INPUT;
        }
    }

    host::Host host;
    if (int status = LoadChosenModule(line, &host, err); status != STATUS_OK) return status;
    // The document's paths, for the formats made from the file, which has
    // no names and no mark between paths.
    const host::eps::PathPlan plan = madeFormat ? host::eps::PlanOfDocument(document) : host::eps::PathPlan{};
    host.SetDocument(std::move(document));

    // At a terminal the person answers what the name given with --output
    // leaves open (whether to replace a file); --yes answers it, so a name
    // with --yes needs no one, nor does a directory given (--output-dir,
    // --output -, a scratch folder for another format).
    const bool answered = line.outputDir.has_value() || viaScratch || (line.output.has_value() && line.yes);
    ChosenUser user = ChooseUser(line.batch || answered, options);
    WatchingDriver watcher(user.driver.get(), user.batch);
    if (!user.batch && line.output && !viaScratch) watcher.TypeFileName(output.dosName);
    // A dialog or a box takes the terminal from the watch; the watch takes
    // it back at the next look for Escape.
    watcher.BeforeAsking([&escape] { escape.Stop(); });
    if (watchEscape) host.SetStopCheck(escapePressed);
    host.SetProgressWatch([&meter](std::int32_t done, std::int32_t total) { meter.Update(done, total); });
    SetUserDriver(&watcher);
    ClearEventLog();
    ClearPlatformLastError();
    ExportFacts facts;
    facts.batch = user.batch;
    meter.Begin("exporting " + shownName, ProgressUnit::Paths);
    facts.prepareResult = host.Call(SEL_PREPARE);
    if (facts.prepareResult == RESULT_OK) {
        facts.startResult = host.Call(SEL_START);
        facts.stoppedByUser = host.Stopped();
        facts.hostFaults = host.LastCallFaults();
        if (*facts.startResult == RESULT_OK) facts.finishResult = host.Call(SEL_FINISH);
    }
    meter.End();
    escape.Stop();
    SetUserDriver(nullptr);
    facts.boxes = watcher.Boxes();
    // The file is named as the user gave it, unless the dialog took
    // another name for it.
    facts.filePath = watcher.FileDialogName();
    if (!facts.filePath && line.output && !viaScratch) facts.filePath = output.posixPath;
    facts.fileName = facts.filePath;
    if (line.output && !viaScratch && facts.filePath == output.posixPath) facts.fileName = output.given;
    // The scratch folder is gone by the time the user reads the line.
    if (toStandardOutput) facts.fileName = "the file for standard output";
    facts.platformError = GetPlatformLastError();

    if (line.log) PrintEventLog(err);
    ExportReport report = ReportExport(facts);
    if (report.status == STATUS_OK && line.preview) {
        if (!RenderPreview(*facts.filePath, *line.preview, 0, &error, {}, true, nullptr,
                           scratch ? scratch->Path() : std::string())) {
            report = {STATUS_FAILED, "failed: the file was exported to " + *facts.fileName + ", but its preview: " +
                                         error, false};
        }
    }
    if (report.status == STATUS_OK && madeFormat) {
        report = SaveMadeFormat(line, format, *facts.filePath, madeTarget, scratch->Path(), plan);
    }
    if (report.status == STATUS_OK && toStandardOutput && !madeFormat) {
        if (!CopyFileToStandardOutput(*facts.filePath, &error)) {
            report.message = "failed: the file could not be written to " + error;
            report.status = STATUS_FAILED;
            report.isResult = false;
        } else {
            report.message = "exported to standard output";
            report.isResult = false;  // standard output holds the file alone
        }
    }
    if (report.status == STATUS_OK && line.quiet) return report.status;
    (report.isResult ? out : err) << (report.isResult ? "" : "tintorama: ") << report.message << "\n";
    return report.status;
}

}  // namespace tintorama
