// Numbered lists of the string table.
#pragma once

#include "platform/types.h"

// The string id of item (1-based) of list.
INT16 TextListId(INT16 list, INT16 item);
// Loads the item into out as a PStr of at most 253 characters; the empty
// PStr when the id has no string.
void GetListText(BYTE* out, INT16 list, INT16 item);
