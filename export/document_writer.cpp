// The start selector's handler and the lines around the paths: header,
// title, bounding box and trailer of the EPS document.
#include "export/document_writer.h"

#include "entry/host_records.h"
#include "entry/host_services.h"
#include "entry/messages.h"
#include "entry/module_globals.h"
#include "export/geometry.h"
#include "export/line_emitter.h"
#include "export/number_format.h"
#include "export/path_writer.h"
#include "export/pstr.h"
#include "export/write_primitives.h"
#include "output/out_file.h"
#include "output/save_dialog.h"
#include "platform/farptr.h"
#include "resources/resource_ids.h"

namespace {

// "0 0 width height" with whole numbers, then the line end.
void WriteBoundsNumbers() {
    OutputLine line = StartLine();
    AppendFixed(&line, 0, 0);
    AppendBlank(&line);
    AppendFixed(&line, 0, 0);
    AppendBlank(&line);
    AppendFixed(&line, moduleGlobals.documentWidth, 0);
    AppendBlank(&line);
    AppendFixed(&line, moduleGlobals.documentHeight, 0);
    EndLine(line);
}

}  // namespace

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

void WriteHeader() {
    WriteList(LIST_FIRST_LINES);
    WriteTitle();
    WriteList(LIST_AFTER_TITLE);
    WriteBoundingBox();
    WriteList(LIST_AFTER_BOUNDS);
}

void WriteTitle() {
    WriteListItem(LIST_SINGLE_TEXTS, ITEM_TITLE_START);
    // The title is the name's last part: what follows its last drive colon
    // or backslash, written as it stands (nothing escaped).
    const BYTE* name = moduleGlobals.outFile.fileName;
    const int length = PStrLength(name);
    int start = 1;
    for (int position = 1; position <= length; ++position) {
        if (name[position] == ':' || name[position] == '\\') start = position + 1;
    }
    BYTE title[PSTR_BUFFER_SIZE];
    const int titleLength = length - start + 1;
    title[0] = static_cast<BYTE>(titleLength);
    for (int i = 0; i < titleLength; ++i) title[1 + i] = name[start + i];
    title[1 + titleLength] = 0;
    WritePStr(title);
    WriteListItem(LIST_SINGLE_TEXTS, ITEM_TITLE_END);
    WriteLineEnd();
}

void WriteBoundingBox() {
    WriteListItem(LIST_SINGLE_TEXTS, ITEM_BOUNDING_BOX);
    WriteBoundsNumbers();
    WriteListItem(LIST_SINGLE_TEXTS, ITEM_CROP_MARKS);
    WriteBoundsNumbers();
}

void WriteTrailer() { WriteList(LIST_TRAILER); }
