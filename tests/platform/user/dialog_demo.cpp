// Shows an about box, a message box and the file dialog with the terminal
// driver (or, with --batch or without a terminal, the batch driver), and
// prints on standard output what each returned.
//
//   platform_user_dialog_demo [--batch] [about|box|file]...
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/commdlg.h"
#include "platform/driver.h"
#include "platform/interrupts.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "tests/support/file_request.h"
#include "tests/support/template_bytes.h"

namespace {

// Closes on Enter and on a left click, not on Escape (IDCANCEL), centred on
// its owner, as the module's about box does.
BOOL AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        RECT owner;
        RECT own;
        GetWindowRect(GetParent(dialog), &owner);
        GetWindowRect(dialog, &own);
        const int w = own.right - own.left;
        const int h = own.bottom - own.top;
        SetWindowPos(dialog, 0, static_cast<INT16>(owner.left + (owner.right - owner.left - w) / 2),
                     static_cast<INT16>(owner.top + (owner.bottom - owner.top - h) / 2), 0, 0,
                     SWP_NOZORDER | SWP_NOSIZE);
        return FALSE;
    }
    case WM_COMMAND:
        if (wParam != IDOK) return FALSE;
        EndDialog(dialog, 0);
        return TRUE;
    case WM_LBUTTONDOWN:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

pq7test::DialogLayout AboutDialog() {
    pq7test::DialogLayout layout = pq7test::AboutLikeDialog();
    layout.items[0].title = "Export Paths to Vectorsmith";
    layout.items[1].title = "Copyright (c) 2026 the Pathsq7 developers";
    return layout;
}

void ShowAboutBox(HWND owner) {
    const std::vector<BYTE> bytes = pq7test::BuildTemplate(AboutDialog());
    const int result =
        DialogBoxIndirectParam(0, bytes.data(), static_cast<DWORD>(bytes.size()), owner, AboutProc, 0);
    std::printf("about: %d\n", result);
}

void ShowBox(HWND owner) {
    const int answer = MessageBox(owner, "The File exists. Overwrite it?", "Paths", MB_OKCANCEL | MB_ICONQUESTION);
    std::printf("box: %d\n", answer);
}

void ShowFileDialog(HWND owner) {
    pq7test::FileRequest request(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR);
    request.request.hwndOwner = owner;
    request.request.nMaxFile = 255;
    request.request.lpstrTitle = "Export paths to file:";
    request.request.lpstrDefExt = "*.EPS";
    const BOOL chosen = request.Ask();
    std::printf("file: %d %s\n", chosen, chosen ? request.file : "");
}

}  // namespace

int main(int argc, char** argv) {
    // Ctrl-C ends the demo as it ends a program of the host: the terminal
    // put back, the status 130.
    ExitCleanlyOnInterrupt("demo: interrupted");
    bool batch = false;
    std::vector<std::string> shows;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--batch") {
            batch = true;
        } else if (arg == "about" || arg == "box" || arg == "file") {
            shows.push_back(arg);
        } else {
            std::fprintf(stderr, "usage: %s [--batch] [about|box|file]...\n", argv[0]);
            return 2;
        }
    }
    if (shows.empty()) shows = {"about", "box", "file"};

    std::unique_ptr<UserDriver> driver;
    if (!batch) driver = MakeTerminalDriver();
    if (driver == nullptr) driver = MakeBatchDriver(BatchOptions{});
    SetUserDriver(driver.get());
    const HWND owner =
        CreateWindow("DemoFrame", "Demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 640, 480, 0, 0, 0, nullptr);
    for (const std::string& show : shows) {
        if (show == "about") ShowAboutBox(owner);
        if (show == "box") ShowBox(owner);
        if (show == "file") ShowFileDialog(owner);
        std::fflush(stdout);
    }
    SetUserDriver(nullptr);
    DestroyWindow(owner);
    return 0;
}
