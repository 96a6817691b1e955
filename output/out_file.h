// The output file of an export and the one road by which every export ends.
//
// An export never writes the file the user named directly: it writes a work
// file beside it (same directory, name in moduleGlobals.outFile.workName)
// and, only when the export completes, puts the work file in the named
// file's place in one step. Every other ending removes the work file, so an
// existing file of the chosen name stays as it was. fileCreated says the work
// file exists, fileOpen that it is open for writing.
//
// A failed create, open, write or close ends the export with
// RESULT_WRITE_ERROR, so a file that holds less than the whole text is never
// left behind or reported as written.
#pragma once

#include "platform/types.h"

// The fixed names of the work file; the second serves when the named file
// itself is called like the first.
constexpr char WORK_FILE_NAME[] = "~PQ7WORK.TMP";
constexpr char WORK_FILE_NAME_ALTERNATE[] = "~PQ7WRK2.TMP";

// OpenFile with OF_DELETE; 0 whatever the platform answers (a name that
// names no file is no failure).
INT16 DeleteOutputFile(LPCSTR name);
// Creates name empty (or empties it) and closes it again; fileHandle keeps
// the handle. RESULT_WRITE_ERROR when the create or that close fails (a file
// the create made is then removed again), else 0.
INT16 CreateEmptyFile(LPCSTR name);
// Opens name for writing into fileHandle; RESULT_WRITE_ERROR when it cannot,
// else 0.
INT16 OpenForWrite(LPCSTR name);
// Writes out the buffer and closes fileHandle; RESULT_WRITE_ERROR when that
// write or the close reports a failure (of its own, or of a write the
// platform held back), else 0.
INT16 CloseOutputFile();
// Writes count bytes (its low 16 bits; no caller writes more than 255 at
// once) to the open output file and returns 0. The bytes are gathered in
// the file's buffer (pending) and reach _lwrite when it is full and when the
// file is closed. A write that fails, or stores fewer bytes than asked, or
// finds no file open, ends the export with FinishExport(RESULT_WRITE_ERROR)
// and does not return.
INT16 WriteBytes(LONG count, const void* bytes);
// Room for count bytes (at most 255) at the end of the buffer, which is
// written out first when it lacks the room; ends the export as WriteBytes
// does when no file is open or that write fails. The room is the file's only
// once CommitOutput says how much of it was filled.
BYTE* ReserveOutput(WORD count);
void CommitOutput(WORD count);
// Hands the buffer to _lwrite; RESULT_WRITE_ERROR when that fails or stores
// less (the buffer is emptied either way), else 0.
INT16 FlushOutput();
// FinishExport with code when code is not 0; returns at once otherwise.
void FinishIfError(INT16 code);
// Makes the work file for fileName empty and opens it for writing
// (fileCreated, then fileOpen). The named file itself is not touched. A
// failure ends the export with RESULT_WRITE_ERROR.
void CreateOutputFile();

// Closes the output file and settles it for code, without leaving: with
// code 0 the work file replaces the named file (a failed close or replace
// turns the code into RESULT_WRITE_ERROR); with any other code, or when
// that fails, the work file is removed. Returns the final code. Does not
// touch result or the flags. For a caller that must clean up on a road
// other than FinishExport.
INT16 SettleOutputFile(INT16 code);
// Ends the export with code: SettleOutputFile, result = the final code, then
// back to the dispatcher by throwing ExportFinished, abandoning everything
// in between (destructors run). Never returns.
[[noreturn]] void FinishExport(INT16 code);

// What FinishExport throws and the dispatcher catches; code is also in
// moduleGlobals.result.
struct ExportFinished {
    INT16 code;
};
