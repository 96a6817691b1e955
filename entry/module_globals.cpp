// The module's far data: zero when the module is loaded.
#include "entry/module_globals.h"

ModuleGlobals moduleGlobals{};
