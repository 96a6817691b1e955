// The output file of an export and the one road by which every export ends.
#pragma once

#include "platform/types.h"

INT16 DeleteOutputFile(LPCSTR name);
INT16 CreateEmptyFile(LPCSTR name);
INT16 OpenForWrite(LPCSTR name);
INT16 CloseOutputFile();
// Writes count bytes to the output file; 0, or RESULT_WRITE_ERROR.
INT16 WriteBytes(LONG count, const void* bytes);
void FinishIfError(INT16 code);
void CreateOutputFile();
// Ends the export with code; never returns.
[[noreturn]] void FinishExport(INT16 code);

// What FinishExport throws and the dispatcher catches.
struct ExportFinished {
    INT16 code;
};
