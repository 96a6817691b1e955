// The record of an export's output file, held in the module's far data
// (moduleGlobals.outFile). The save dialog (save_dialog.h) sets fileName
// and replaceAgreed; out_file.h tells the rest of the file's life.
#pragma once

#include "platform/types.h"

// The output file's buffer: 32 KiB, which stays in the processor's nearest
// cache while the lines are built in it, and which the 16-bit _lwrite count
// takes whole.
constexpr WORD OUT_BUFFER_SIZE = 0x8000;

// The output file of the current export.
struct OutFile {
    HFILE fileHandle;   // the handle of the file being written
    BYTE fileCreated;   // 1: this export has created the file
    BYTE fileOpen;      // 1: the file is open for writing
    BYTE fileName[256]; // PStr: the name the user chose (a DOS name)
    // The file fileName leads to, links followed (NUL-terminated DOS
    // name): the file whose contents the export replaces.
    char targetName[260];
    // The work file, beside targetName, that is written and put in its
    // place only when the export completes (NUL-terminated DOS name).
    char workName[260];
    BYTE road;          // how the file is written: an OUTPUT_ROAD_ value
    // 1: the save dialog asked whether fileName may be replaced and the
    // user said yes; 0: it found no file to ask about, so a file that has
    // appeared there since is not replaced. Set by the save dialog.
    BYTE replaceAgreed;
    // Text on its way to the file, handed to _lwrite a buffer at a time (a
    // 16-bit count: at most 64 KiB less one byte).
    BYTE pending[OUT_BUFFER_SIZE];
    WORD pendingCount;  // bytes of pending not yet written
};
