// The start selector's handler: the whole export, from the host's services
// to the settled file.
#pragma once

#include "platform/types.h"

// Ends the export with "needs host features" unless the host offers service.
void RequireHostService(INT16 service);
// The export: the document's size, the save dialog, the file's lines, the
// settled file and the host's words cleared; ends through FinishExport on
// every road but a cancelled dialog.
void RunExport();
