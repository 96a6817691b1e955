// Text into the output file. Each returns WriteBytes's result.
#pragma once

#include "platform/types.h"

INT16 WritePStr(const BYTE* s);
INT16 WriteChar(WORD character);
INT16 WriteLineEnd();
INT16 WriteSpace();
void WriteListItem(INT16 list, INT16 item);
void WriteList(INT16 list);
