// FIX numbers as decimal text.
#pragma once

#include "entry/module_globals.h"

void FormatFixed(FIX value, INT16 decimals, BYTE trim, BYTE* out);
void WriteFixed(FIX value, INT16 decimals);
