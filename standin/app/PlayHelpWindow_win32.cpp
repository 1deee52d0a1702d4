// Windows: the play window's help (PlayHelpWindow.h), a window of its own drawn in two columns,
// since a message box wraps long lines at a third of the screen.
#include "PlayHelpWindow.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayCommands.h"

namespace {

// Shows the help rows in a popup window that belongs to the play window. ShowPlayHelp measures the
// rows to size the window before it exists, and Paint measures them again with the same function,
// so the columns fit the size. At most one help window is open, tracked by g_help: ShowPlayHelp
// sets it and the window procedure clears it.
const char kHelpClass[] = "YulewoodPlayHelp";
constexpr int kMargin = 12;
constexpr int kColumnGap = 16;

// Null while no help window is open.
HWND g_help = nullptr;

struct Layout {
    int lineHeight = 16;
    int firstColumn = 0;  // the width of the widest gesture or key
    int secondColumn = 0; // ... of the widest text
    int width = 0;
    int height = 0;
};

// A stock font, which is shared and must not be deleted.
HFONT Font() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

int TextWidth(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The font must be selected before measuring, or the widths would be those of the device context's
// own font. The old one is put back at the end.
Layout Measure(HDC dc, const std::vector<PlayHelpRow>& rows) {
    Layout layout;
    HGDIOBJ was = SelectObject(dc, Font());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    layout.lineHeight = metrics.tmHeight + 2;
    int widest = 0, widestScript = 0;
    for (const PlayHelpRow& row : rows) {
        // Headings are left out, since they run across the columns and a long one would push the
        // texts to the right.
        if (!row.text.empty()) layout.firstColumn = std::max(layout.firstColumn, TextWidth(dc, row.what));
        layout.secondColumn = std::max(layout.secondColumn, TextWidth(dc, row.text));
        widestScript = std::max(widestScript, TextWidth(dc, row.script));
    }
    for (const PlayHelpRow& row : rows)
        if (row.text.empty()) widest = std::max(widest, TextWidth(dc, row.what));
    // The 12 is the indent Paint gives rows with text. Columns of 150, 400 and 120 need 12 + 150 +
    // 16 + 400 + 16 + 120 = 714 pixels, and 738 with both margins.
    widest = std::max(widest, 12 + layout.firstColumn + kColumnGap + layout.secondColumn + kColumnGap + widestScript);
    SelectObject(dc, was);
    layout.width = widest + 2 * kMargin;
    layout.height = static_cast<int>(rows.size() + 2) * layout.lineHeight + 2 * kMargin;
    return layout;
}

void Paint(HWND window) {
    // BeginPaint also marks the window as drawn; without it Windows would go on sending WM_PAINT.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    const std::vector<PlayHelpRow> rows = PlayHelpRows();
    const Layout layout = Measure(dc, rows);
    HGDIOBJ was = SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    int y = kMargin;
    for (const PlayHelpRow& row : rows) {
        const int x = row.text.empty() ? kMargin : kMargin + 12;
        if (row.text.empty() && y > kMargin) y += layout.lineHeight / 2; // a heading gets air above it
        TextOutA(dc, x, y, row.what.c_str(), static_cast<int>(row.what.size()));
        const int second = kMargin + 12 + layout.firstColumn + kColumnGap;
        if (!row.text.empty()) TextOutA(dc, second, y, row.text.c_str(), static_cast<int>(row.text.size()));
        // The script line, grey: what the recording will hold.
        SetTextColor(dc, RGB(110, 110, 110));
        TextOutA(dc, second + layout.secondColumn + kColumnGap, y, row.script.c_str(),
                 static_cast<int>(row.script.size()));
        // Back to black, or the next row would be grey from its first column on.
        SetTextColor(dc, RGB(0, 0, 0));
        y += layout.lineHeight;
    }
    const std::string close = "Any key or click closes this.";
    TextOutA(dc, kMargin, y + layout.lineHeight / 2, close.c_str(), static_cast<int>(close.size()));
    SelectObject(dc, was);
    EndPaint(window, &paint);
}

LRESULT CALLBACK HelpProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: DestroyWindow(window); return 0;
    // Reached however the window goes: by key, click, close button or along with its owner.
    // Clearing the handle here lets the next ShowPlayHelp open a new window.
    case WM_DESTROY: g_help = nullptr; return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

void ShowPlayHelp(void* ownerHandle) {
    HWND owner = static_cast<HWND>(ownerHandle);
    if (g_help) {
        SetForegroundWindow(g_help);
        return;
    }
    // The class can be registered only once per process. The flag stays false on failure, so the
    // next call tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA kind{};
        kind.lpfnWndProc = HelpProcedure;
        kind.hInstance = GetModuleHandleA(nullptr);
        kind.hCursor = LoadCursor(nullptr, IDC_ARROW);
        kind.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        kind.lpszClassName = kHelpClass;
        registered = RegisterClassA(&kind) != 0;
    }
    // The help window doesn't exist yet, so the text is measured on the owner's device context,
    // which must be released afterwards.
    HDC dc = GetDC(owner);
    const Layout layout = Measure(dc, PlayHelpRows());
    ReleaseDC(owner, dc);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER;
    // One line beyond Measure's height, which allows two besides the rows: the half-line gaps
    // above two headings and the closing line, plus that line itself, take two and a half.
    RECT frame{0, 0, layout.width + 24, layout.height + layout.lineHeight};
    // Grows the inner size by the border and caption. Left and top become negative, so the
    // window's size is taken as differences below.
    AdjustWindowRect(&frame, style, FALSE);
    RECT ownerAt{};
    GetWindowRect(owner, &ownerAt);
    g_help = CreateWindowA(kHelpClass, "Yulewood play: mouse and keys", style, ownerAt.left + 20, ownerAt.top + 40,
                           frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    if (g_help) {
        ShowWindow(g_help, SW_SHOW);
        SetFocus(g_help);
    }
}
