// Library start-up: the loader enters here with the instance handle, the
// data segment, the local heap size of the module header and the command
// line. Answering 0 refuses the load.
#include "entry/entry_point.h"
#include "entry/module_globals.h"
#include "platform/kernel.h"

// The selector of the caller's own data segment, as UnlockSegment takes it.
constexpr WORD OWN_DATA_SEGMENT = 0xFFFF;

INT16 LibEntry(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPCSTR commandLine) {
    if (heapSize != 0 && !LocalInit(dataSegment, 0, heapSize)) return 0;
    return ModuleInit(instance, dataSegment, heapSize, commandLine);
}

INT16 ModuleInit(HINSTANCE instance, WORD /*dataSegment*/, WORD heapSize, LPCSTR /*commandLine*/) {
    if (heapSize != 0) UnlockSegment(OWN_DATA_SEGMENT);
    moduleGlobals.instance = instance;
    return 1;
}
