// Marks a procedure of the module's export list. The linker's version
// script, made from the module definition file, decides what the shared
// object finally exports; this only makes the symbol visible to it.
#pragma once

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
