// The lines around the paths: header, title, bounding box and trailer of
// the EPS document.
#include "export/document_writer.h"

#include "entry/module_globals.h"
#include "export/number_format.h"
#include "export/pstr.h"
#include "export/write_primitives.h"
#include "output/out_file.h"
#include "resources/resource_ids.h"

namespace {

// "0 0 width height" with whole numbers, then the line end.
void WriteBoundsNumbers() {
    WriteFixed(0, 0);
    WriteSpace();
    WriteFixed(0, 0);
    WriteSpace();
    WriteFixed(moduleGlobals.documentWidth, 0);
    WriteSpace();
    WriteFixed(moduleGlobals.documentHeight, 0);
    WriteLineEnd();
}

}  // namespace

void WriteHeader() {
    WriteList(LIST_FIRST_LINES);
    WriteTitle();
    WriteList(LIST_AFTER_TITLE);
    WriteBoundingBox();
    WriteList(LIST_AFTER_BOUNDS);
}

void WriteTitle() {
    WriteListItem(LIST_SINGLE_TEXTS, ITEM_TITLE_START);
    // The title is the name's last part: what follows its last drive colon
    // or backslash, written as it stands (nothing escaped).
    const BYTE* name = moduleGlobals.outFile.fileName;
    const int length = PStrLength(name);
    int start = 1;
    for (int position = 1; position <= length; ++position) {
        if (name[position] == ':' || name[position] == '\\') start = position + 1;
    }
    BYTE title[PSTR_BUFFER_SIZE];
    const int titleLength = length - start + 1;
    title[0] = static_cast<BYTE>(titleLength);
    for (int i = 0; i < titleLength; ++i) title[1 + i] = name[start + i];
    title[1 + titleLength] = 0;
    WritePStr(title);
    WriteListItem(LIST_SINGLE_TEXTS, ITEM_TITLE_END);
    WriteLineEnd();
}

void WriteBoundingBox() {
    WriteListItem(LIST_SINGLE_TEXTS, ITEM_BOUNDING_BOX);
    WriteBoundsNumbers();
    WriteListItem(LIST_SINGLE_TEXTS, ITEM_CROP_MARKS);
    WriteBoundsNumbers();
}

void WriteTrailer() { WriteList(LIST_TRAILER); }
