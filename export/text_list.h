// Numbered lists of the string table: item N of list L is the string whose
// id is (L div 10 + L mod 10) x 10 + N - 1, so list 17000 + j owns the ten
// ids from 17000 + 10 j on. A list ends at its first empty or absent item.
#pragma once

#include "platform/types.h"

// The longest text GetListText keeps.
constexpr int LIST_TEXT_MAX_LENGTH = 253;

// The string id of item (1-based) of list, in 16 bits.
INT16 TextListId(INT16 list, INT16 item);
// Loads the item from the module's string table into out (a PStr buffer of
// at least LIST_TEXT_MAX_LENGTH + 2 bytes): at most 253 characters, a
// longer text cut to its first 253. An id without a string, or with an empty
// one, gives the empty PStr.
void GetListText(BYTE* out, INT16 list, INT16 item);
