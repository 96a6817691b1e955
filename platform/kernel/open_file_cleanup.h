// What an interrupt does to the files still open.
#pragma once

namespace kernel {

// Empties every regular file open for writing in its own place (opened with
// OF_CREATE, no work file), so that a partial file cannot pass for a
// finished one; safe in a signal handler.
void EmptyFilesWrittenInPlace();

}  // namespace kernel
