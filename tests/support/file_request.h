// The file dialog's request as the module's export fills it: the EPS
// filter and the proposed name PHOTO.eps in a buffer of 256 bytes that the
// request points to. A caller sets what its case needs on top (flags, a
// title, the default extension, an owner) and asks.
#pragma once

#include <cstring>

#include "platform/commdlg.h"

namespace pq7test {

struct FileRequest {
    explicit FileRequest(DWORD flags = 0) {
        std::strcpy(file, "PHOTO.eps");
        request.lStructSize = OPENFILENAME_PLATFORM_SIZE;
        request.lpstrFilter = "EPS (*.EPS)\0*.EPS\0";
        request.lpstrFile = file;
        request.nMaxFile = sizeof file;
        request.Flags = flags;
    }
    // The request points into the object itself.
    FileRequest(const FileRequest&) = delete;
    FileRequest& operator=(const FileRequest&) = delete;

    // Shows the dialog with the driver in place; its result.
    BOOL Ask() { return GetOpenFileName(&request); }

    char file[256] = {};
    OPENFILENAME request{};
};

}  // namespace pq7test
