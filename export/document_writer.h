// The lines of the EPS document around its paths.
#pragma once

#include "platform/types.h"

void WriteHeader();
void WriteTitle();
void WriteBoundingBox();
void WriteTrailer();
