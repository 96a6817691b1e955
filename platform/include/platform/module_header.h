// The module header: what the loader reads from a module's shared object,
// in place of the platform's executable header. A module defines one
// ModuleHeader under the symbol MODULE_HEADER; the build makes it from the
// module definition file.
#pragma once

#include "platform/types.h"

constexpr char MODULE_HEADER_SYMBOL[] = "MODULE_HEADER";
constexpr DWORD MODULE_HEADER_MAGIC = 0x454E3751;  // "Q7NE", little-endian
constexpr WORD MODULE_HEADER_VERSION = 1;

constexpr WORD MODULE_FLAG_SINGLEDATA = 0x0001;
constexpr WORD MODULE_FLAG_LIBRARY = 0x8000;

struct ModuleExport {
    WORD ordinal;
    const char* name;
};

using ModuleEntryProc = INT16 (*)(HINSTANCE instance, WORD dataSegment, WORD heapSize,
                                  LPCSTR commandLine);

struct ModuleHeader {
    DWORD magic;               // MODULE_HEADER_MAGIC
    WORD version;              // MODULE_HEADER_VERSION
    WORD flags;                // MODULE_FLAG_*
    const char* moduleName;    // the module's name
    const char* description;   // the description text
    WORD heapSize;             // local heap size of the data segment
    WORD stackSize;            // 0: the module runs on its caller's stack
    ModuleEntryProc entry;     // the start-up code; answers 1 to accept the load
    const ModuleExport* exports;
    WORD exportCount;
    const BYTE* resources;     // the compiled resource file
    DWORD resourceSize;
};
