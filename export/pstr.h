// PStr: a length byte n (0 to 255), n characters, then a NUL.
//
// Positions are 1-based (position 1 is byte 1). Every operation that fills or
// changes a PStr writes the NUL behind the last character, so the text from
// byte 1 on can go to any call that takes a NUL-terminated string. A buffer
// for a text of n characters needs n + 2 bytes.
#pragma once

#include "platform/types.h"

// A buffer for any text: 255 characters, the length byte and the NUL.
constexpr int PSTR_BUFFER_SIZE = 257;
constexpr BYTE PSTR_MAX_LENGTH = 255;

inline BYTE PStrLength(const BYTE* s) { return s[0]; }
inline const char* PStrText(const BYTE* s) { return reinterpret_cast<const char*>(s + 1); }

// The decimal text of value: "-" for a negative value, then the digits
// without leading zeros ("0" for zero); at most 11 characters.
void LongToPStr(LONG value, BYTE* out);

// Removes min(count, n - index + 1) characters from position index on.
// Nothing at all changes (not even the NUL) when index < 1, count < 1 or
// index > n.
void PStrDelete(BYTE* s, INT16 index, INT16 count);

// Inserts the characters of source into target before position index;
// index = n + 1 appends. An insertion that would make target longer than
// limit characters is cut at the limit: the text is what the whole insertion
// would give, up to its first limit characters. index outside 1 to n + 1
// changes nothing. source may be target itself. target's buffer must hold
// min(n + m, limit) + 2 bytes.
void PStrInsert(const BYTE* source, BYTE* target, INT16 index, BYTE limit = PSTR_MAX_LENGTH);
