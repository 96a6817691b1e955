// PStr: a length byte n (0 to 255), n characters, then a NUL.
#pragma once

#include "platform/types.h"

constexpr int PSTR_BUFFER_SIZE = 257;

inline BYTE PStrLength(const BYTE* s) { return s[0]; }
inline const char* PStrText(const BYTE* s) { return reinterpret_cast<const char*>(s + 1); }

void LongToPStr(LONG value, BYTE* out);
void PStrDelete(BYTE* s, INT16 index, INT16 count);
// Inserts source into target before position index. An insertion that would
// make target longer than limit characters is cut at the limit.
void PStrInsert(const BYTE* source, BYTE* target, INT16 index, BYTE limit = 255);
// Makes s the text of a NUL-terminated string, cut at limit characters.
void PStrFromText(LPCSTR text, BYTE* s, BYTE limit = 255);
