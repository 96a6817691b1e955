// The start selector's handler: asks the host for its path services, sizes
// the document, asks for the file, writes the header, every path and the
// trailer, and settles the file.
#include "export/run_export.h"

#include "entry/host_records.h"
#include "entry/host_services.h"
#include "entry/messages.h"
#include "entry/module_globals.h"
#include "export/document_writer.h"
#include "export/geometry.h"
#include "export/path_writer.h"
#include "export/pstr.h"
#include "output/out_file.h"
#include "output/save_dialog.h"
#include "platform/farptr.h"

void RequireHostService(INT16 service) {
    // The host overwrites the asked-about number with its answer; the value
    // travels little-endian like every field of the host's records.
    BYTE query[4];
    PutLE32(query, static_cast<DWORD>(static_cast<LONG>(service)));
    CallHostService(SERVICE_QUERY, query, sizeof query);
    if (GetLE32(query) == 0) {
        ShowError(MSG_NEEDS_HOST_FEATURES);
        FinishExport(RESULT_STOPPED);
    }
}

void RunExport() {
    RequireHostService(SERVICE_PATH_COUNT);
    RequireHostService(SERVICE_GET_PATH);
    ComputeDocumentSize();
    AskOutputFile();
    if (PStrLength(moduleGlobals.outFile.fileName) == 0) {
        // Cancelled: no file touched, no message.
        moduleGlobals.result = RESULT_STOPPED;
        return;
    }
    CreateOutputFile();
    WriteHeader();
    WriteAllPaths();
    WriteTrailer();
    // The file is settled (closed, synced, in place) first: the host's
    // words are cleared only for an export that has completed.
    const INT16 code = SettleOutputFile(RESULT_OK);
    if (code == RESULT_OK) ClearHostWords();
    LeaveExport(code);
}
