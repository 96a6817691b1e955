// The output file's lifecycle: the target found, the file to write made and
// written, then either put in the target's place or removed; FinishExport is
// the one road out of an export.
#include "output/out_file.h"

#include <cerrno>
#include <cstring>

#include "entry/host_records.h"
#include "entry/module_globals.h"
#include "platform/kernel.h"

namespace {

// The longest DOS name the module hands to a file call, with its NUL.
constexpr std::size_t NAME_BUFFER_SIZE = sizeof(OutFile::workName);
static_assert(NAME_BUFFER_SIZE == MAX_PATH && sizeof(OutFile::targetName) == MAX_PATH);


OutFile& Out() { return moduleGlobals.outFile; }

// The text of fileName: from byte 1 up to its NUL or the end of the buffer,
// whatever the length byte says.
void ChosenName(char* name) {
    const BYTE* text = Out().fileName + 1;
    std::size_t n = 0;
    while (n < sizeof Out().fileName - 1 && text[n] != 0) {
        name[n] = static_cast<char>(text[n]);
        ++n;
    }
    name[n] = '\0';
}

// The directory part of a DOS name, up to its last "\", "/" or ":"
// (empty for a name without one: the current directory).
void DirectoryOf(const char* name, char* directory) {
    std::size_t length = std::strlen(name);
    while (length > 0 && name[length - 1] != '\\' && name[length - 1] != '/' && name[length - 1] != ':') --length;
    std::memcpy(directory, name, length);
    directory[length] = '\0';
}

// The folder refused the new file (rather than, say, having no room).
bool FolderRefused() {
    const int error = GetPlatformLastError().errorNumber;
    return error == EACCES || error == EPERM;
}

// The target is opened for writing and closed again, unchanged: a target
// that this user could not open for writing (or a directory) stops the
// export here, with the platform's reason, before anything is made.
void RequireWritableTarget(const char* target) {
    FinishIfError(OpenForWrite(target));
    FinishIfError(CloseOutputFile());
}

}  // namespace

INT16 DeleteOutputFile(LPCSTR name) {
    OFSTRUCT scratch;
    OpenFile(name, &scratch, OF_DELETE);
    return RESULT_OK;
}

INT16 CreateEmptyFile(LPCSTR name) {
    OFSTRUCT scratch;
    Out().fileHandle = OpenFile(name, &scratch, OF_CREATE);
    if (Out().fileHandle == HFILE_ERROR) return RESULT_WRITE_ERROR;
    return _lclose(Out().fileHandle) == HFILE_ERROR ? RESULT_WRITE_ERROR : RESULT_OK;
}

INT16 OpenForWrite(LPCSTR name) {
    OFSTRUCT scratch;
    Out().fileHandle = OpenFile(name, &scratch, OF_WRITE);
    return Out().fileHandle == HFILE_ERROR ? RESULT_WRITE_ERROR : RESULT_OK;
}

INT16 CloseOutputFile() {
    const INT16 flushed = FlushOutput();
    const INT16 closed = _lclose(Out().fileHandle) == HFILE_ERROR ? RESULT_WRITE_ERROR : RESULT_OK;
    return flushed != RESULT_OK ? flushed : closed;
}

INT16 FlushOutput() {
    const UINT wanted = Out().pendingCount;
    Out().pendingCount = 0;
    if (wanted == 0) return RESULT_OK;
    const UINT written = _lwrite(Out().fileHandle, Out().pending, wanted);
    // HFILE_ERROR, or a short count: either way the file lacks bytes.
    return written == wanted ? RESULT_OK : RESULT_WRITE_ERROR;
}

BYTE* ReserveOutputAfterFlush(WORD count) {
    if (Out().fileOpen == 0) FinishExport(RESULT_WRITE_ERROR);
    if (OUT_BUFFER_SIZE - Out().pendingCount < count) FinishIfError(FlushOutput());
    return Out().pending + Out().pendingCount;
}

INT16 WriteBytes(LONG count, const void* bytes) {
    const WORD wanted = LOWORD(static_cast<DWORD>(count));
    BYTE* room = ReserveOutput(wanted);
    std::memcpy(room, bytes, wanted);
    CommitOutput(wanted);
    return RESULT_OK;
}

void FinishIfError(INT16 code) {
    if (code != RESULT_OK) FinishExport(code);
}

void CreateOutputFile() {
    char chosen[NAME_BUFFER_SIZE];
    ChosenName(chosen);
    Out().road = OUTPUT_ROAD_WORK_FILE;
    Out().workName[0] = '\0';
    Out().pendingCount = 0;
    char* target = Out().targetName;
    if (chosen[0] == '\0' || GetFinalPathName(chosen, target, NAME_BUFFER_SIZE) == 0) {
        FinishExport(RESULT_WRITE_ERROR);
    }
    const DWORD attributes = GetFileAttributes(target);
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        // A device or a pipe takes the bytes as they come.
        Out().road = OUTPUT_ROAD_DIRECT;
        FinishIfError(OpenForWrite(target));
        Out().fileOpen = 1;
        return;
    }
    if (exists) RequireWritableTarget(target);

    char directory[NAME_BUFFER_SIZE];
    DirectoryOf(target, directory);
    if (GetTempFileName(directory, WORK_FILE_PREFIX, 0, Out().workName) != 0) {
        Out().fileCreated = 1;
        FinishIfError(OpenForWrite(Out().workName));
        Out().fileOpen = 1;
        return;
    }
    if (!exists || !FolderRefused() || Out().replaceAgreed == 0) FinishExport(RESULT_WRITE_ERROR);
    // The folder takes no new file, but the target itself may be written:
    // emptied and kept open for writing in one call, so that the platform
    // knows it for a file being written in place.
    Out().road = OUTPUT_ROAD_IN_PLACE;
    OFSTRUCT scratch;
    Out().fileHandle = OpenFile(target, &scratch, OF_CREATE);
    if (Out().fileHandle == HFILE_ERROR) FinishExport(RESULT_WRITE_ERROR);
    Out().fileCreated = 1;
    Out().fileOpen = 1;
}

INT16 SettleOutputFile(INT16 code) {
    INT16 closed = RESULT_OK;
    if (Out().fileOpen != 0) closed = CloseOutputFile();
    if (code == RESULT_OK) code = closed;
    if (Out().fileCreated == 0) return code;
    const char* target = Out().targetName;
    if (Out().road == OUTPUT_ROAD_IN_PLACE) {
        // The folder refuses deleting the target as it refused a new file:
        // emptied, it cannot pass for a finished export.
        if (code != RESULT_OK) CreateEmptyFile(target);
        return code;
    }
    const char* work = Out().workName;
    if (code == RESULT_OK) {
        // A file the user was not asked about (it appeared after the
        // dialog looked) is not replaced.
        const UINT replace = Out().replaceAgreed != 0 ? MOVEFILE_REPLACE_EXISTING : 0;
        if (MoveFileEx(work, target, replace | MOVEFILE_WRITE_THROUGH)) return code;
        code = RESULT_WRITE_ERROR;
        // Moved, but not made durable: the work file's name is free again,
        // and what another writer may have made under it since is not ours.
        if (GetPlatformLastError().inPlace) return code;
    }
    DeleteOutputFile(work);
    return code;
}

void FinishExport(INT16 code) { LeaveExport(SettleOutputFile(code)); }

void LeaveExport(INT16 code) {
    moduleGlobals.result = code;
    throw ExportFinished{code};
}
