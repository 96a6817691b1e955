// Message boxes: the user driver shows the box and says which button the
// user chose.
#include "platform/driver.h"
#include "platform/user.h"

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    MessageBoxView box;
    box.owner = owner;
    box.text = text != nullptr ? text : "";
    // The platform's caption for a box that names none.
    box.caption = caption != nullptr ? caption : "Error";
    box.style = style;
    UserDriver* driver = GetUserDriver();
    return driver == nullptr ? IDCANCEL : driver->AnswerMessageBox(box);
}
