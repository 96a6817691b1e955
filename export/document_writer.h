// The EPS document and the export driver of the start selector.
#pragma once

#include "platform/types.h"

void RequireHostService(INT16 service);
void RunExport();
void WriteHeader();
void WriteTitle();
void WriteBoundingBox();
void WriteTrailer();
