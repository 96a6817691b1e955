// The output file of an export and the one road by which every export ends.
//
// The file the user named (fileName) is first followed through its links
// to the file it leads to (targetName); that file's contents are what the
// export replaces, and a link stays a link. Then one of three roads:
//
//  - OUTPUT_ROAD_WORK_FILE, the usual one: a work file of its own, made
//    exclusively beside the target under a unique name (workName,
//    ~PQ7XXXX.TMP), is written and, only when the export completes, synced
//    and put in the target's place in one step, taking the target's
//    permissions and owner. Every other ending removes the work file, so an
//    existing target stays exactly as it was.
//  - OUTPUT_ROAD_IN_PLACE, when the folder refuses a new file but the
//    existing target may be written: the target is emptied and written
//    where it is. Its old contents are then gone; a failed export leaves it
//    empty (the folder refuses deleting it too), never partial.
//  - OUTPUT_ROAD_DIRECT, for a target that is no regular file (a character
//    device, a pipe): written as it is; nothing is created, moved or
//    removed.
//
// fileCreated says the work file (or the emptied target) exists, fileOpen
// that the file is open for writing. A target that this user may not open
// for writing is never replaced, whatever the folder allows, and neither is
// one the user was not asked about (replaceAgreed 0: the dialog found no
// file, and one has appeared since, say by another export).
//
// A failed create, open, write, close or replace ends the export with
// RESULT_WRITE_ERROR, so a file that holds less than the whole text is never
// left behind or reported as written.
#pragma once

#include "entry/module_globals.h"
#include "platform/types.h"

constexpr BYTE OUTPUT_ROAD_WORK_FILE = 0;
constexpr BYTE OUTPUT_ROAD_IN_PLACE = 1;
constexpr BYTE OUTPUT_ROAD_DIRECT = 2;

// The prefix of the work files' names (~PQ7XXXX.TMP).
constexpr char WORK_FILE_PREFIX[] = "PQ7";

// OpenFile with OF_DELETE; 0 whatever the platform answers (a name that
// names no file is no failure).
INT16 DeleteOutputFile(LPCSTR name);
// Creates name empty (or empties it) and closes it again; fileHandle keeps
// the handle. RESULT_WRITE_ERROR when the create or that close fails, else
// 0.
INT16 CreateEmptyFile(LPCSTR name);
// Opens name for writing into fileHandle; RESULT_WRITE_ERROR when it cannot,
// else 0.
INT16 OpenForWrite(LPCSTR name);
// Writes out the buffer and closes fileHandle; RESULT_WRITE_ERROR when that
// write or the close reports a failure (of its own, or of a write the
// platform held back), else 0.
INT16 CloseOutputFile();
// The file's text reaches its buffer through two writers, one per kind of
// text: texts (the string table's lines, the title, the bounding box's
// numbers, the paint operators; write_primitives.h), each through
// WriteBytes, and path numbers (the move and segment lines of a subpath;
// line_queue.h), formatted in place between ReserveOutput and
// CommitOutput. How far past its text a writer may store before it commits
// is stated once, as QUEUED_NUMBER_ROOM (line_queue.h).
//
// ReserveOutput's road when the buffer lacks the room or no file is open.
BYTE* ReserveOutputAfterFlush(WORD count);
// Writes count bytes (its low 16 bits; no caller writes more than 255 at
// once) to the open output file and returns 0. The bytes are gathered in
// the file's buffer (pending) and reach _lwrite when it is full and when the
// file is closed. A write that fails, or stores fewer bytes than asked, or
// finds no file open, ends the export with FinishExport(RESULT_WRITE_ERROR)
// and does not return.
INT16 WriteBytes(LONG count, const void* bytes);
// Room for count bytes (at most OUT_BUFFER_SIZE) at the end of the buffer,
// which is written out first when it lacks the room; ends the export as
// WriteBytes does when no file is open or that write fails. The room is the
// file's only once CommitOutput says how much of it was filled. Inline, for
// every line (or run of queued lines) of the file asks for room; what
// happens when the buffer is full (or no file is open) is
// ReserveOutputAfterFlush's.
inline BYTE* ReserveOutput(WORD count) {
    OutFile& out = moduleGlobals.outFile;
    if (out.fileOpen == 0 || OUT_BUFFER_SIZE - out.pendingCount < count) [[unlikely]] {
        return ReserveOutputAfterFlush(count);
    }
    return out.pending + out.pendingCount;
}
inline void CommitOutput(WORD count) {
    OutFile& out = moduleGlobals.outFile;
    out.pendingCount = static_cast<WORD>(out.pendingCount + count);
}
// Hands the buffer to _lwrite; RESULT_WRITE_ERROR when that fails or stores
// less (the buffer is emptied either way), else 0.
INT16 FlushOutput();
// FinishExport with code when code is not 0; returns at once otherwise.
void FinishIfError(INT16 code);
// Finds the target of fileName, chooses the road and opens the file to be
// written (fileCreated where something was made, then fileOpen). A target
// that is a directory or that this user may not write, or a file that
// cannot be made, ends the export with RESULT_WRITE_ERROR.
void CreateOutputFile();

// The jump point: every stop of an export returns to the dispatcher, which
// runs each handler inside a catch of ExportFinished. FinishExport throws
// it; whatever was under way is abandoned. code is also in
// moduleGlobals.result.
struct ExportFinished {
    INT16 code;
};

// Closes the output file and settles it for code, without leaving: with
// code 0 the work file replaces the target (a failed close or replace turns
// the code into RESULT_WRITE_ERROR); with any other code, or when that
// fails, the work file is removed (a target written in place is emptied).
// Returns the final code. Does not touch result or the flags. For
// RunExport, which settles the file before it clears the host's words, and
// for a caller that must clean up on a road other than FinishExport; called
// once per export.
INT16 SettleOutputFile(INT16 code);
// Ends the export with code: SettleOutputFile, then LeaveExport. Never
// returns.
[[noreturn]] void FinishExport(INT16 code);
// result = code, then back to the dispatcher by throwing ExportFinished
// (below), abandoning everything in between (destructors run). The file
// must have been settled already. Never returns.
[[noreturn]] void LeaveExport(INT16 code);
