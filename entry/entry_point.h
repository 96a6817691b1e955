// The module's front door: start-up, exit and the main entry.
#pragma once

#include "platform/types.h"

extern "C" {
// The main entry, ordinal 1: one call per selector.
void ENTRYPOINT1(INT16 selector, FARPTR block, FARPTR stateSlot, FARPTR resultSlot);
// The library exit procedure, ordinal 3: ignores its argument, returns 1.
INT16 WEP(INT16 exitType);
// A run-time stub, ordinal 31: returns 0 and does nothing else.
INT16 ___EXPORTEDSTUB();
}

// Routes one call to its handler; always leaves one code in the result slot.
void DispatchSelector(INT16 selector, FARPTR block, FARPTR stateSlot, FARPTR resultSlot);
// The prepare selector: limits the HostBlock's bufferSize to 32768.
void ClampMaxData();
// Called by the start-up code: records the instance handle; returns 1.
INT16 ModuleInit(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPCSTR commandLine);
