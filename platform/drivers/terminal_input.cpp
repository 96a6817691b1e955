// Keys turned into what the user does in a dialog or a box.
#include "terminal_input.h"

#include <algorithm>
#include <cctype>

#include "../user/file_names.h"
#include "driver_text.h"
#include "platform/user.h"
#include "terminal_line_edit.h"

namespace drivers {

namespace {

// Null when nothing has the focus, or when its index is past the controls: a newer view may
// replace the old one while the index is kept. The pointer leads into state.view and is good only
// until that view is replaced.
const ControlView* Focused(const DialogState& state) {
    const auto& controls = state.view.controls;
    return state.focus >= 0 && state.focus < static_cast<int>(controls.size())
               ? &controls[static_cast<std::size_t>(state.focus)]
               : nullptr;
}

bool Is(const ControlView* control, const char* className) {
    return control != nullptr && control->className == className;
}

bool TypeInto(const ControlView& control, std::string text, UserInput* input) {
    input->kind = UserInput::Kind::TypeText;
    input->control = control.id;
    input->text = std::move(text);
    return true;
}

// An editing key in the name field: the cursor moves (nothing for the
// dialog) or the text changes (typed into the field, the cursor kept for
// the text the field will hold).
bool EditField(DialogState& state, const ControlView& field, const Key& key, UserInput* input) {
    LineEdit line{field.text, CursorOf(state, field)};
    if (!EditLine(line, key)) return false;
    state.cursor = line.cursor;
    state.cursorText = line.text;
    // After a key in the field, Enter there no longer opens a folder chosen just before.
    state.freshChoice = false;
    if (line.text == field.text) return false;
    return TypeInto(field, std::move(line.text), input);
}

// These keys reach the name field even from the list, through FieldForTyping; Left and Right are
// left out because they act only when the field itself has the focus.
bool IsFieldEditKey(Key::Kind kind) {
    switch (kind) {
    case Key::Kind::Backspace:
    case Key::Kind::Delete:
    case Key::Kind::Home:
    case Key::Kind::End:
    case Key::Kind::KillToStart:
    case Key::Kind::KillWord:
    case Key::Kind::KillToEnd:
        return true;
    default:
        return false;
    }
}

void MoveFocus(DialogState& state, int step) {
    const auto& controls = state.view.controls;
    const int count = static_cast<int>(controls.size());
    // Without a focus, Tab starts at the first control, Shift-Tab at the
    // last.
    const int from = state.focus >= 0 ? state.focus : (step > 0 ? -1 : count);
    for (int tried = 1; tried <= count; ++tried) {
        // % keeps the sign in C++, so count is added before the second %: from control 0 of 4,
        // Shift-Tab gives -1, then 3. With a focus, the last try is the starting control itself,
        // so a lone control keeps it; when no control takes the focus, it stays as it was.
        const int candidate = ((from + step * tried) % count + count) % count;
        if (TakesFocus(controls[static_cast<std::size_t>(candidate)])) {
            state.focus = candidate;
            return;
        }
    }
}

const std::string* ChosenItem(const DialogState& state) {
    const auto& items = state.view.listItems;
    if (state.selection < 0 || state.selection >= static_cast<int>(items.size())) return nullptr;
    return &items[static_cast<std::size_t>(state.selection)];
}

// Chooses an item of the list: a file's name goes into the name field.
bool Choose(DialogState& state, int item, UserInput* input) {
    // item must be a valid index, as it is used below unchecked; the callers clamp or test it
    // first.
    state.selection = item;
    state.freshChoice = true;
    const int edit = FirstOf(state.view, "EDIT");
    const std::string& name = state.view.listItems[static_cast<std::size_t>(item)];
    // A folder, or a dialog without a name field, gives the dialog nothing yet: the choice stays
    // in the state until Enter or a second click.
    if (edit < 0 || user::IsFolderItem(name)) return false;
    return TypeInto(state.view.controls[static_cast<std::size_t>(edit)], name, input);
}

bool OpenItem(const DialogState& state, int item, UserInput* input) {
    const int list = FirstOf(state.view, "LISTBOX");
    if (list < 0) return false;
    input->kind = UserInput::Kind::OpenItem;
    input->control = state.view.controls[static_cast<std::size_t>(list)].id;
    input->item = item;
    return true;
}

bool OpenChosen(const DialogState& state, UserInput* input) { return OpenItem(state, state.selection, input); }

// The name field, for keys typed while the list has the focus.
const ControlView* FieldForTyping(DialogState& state) {
    const ControlView* focused = Focused(state);
    if (Is(focused, "EDIT")) return focused;
    if (!Is(focused, "LISTBOX")) return nullptr;
    const int edit = FirstOf(state.view, "EDIT");
    if (edit < 0) return nullptr;
    state.focus = edit;
    return &state.view.controls[static_cast<std::size_t>(edit)];
}

// Usable lists and edit fields are handled here, as their focus and choice live in the state; a
// click anywhere else goes to the dialog as a point in pixels. The first control hit decides.
bool Click(DialogState& state, const Key& key, const DialogPlace& place, UserInput* input) {
    const DialogView& view = state.view;
    for (std::size_t i = 0; i < view.controls.size(); ++i) {
        const ControlView& c = view.controls[i];
        if (!IsUsable(c) || (c.className != "LISTBOX" && c.className != "EDIT")) continue;
        const CellRect cells = CellsOf(c.rect, place);
        if (!cells.Contains(key.column, key.row)) continue;
        state.focus = static_cast<int>(i);
        if (c.className == "LISTBOX" && static_cast<int>(i) == FirstOf(view, "LISTBOX")) {
            // listTop is as the last drawing left it: with listTop 3 and the list's first row at
            // 5, a click on row 7 is item 5. Below the last item only the focus moves.
            const int item = state.listTop + key.row - cells.row;
            if (item >= static_cast<int>(view.listItems.size())) return false;
            // A second click on the chosen item opens it.
            if (item == state.selection) {
                const std::string& name = view.listItems[static_cast<std::size_t>(item)];
                if (user::IsFolderItem(name)) return OpenChosen(state, input);
                input->kind = UserInput::Kind::PressEnter;
                return true;
            }
            return Choose(state, item, input);
        }
        return false;
    }
    input->kind = UserInput::Kind::ClickAt;
    // Half a cell is added so that the point falls in the middle of the cell clicked, not on its
    // edge.
    input->at = POINT{static_cast<INT16>((key.column - place.clientColumn) * PIXELS_PER_COLUMN + PIXELS_PER_COLUMN / 2),
                      static_cast<INT16>((key.row - place.clientRow) * PIXELS_PER_ROW + PIXELS_PER_ROW / 2)};
    return true;
}

}  // namespace

// True means input holds something for the dialog; false means that at most the state changed, and
// the driver's loop draws again and reads the next key.
bool TranslateDialogKey(DialogState& state, const Key& key, const DialogPlace& place, UserInput* input) {
    const ControlView* focused = Focused(state);
    switch (key.kind) {
    case Key::Kind::Interrupt:
        input->kind = UserInput::Kind::GiveUp;
        return true;
    case Key::Kind::Enter: {
        const std::string* chosen = ChosenItem(state);
        // Buttons come first: Enter on a focused button presses it even when a folder is chosen in
        // the list.
        if (Is(focused, "BUTTON")) {
            input->kind = UserInput::Kind::ClickButton;
            input->control = focused->id;
            return true;
        }
        // Up and Down choose in the list without moving the focus, so a folder just chosen from
        // the name field opens on Enter too; once the choice is no longer fresh, that needs the
        // focus on the list.
        if (chosen != nullptr && user::IsFolderItem(*chosen) && (state.freshChoice || Is(focused, "LISTBOX"))) {
            state.freshChoice = false;
            return OpenChosen(state, input);
        }
        // A focused list without a choice shows the focus on its first
        // item: Enter acts on that item, so a folder there ("[..]") is
        // opened, never taken for OK.
        if (chosen == nullptr && Is(focused, "LISTBOX") && !state.view.listItems.empty()) {
            if (user::IsFolderItem(state.view.listItems.front())) return OpenItem(state, 0, input);
            // A file is only chosen by this Enter; the next one finds it chosen and goes on to
            // PressEnter.
            return Choose(state, 0, input);
        }
        input->kind = UserInput::Kind::PressEnter;
        return true;
    }
    case Key::Kind::Escape:
        // A dialog of texts alone (the about box) closes as with Enter: it
        // has no Cancel to press.
        input->kind = IsTextOnly(state.view) ? UserInput::Kind::PressEnter : UserInput::Kind::PressEscape;
        return true;
    case Key::Kind::Left:
    case Key::Kind::Right:
        if (Is(focused, "EDIT")) return EditField(state, *focused, key, input);
        return false;
    case Key::Kind::Tab:
        MoveFocus(state, 1);
        return false;
    case Key::Kind::BackTab:
        MoveFocus(state, -1);
        return false;
    case Key::Kind::Up:
    case Key::Kind::Down: {
        const int count = static_cast<int>(state.view.listItems.size());
        if (count == 0) return false;
        const int step = key.kind == Key::Kind::Up ? -1 : 1;
        // Without a choice either key takes item 0; otherwise the choice stops at the ends: with 5
        // items and item 4 chosen, Down gives 5, held to 4.
        return Choose(state, std::clamp(state.selection < 0 ? 0 : state.selection + step, 0, count - 1), input);
    }
    case Key::Kind::Character: {
        if (key.character == ' ' && Is(focused, "BUTTON")) {
            input->kind = UserInput::Kind::ClickButton;
            input->control = focused->id;
            return true;
        }
        // Tried before the test for q, so that a q meant for a name is typed.
        if (const ControlView* field = FieldForTyping(state)) return EditField(state, *field, key, input);
        if ((key.character == 'q' || key.character == 'Q') && IsTextOnly(state.view)) {
            input->kind = UserInput::Kind::PressEnter;
            return true;
        }
        if (key.character == ' ' && focused == nullptr) {
            // Space stands for a left click in the middle of the dialog.
            input->kind = UserInput::Kind::ClickAt;
            // Two cells come off each way before halving: a place 42 wide gives a point 20 columns
            // in.
            input->at = POINT{static_cast<INT16>((place.width - 2) * PIXELS_PER_COLUMN / 2),
                              static_cast<INT16>((place.height - 2) * PIXELS_PER_ROW / 2)};
            return true;
        }
        return false;
    }
    case Key::Kind::Click:
        return Click(state, key, place, input);
    default:
        if (!IsFieldEditKey(key.kind)) return false;
        if (const ControlView* field = FieldForTyping(state)) return EditField(state, *field, key, input);
        return false;
    }
}

// A result of 0 keeps the box open and the caller reading; anything else closes it. buttonCells
// must be in the order of ButtonsOf, since a click is matched by index.
int TranslateBoxKey(BoxState& state, const Key& key, const std::vector<CellRect>& buttonCells) {
    const std::vector<BoxButton> buttons = ButtonsOf(state.box.style);
    const int count = static_cast<int>(buttons.size());
    if (count == 0) return 0;
    state.chosen = std::clamp(state.chosen, 0, count - 1);
    switch (key.kind) {
    case Key::Kind::Left:
    case Key::Kind::BackTab:
        // Adding count - 1 steps back without going below zero: from button 0 of 3, 2 % 3 is 2.
        state.chosen = (state.chosen + count - 1) % count;
        return 0;
    case Key::Kind::Right:
    case Key::Kind::Tab:
        state.chosen = (state.chosen + 1) % count;
        return 0;
    case Key::Kind::Enter:
        return buttons[static_cast<std::size_t>(state.chosen)].answer;
    case Key::Kind::Escape:
        // Escape answers only where one answer stands out: IDCANCEL if a button gives it, else the
        // sole button. A box with several buttons and no IDCANCEL ignores it.
        for (const BoxButton& b : buttons) {
            if (b.answer == IDCANCEL) return IDCANCEL;
        }
        return count == 1 ? buttons[0].answer : 0;
    case Key::Kind::Interrupt:
        // An interrupt is not ignored as Escape can be: it gives CancelAnswerOf, the answer the
        // driver also returns when the terminal has gone.
        return CancelAnswerOf(state.box.style);
    case Key::Kind::Character:
        if (key.character == ' ') return buttons[static_cast<std::size_t>(state.chosen)].answer;
        // The first letter of a label picks its button in either case, and the first match wins.
        // The casts matter: std::tolower is undefined for a negative char other than EOF.
        for (const BoxButton& b : buttons) {
            if (std::tolower(static_cast<unsigned char>(b.label[0])) ==
                std::tolower(static_cast<unsigned char>(key.character))) {
                return b.answer;
            }
        }
        return 0;
    case Key::Kind::Click:
        for (std::size_t i = 0; i < buttonCells.size() && i < buttons.size(); ++i) {
            if (buttonCells[i].Contains(key.column, key.row)) return buttons[i].answer;
        }
        return 0;
    default:
        return 0;
    }
}

}  // namespace drivers
