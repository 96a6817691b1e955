// tintorama export: the document checked and loaded, then the prepare,
// start and finish selectors as a host runs them, and one line on how it
// ended.
#include "entry/host_records.h"
#include "host/cli/commands.h"
#include "host/cli/drawing_input.h"
#include "host/cli/exit_status.h"
#include "host/cli/export_report.h"
#include "host/cli/host_session.h"
#include "host/cli/output_name.h"
#include "host/cli/user_choice.h"
#include "host/cli/watching_driver.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace tintorama {

int RunExportCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    // The document is checked before anything is loaded or called.
    host::Document document;
    std::string error;
    if (!ReadExportDocument(line.document, &document, err, &error)) {
        err << "tintorama: " << error << "\n";
        return STATUS_BAD_INPUT;
    }
    BatchOptions options;
    options.boxAnswer = line.yes ? IDOK : IDCANCEL;
    OutputName output;
    if (line.output) {
        if (!CheckOutputName(*line.output, &output, &error)) {
            err << "tintorama: " << error << "\n";
            return STATUS_BAD_INPUT;
        }
        options.typeFileName = true;
        options.fileName = output.dosName;
    }

    host::Host host;
    if (int status = LoadChosenModule(line, &host, err); status != STATUS_OK) return status;
    host.SetDocument(std::move(document));

    // At a terminal the person answers what the name given with --output
    // leaves open (whether to replace a file); --yes answers it in batch.
    ChosenUser user = ChooseUser(line.batch, options);
    WatchingDriver watcher(user.driver.get(), user.batch);
    if (!user.batch && line.output) watcher.TypeFileName(output.dosName);
    SetUserDriver(&watcher);
    ClearEventLog();
    ClearPlatformLastError();
    ExportFacts facts;
    facts.batch = user.batch;
    facts.prepareResult = host.Call(SEL_PREPARE);
    if (facts.prepareResult == RESULT_OK) {
        facts.startResult = host.Call(SEL_START);
        facts.hostFaults = host.LastCallFaults();
        if (*facts.startResult == RESULT_OK) facts.finishResult = host.Call(SEL_FINISH);
    }
    SetUserDriver(nullptr);
    facts.boxes = watcher.Boxes();
    // The file is named as the user gave it, unless the dialog took
    // another name for it.
    facts.filePath = watcher.FileDialogName();
    if (!facts.filePath && line.output) facts.filePath = output.posixPath;
    facts.fileName = facts.filePath;
    if (line.output && facts.filePath == output.posixPath) facts.fileName = *line.output;
    facts.platformError = GetPlatformLastError();

    if (line.log) PrintEventLog(err);
    ExportReport report = ReportExport(facts);
    (report.isResult ? out : err) << (report.isResult ? "" : "tintorama: ") << report.message << "\n";
    return report.status;
}

}  // namespace tintorama
