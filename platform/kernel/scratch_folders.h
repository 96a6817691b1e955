// The scratch folders of the process, for the clean-up of an interrupt.
#pragma once

namespace kernel {

// Removes every scratch folder not yet removed, with the files in it
// (files only: a scratch folder holds no folders); safe in a signal
// handler.
void RemoveScratchFolders();

}  // namespace kernel
