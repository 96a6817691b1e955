// The output file's lifecycle: the work file is created, written and closed,
// then either put in the named file's place or removed; FinishExport is the
// one road out of an export.
#include "output/out_file.h"

#include <cstring>

#include "entry/host_records.h"
#include "entry/module_globals.h"
#include "platform/kernel.h"

namespace {

// The longest DOS name the module hands to a file call (with its NUL, the
// size of workName).
constexpr std::size_t NAME_BUFFER_SIZE = sizeof(OutFile::workName);
static_assert(NAME_BUFFER_SIZE == 260);

OutFile& Out() { return moduleGlobals.outFile; }

// The text of fileName: from byte 1 up to its NUL or the end of the buffer,
// whatever the length byte says.
void TargetName(char* name) {
    const BYTE* text = Out().fileName + 1;
    std::size_t n = 0;
    while (n < sizeof Out().fileName - 1 && text[n] != 0) {
        name[n] = static_cast<char>(text[n]);
        ++n;
    }
    name[n] = '\0';
}

bool IsNameSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

bool SameNameIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char ca = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 'a' + 'A') : *a;
        char cb = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 'a' + 'A') : *b;
        if (ca != cb) return false;
    }
    return *a == *b;
}

// workName = the target's directory part (up to its last "\", "/" or ":")
// and a fixed name that is not the target's own. The two can then never
// name the same file, whatever the letters' case. False when the target is
// empty or the work name does not fit.
bool MakeWorkName(const char* target) {
    const std::size_t length = std::strlen(target);
    if (length == 0) return false;
    std::size_t directory = length;
    while (directory > 0 && !IsNameSeparator(target[directory - 1])) --directory;
    const char* work = SameNameIgnoringCase(target + directory, WORK_FILE_NAME)
                           ? WORK_FILE_NAME_ALTERNATE
                           : WORK_FILE_NAME;
    const std::size_t workLength = std::strlen(work);
    if (directory + workLength >= NAME_BUFFER_SIZE) return false;
    char* out = Out().workName;
    std::memcpy(out, target, directory);
    std::memcpy(out + directory, work, workLength + 1);
    return true;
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
    if (_lclose(Out().fileHandle) == HFILE_ERROR) {
        DeleteOutputFile(name);
        return RESULT_WRITE_ERROR;
    }
    return RESULT_OK;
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

BYTE* ReserveOutput(WORD count) {
    if (Out().fileOpen == 0) FinishExport(RESULT_WRITE_ERROR);
    if (OUT_BUFFER_SIZE - Out().pendingCount < count) FinishIfError(FlushOutput());
    return Out().pending + Out().pendingCount;
}

void CommitOutput(WORD count) { Out().pendingCount = static_cast<WORD>(Out().pendingCount + count); }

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
    char target[NAME_BUFFER_SIZE];
    TargetName(target);
    if (!MakeWorkName(target)) FinishExport(RESULT_WRITE_ERROR);
    const char* work = Out().workName;
    // A work file left by an export that never finished goes first.
    DeleteOutputFile(work);
    FinishIfError(CreateEmptyFile(work));
    Out().fileCreated = 1;
    FinishIfError(OpenForWrite(work));
    Out().fileOpen = 1;
    Out().pendingCount = 0;
}

INT16 SettleOutputFile(INT16 code) {
    INT16 closed = RESULT_OK;
    if (Out().fileOpen != 0) closed = CloseOutputFile();
    if (Out().fileCreated == 0) return code;
    const char* work = Out().workName;
    if (code == RESULT_OK) {
        if (closed != RESULT_OK) {
            code = closed;
        } else {
            char target[NAME_BUFFER_SIZE];
            TargetName(target);
            if (MoveFileEx(work, target, MOVEFILE_REPLACE_EXISTING)) return code;
            code = RESULT_WRITE_ERROR;
        }
    }
    DeleteOutputFile(work);
    return code;
}

void FinishExport(INT16 code) {
    moduleGlobals.result = SettleOutputFile(code);
    throw ExportFinished{moduleGlobals.result};
}
