// The module's one instance of far data, zero when the module is loaded.
#pragma once

#include "entry/module_types.h"
#include "output/out_file_record.h"
#include "platform/types.h"

struct OPENFILENAME;

struct ModuleGlobals {
    HINSTANCE instance;        // set by the start-up code, kept while loaded
    FARPTR hostBlock;          // HostBlock (AboutBlock on SEL_ABOUT) of this call
    std::int16_t result;       // result code of this call
    PersistBlock persistBlock; // copied in and out of the state block
    FIX documentWidth;         // whole points, set once per export
    FIX documentHeight;
    OutFile outFile;           // the output file
    OPENFILENAME* fileDialog;  // the save dialog's request while it runs
};

extern ModuleGlobals moduleGlobals;
