// Far procedures: registered callables, called through a procedure
// selector with the procedure's arguments.
#include "platform/farptr.h"
#include "platform/host_calls.h"
#include "selector_table.h"

FARPROC RegisterFarProc(FarProcBody body) {
    WORD selector = kernel::AllocProcSelector(std::move(body));
    return selector == 0 ? 0 : MAKEFARPTR(selector, 0);
}

void UnregisterFarProc(FARPROC proc) {
    if (kernel::FindProcBody(SELECTOROF(proc)) != nullptr) FreeSelectorFor(SELECTOROF(proc));
}

bool CallFarProc(FARPROC proc, std::span<const LONG> args, LONG* result) {
    if (OFFSETOF(proc) != 0) return false;
    const FarProcBody* body = kernel::FindProcBody(SELECTOROF(proc));
    if (body == nullptr) return false;
    // Copy the body: the procedure may unregister itself while it runs.
    FarProcBody call = *body;
    LONG answer = call(args);
    if (result != nullptr) *result = answer;
    return true;
}
