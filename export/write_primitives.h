// Text into the output file. Each goes through one WriteBytes call and
// returns its result: 0, since a write that fails ends the export through
// FinishExport instead of returning.
#pragma once

#include "platform/types.h"

// The n characters of s: neither the length byte nor the NUL.
INT16 WritePStr(const BYTE* s);
// The low byte of character.
INT16 WriteChar(WORD character);
// CR LF: every line end of the output file is written here.
INT16 WriteLineEnd();
// One blank.
INT16 WriteSpace();
// The text of item of list, without a line end.
void WriteListItem(INT16 list, INT16 item);
// Every item of list from item 1 on, each followed by a line end, up to the
// first empty item.
void WriteList(INT16 list);
