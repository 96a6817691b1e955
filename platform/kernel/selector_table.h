// The selector table, shared by the kernel's files: data selectors describe
// native blocks, procedure selectors hold far procedure bodies.
#pragma once

#include "platform/farptr.h"
#include "platform/host_calls.h"

namespace kernel {

// Registers a procedure body under a selector of its own; 0 when full.
WORD AllocProcSelector(FarProcBody body);
// The body behind a procedure selector, or null.
const FarProcBody* FindProcBody(WORD selector);

}  // namespace kernel
