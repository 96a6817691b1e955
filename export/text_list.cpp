// Texts of the string table, addressed by list and item.
#include "export/text_list.h"

#include "entry/module_globals.h"
#include "platform/kernel.h"

INT16 TextListId(INT16 list, INT16 item) {
    // Integer division truncates toward zero, as the list rule takes it; the
    // id is a 16-bit number.
    const int id = (list / 10 + list % 10) * 10 + item - 1;
    return static_cast<INT16>(static_cast<WORD>(id & 0xFFFF));
}

void GetListText(BYTE* out, INT16 list, INT16 item) {
    const UINT id = static_cast<WORD>(TextListId(list, item));
    // Room for the characters and the NUL behind them.
    int copied = LoadString(moduleGlobals.instance, id, reinterpret_cast<LPSTR>(out + 1),
                            LIST_TEXT_MAX_LENGTH + 1);
    if (copied < 0) copied = 0;
    if (copied > LIST_TEXT_MAX_LENGTH) copied = LIST_TEXT_MAX_LENGTH;
    out[0] = static_cast<BYTE>(copied);
    out[1 + copied] = 0;
}
