// The library exit procedure and the run time's exported stub.
#include "entry/entry_point.h"
#include "entry/module_export.h"

MODULE_EXPORT INT16 WEP(INT16 /*exitType*/) { return 1; }

MODULE_EXPORT INT16 ___EXPORTEDSTUB() { return 0; }
