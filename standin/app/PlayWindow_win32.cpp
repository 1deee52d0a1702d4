// Windows: the play window (GDI). See PlayWindow.h and PlaySession.h.
//
// Supports: the scene and shelf band drawn by the scene renderer into one pixel buffer and
// blitted; a status line below; a steady 30 frames a second (the frame step runs from the
// message loop on a performance-counter schedule, never from painting, which only blits the
// last picture); left button press, drag, release and click; wheel and right click; keys and
// a menu; open and save dialogs; sound through winmm (ToyClips.h).
// Not supported: resizing (the scene has a fixed size), more than one window.
#include <windows.h>
#include <windowsx.h>
#include <commdlg.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "FileReplace.h"
#include "ModuleLoader.h"
#include "PlayCommands.h"
#include "PlayGuides.h"
#include "PlayHelpWindow.h"
#include "PlaySession.h"
#include "PlayWindow.h"
#include "Scene.h"
#include "StandinSceneDriver.h"
#include "ToyClips.h"
#include "ToyReload.h"
#include "ToyWatch.h"

namespace {

constexpr int kStatusHeight = 22;
constexpr int kCanvasHeight = scene::kSceneHeight + kShelfBandHeight;
constexpr int kClientHeight = kCanvasHeight + kStatusHeight;
const char kWindowClass[] = "YulewoodPlayWindow";

// Menu entries are numbered from here, one per row of kPlayCommands, in its order.
constexpr UINT kFirstMenuId = 100;

// The key names of the command table that are no letter, and their virtual-key codes.
const struct {
    const char* name;
    UINT key;
} kNamedKeys[] = {
    {"Tab", VK_TAB},
    {"Delete", VK_DELETE},
    {"F1", VK_F1},
    {"Escape", VK_ESCAPE},
};

// The virtual-key code of a key name of the table: a letter or digit is its own; 0 when unknown.
UINT KeyCode(const std::string& name) {
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
    for (const auto& named : kNamedKeys)
        if (name == named.name) return named.key;
    return 0;
}

struct PlayWindow {
    HWND window = nullptr;
    StandinSceneDriver driver;
    PlaySession* session = nullptr;
    ToyReload* reload = nullptr; // toys rebuilt while the window plays
    ToyWatch* watch = nullptr;
    std::string recordPath;
    bool guides = false;
    bool paused = false;
    std::vector<uint8_t> bgr; // the last picture, as a top-down DIB
    double frameRate = 0.0;   // 0: not measured since the last pause or dialog
    bool restartRate = false; // frames stopped for a while: measure afresh
    HFONT labelFont = nullptr;
};

PlayWindow* g_play = nullptr;

// A path under the program's folder is kept relative, so that a recording replays there.
std::string Portable(const std::string& path) {
    std::error_code error;
    const std::filesystem::path relative = std::filesystem::relative(path, std::filesystem::current_path(), error);
    if (error || relative.empty() || relative.generic_string().rfind("..", 0) == 0) return path;
    return relative.generic_string();
}

std::string AskForFile(bool saving) {
    char name[MAX_PATH] = "";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = g_play->window;
    dialog.lpstrFilter = "Saved scenes (*.saved)\0*.saved\0Scene scripts (*.scene)\0*.scene\0All files\0*.*\0";
    dialog.lpstrFile = name;
    dialog.nMaxFile = sizeof name;
    dialog.lpstrDefExt = "saved";
    dialog.Flags = saving ? OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR : OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    const BOOL chosen = saving ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    return chosen ? Portable(name) : "";
}

void SaveRecording(const std::string& path) {
    if (path.empty()) return;
    const std::string error = ReplaceFileContents(path, g_play->session->Recording());
    g_play->session->Say(error.empty() ? "recorded the play in " + path : "could not record the play: " + error);
}

void Redraw() {
    RenderCount count;
    Canvas canvas = DrawShownScene(count);
    g_play->session->SetShelfSlots(count.shelfSlots);
    DrawToyBox(canvas, g_play->session->ToyBox());
    if (g_play->guides) DrawGuides(canvas);
    // A top-down DIB of blue, green, red rows, each padded to 4 bytes.
    const size_t stride = (static_cast<size_t>(canvas.width) * 3 + 3) & ~size_t{3};
    g_play->bgr.assign(stride * canvas.height, 0);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const uint8_t* from = &canvas.rgb[(static_cast<size_t>(y) * canvas.width + x) * 3];
            uint8_t* to = &g_play->bgr[y * stride + x * 3];
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    InvalidateRect(g_play->window, nullptr, FALSE);
}

// The toy box's names, under their icons.
void PaintToyBoxNames(HDC dc) {
    HGDIOBJ was = SelectObject(dc, g_play->labelFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    for (const ToyBoxEntry& entry : g_play->session->ToyBox()) {
        RECT label{entry.slot.left, entry.slot.bottom - kToyBoxLabelHeight, entry.slot.right, entry.slot.bottom};
        DrawTextA(dc, entry.name.c_str(), static_cast<int>(entry.name.size()), &label,
                  DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    SetTextColor(dc, RGB(0, 0, 0));
    SelectObject(dc, was);
}

// Any area but the play area is named over the scene, so that floating ornaments without a tree
// are not taken for a fault.
void PaintAreaName(HDC dc) {
    const std::string area = g_play->session->ShownArea();
    if (area == "Play") return;
    const std::string text =
        area.empty() ? "No area is shown"
                     : "Area \"" + area + "\"" +
                           (area == "Limbo" ? ": where a tree's ornaments wait while the tree is not shown" : "") +
                           "  (Tab: back to Play)";
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 8, 6, text.c_str(), static_cast<int>(text.size()));
}

// Right of the status line: the area shown, and the frame rate while it runs.
std::string RateText() {
    const std::string area = g_play->session->ShownArea();
    std::string text = area.empty() ? "no area shown" : "area " + area;
    if (g_play->paused) return text + "  |  paused";
    if (g_play->frameRate <= 0.0) return text;
    char rate[32];
    std::snprintf(rate, sizeof rate, "  |  %.1f frames/s", g_play->frameRate);
    return text + rate;
}

void Paint(HDC dc) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = scene::kSceneWidth;
    info.bmiHeader.biHeight = -kCanvasHeight; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    if (!g_play->bgr.empty())
        SetDIBitsToDevice(dc, 0, 0, scene::kSceneWidth, kCanvasHeight, 0, 0, 0, kCanvasHeight, g_play->bgr.data(),
                          &info, DIB_RGB_COLORS);
    PaintToyBoxNames(dc);
    PaintAreaName(dc);
    RECT status{0, kCanvasHeight, scene::kSceneWidth, kClientHeight};
    FillRect(dc, &status, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const std::string rate = RateText();
    SetBkMode(dc, TRANSPARENT);
    SIZE size{};
    GetTextExtentPoint32A(dc, rate.c_str(), static_cast<int>(rate.size()), &size);
    const int rateLeft = scene::kSceneWidth - size.cx - 6;
    TextOutA(dc, rateLeft, kCanvasHeight + 3, rate.c_str(), static_cast<int>(rate.size()));
    // The words get what is left, ending in "..." when they do not fit.
    const std::string text = g_play->session->Status();
    RECT words{6, kCanvasHeight + 3, rateLeft - 12, kClientHeight};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &words,
              DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void UpdateTitle() {
    const std::string& path = g_play->session->ScenePath();
    const std::string title = "Wumple.exe - Yulewood play" + (path.empty() ? std::string() : " - " + path);
    SetWindowTextA(g_play->window, title.c_str());
}

// Before the scene is dropped (new, open, exit): true to go on. Unsaved changes are asked
// about; "Yes" saves them first, and a save that fails goes no further.
bool MayDropScene() {
    PlaySession& session = *g_play->session;
    if (!session.HasUnsavedChanges()) return true;
    const std::string where = session.ScenePath().empty() ? std::string("a file") : session.ScenePath();
    const std::string question = "The scene has changes that are not saved.\nSave them to " + where + " first?";
    const int answer =
        MessageBoxA(g_play->window, question.c_str(), "Wumple.exe - unsaved changes", MB_YESNOCANCEL | MB_ICONQUESTION);
    g_play->restartRate = true;
    if (answer == IDCANCEL) return false;
    if (answer == IDNO) return true;
    std::string path = session.ScenePath();
    if (path.empty()) path = AskForFile(true);
    return !path.empty() && session.SaveTo(path);
}

void Command(PlayCommandId command) {
    PlaySession& session = *g_play->session;
    switch (command) {
    case PlayCommandId::kNew:
        if (MayDropScene()) session.NewScene();
        break;
    case PlayCommandId::kOpen: {
        if (!MayDropScene()) break;
        const std::string path = AskForFile(false);
        if (!path.empty()) session.OpenFrom(path);
        break;
    }
    case PlayCommandId::kSave:
    case PlayCommandId::kSaveAs: {
        std::string path = command == PlayCommandId::kSave ? session.ScenePath() : "";
        if (path.empty()) path = AskForFile(true);
        if (!path.empty() && session.SaveTo(path)) SaveRecording(g_play->recordPath);
        break;
    }
    case PlayCommandId::kSaveRecording: {
        std::string path = g_play->recordPath;
        if (path.empty()) {
            path = AskForFile(true);
            g_play->recordPath = path;
            session.SetRecordPath(path);
        }
        SaveRecording(path);
        break;
    }
    case PlayCommandId::kExit: PostMessageA(g_play->window, WM_CLOSE, 0, 0); break;
    case PlayCommandId::kOtherArea: session.ShowOtherArea(); break;
    case PlayCommandId::kShelve: session.ShelveUnderCursor(); break;
    case PlayCommandId::kDelete: session.DeleteUnderCursor(); break;
    case PlayCommandId::kGuides:
        g_play->guides = !g_play->guides;
        session.Say(g_play->guides ? "guides on: the tree's branch area (green) and every sprite's rectangle (blue)"
                                   : "guides off");
        break;
    case PlayCommandId::kPause:
        g_play->paused = !g_play->paused;
        session.Say(g_play->paused ? "paused: no frame runs until P again" : "going on");
        break;
    case PlayCommandId::kHelp: ShowPlayHelp(g_play->window); break;
    }
    // A dialog or a pause stopped the frames: the rate is measured afresh.
    g_play->restartRate = true;
    UpdateTitle();
    Redraw();
}

// The command of menu entry `id`, or null.
const PlayCommand* MenuEntry(UINT id) {
    UINT next = kFirstMenuId;
    for (const PlayCommand* c = kPlayCommands; c->label; ++c, ++next)
        if (next == id) return c;
    return nullptr;
}

HMENU BuildMenu() {
    HMENU bar = CreateMenu();
    std::vector<std::string> menus; // in the order the table first names them
    for (const PlayCommand* c = kPlayCommands; c->label; ++c)
        if (std::find(menus.begin(), menus.end(), c->menu) == menus.end()) menus.push_back(c->menu);
    for (const std::string& name : menus) {
        HMENU menu = CreatePopupMenu();
        UINT id = kFirstMenuId;
        for (const PlayCommand* c = kPlayCommands; c->label; ++c, ++id)
            if (name == c->menu) AppendMenuA(menu, MF_STRING, id, PlayMenuText(*c).c_str());
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), ("&" + name).c_str());
    }
    return bar;
}

// Runs the command whose key this is, if any.
void KeyPressed(WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    for (const PlayCommand* c = kPlayCommands; c->label; ++c)
        for (const std::string& name : PlayCommandKeys(*c)) {
            std::string bare;
            bool needsControl = false;
            if (ParsePlayKey(name, bare, needsControl) && needsControl == control && KeyCode(bare) == key) {
                Command(c->id);
                return;
            }
        }
}

XPoint MousePoint(LPARAM lParam) { return XPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!g_play || !g_play->session) return DefWindowProcA(window, message, wParam, lParam);
    PlaySession& session = *g_play->session;
    switch (message) {
    case WM_LBUTTONDOWN:
        SetCapture(window);
        session.ButtonDown(MousePoint(lParam));
        return 0;
    case WM_MOUSEMOVE: session.MouseMove(MousePoint(lParam)); return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        session.ButtonUp(MousePoint(lParam));
        return 0;
    case WM_RBUTTONDOWN: session.RightClick(MousePoint(lParam)); return 0;
    case WM_MOUSEWHEEL: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window, &p);
        session.Wheel(XPoint{p.x, p.y}, GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
        return 0;
    }
    case WM_KEYDOWN: KeyPressed(wParam); return 0;
    case WM_COMMAND:
        if (const PlayCommand* entry = MenuEntry(LOWORD(wParam))) Command(entry->id);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Paint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        if (!MayDropScene()) return 0;
        SaveRecording(g_play->recordPath);
        DestroyWindow(window);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool MakeWindow() {
    WNDCLASSA kind{};
    kind.lpfnWndProc = WindowProcedure;
    kind.hInstance = GetModuleHandleA(nullptr);
    kind.hCursor = LoadCursor(nullptr, IDC_ARROW);
    kind.lpszClassName = kWindowClass;
    if (!RegisterClassA(&kind)) return false;
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, scene::kSceneWidth, kClientHeight};
    HMENU menu = BuildMenu();
    AdjustWindowRect(&frame, style, TRUE);
    g_play->window = CreateWindowA(kWindowClass, "Wumple.exe - Yulewood play", style, 0, 0, frame.right - frame.left,
                                   frame.bottom - frame.top, nullptr, menu, kind.hInstance, nullptr);
    return g_play->window != nullptr;
}

constexpr int kPollsPerSecond = 8;

// The toys folder looked at: a rebuilt toy is reloaded, one that stays broken is refused.
void PollToys(uint64_t nowMs) {
    for (const ToyFileChange& change : g_play->watch->Poll(nowMs)) {
        if (change.state == ToyFileChange::kReady)
            g_play->reload->Reload(change.path);
        else if (change.state == ToyFileChange::kBroken)
            g_play->reload->Refuse(change.path, change.problem);
        else
            std::cout << ToyFileName(change.path) << " is not ready yet (" << change.problem << "); looking again\n"
                      << std::flush;
        UpdateTitle();
        Redraw();
    }
}

// Frames at a steady rate from the performance counter; messages are handled in between.
int RunLoop() {
    LARGE_INTEGER frequency, now, next, rateStart, lastPoll{};
    QueryPerformanceFrequency(&frequency);
    const LONGLONG period = frequency.QuadPart / scene::kFramesPerSecond;
    QueryPerformanceCounter(&next);
    rateStart = next;
    int framesCounted = 0;
    int ratesShown = 0;
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        QueryPerformanceCounter(&now);
        if (now.QuadPart < next.QuadPart) {
            const DWORD wait = static_cast<DWORD>((next.QuadPart - now.QuadPart) * 1000 / frequency.QuadPart);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
            continue;
        }
        if (now.QuadPart - lastPoll.QuadPart >= frequency.QuadPart / kPollsPerSecond) {
            lastPoll = now;
            PollToys(static_cast<uint64_t>(now.QuadPart * 1000 / frequency.QuadPart));
        }
        // Paused, or after a dialog that held the frames up: what is measured starts now.
        if (g_play->paused || g_play->restartRate) {
            g_play->restartRate = false;
            g_play->frameRate = 0.0;
            framesCounted = 0;
            rateStart = now;
        }
        if (!g_play->paused) {
            g_play->reload->Frame();
            ++framesCounted;
        }
        Redraw();
        next.QuadPart += period;
        if (now.QuadPart - next.QuadPart > 5 * period)
            next.QuadPart = now.QuadPart + period; // fell behind: no catching up
        if (!g_play->paused && now.QuadPart - rateStart.QuadPart >= frequency.QuadPart) {
            g_play->frameRate =
                framesCounted * static_cast<double>(frequency.QuadPart) / (now.QuadPart - rateStart.QuadPart);
            framesCounted = 0;
            rateStart = now;
            // Every tenth second's rate goes to the output too, for measuring.
            if (++ratesShown % 10 == 0) {
                std::printf("frame rate: %.1f frames/s with %d sprites\n", g_play->frameRate, scene::SpriteCount());
                std::fflush(stdout);
            }
        }
    }
}

} // namespace

int RunPlayWindow(const PlayOptions& options) {
    // Everything is relative to the program's folder, where the toys folder is, so that the
    // recorded script replays from there.
    const std::string scenePath =
        options.scenePath.empty() ? "" : std::filesystem::absolute(options.scenePath).string();
    const std::string recordPath =
        options.recordPath.empty() ? "" : std::filesystem::absolute(options.recordPath).string();
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::filesystem::current_path(std::filesystem::path(program).parent_path());

    // Every toy plays from a copy of its file, so the build can write the file meanwhile.
    ToyWatch watch("toys", LookAtToyFile);
    ToyVersions versions("toy-versions");
    std::vector<std::string> problems;
    const std::vector<std::string> toys = watch.ToyPaths();
    PlayWindow play;
    g_play = &play;
    PlaySession session(play.driver, {}, &std::cout);
    ToyReload reload(play.driver, session, versions);
    reload.Start(toys);
    std::vector<ToyBoxEntry> box = ReadToyBox(toys, problems);
    for (const std::string& problem : problems) std::cout << "toy box: " << problem << "\n";
    std::cout << "toy box: " << box.size() << " objects from " << toys.size() << " toys in "
              << (std::filesystem::current_path() / "toys").string() << "\n";

    // A key the table names that this platform cannot map would silently do nothing: say so.
    for (const PlayCommand* c = kPlayCommands; c->label; ++c)
        for (const std::string& name : PlayCommandKeys(*c)) {
            std::string key;
            bool control = false;
            if (!ParsePlayKey(name, key, control) || KeyCode(key) == 0)
                std::cout << "play window: the key \"" << name << "\" of \"" << c->label << "\" has no key code here\n";
        }

    session.SetToyBox(box);
    play.session = &session;
    play.reload = &reload;
    play.watch = &watch;
    // Where each icon is, so that a person (or a test) reading the output can find it by name.
    for (const ToyBoxEntry& entry : session.ToyBox())
        std::cout << "toy box: " << entry.name << ", object " << entry.loadIndex << " of " << entry.modulePath
                  << ", at " << entry.slot.left << " " << entry.slot.top << " (" << entry.slot.Width() << " x "
                  << entry.slot.Height() << ")\n";
    play.recordPath = recordPath.empty() ? "" : Portable(recordPath);
    session.SetRecordPath(play.recordPath);
    play.labelFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SetClipsAudible(true);
    if (!scenePath.empty()) {
        const std::string path = Portable(scenePath);
        if (std::filesystem::exists(path))
            session.OpenFrom(path);
        else
            session.SetScenePath(path);
    }
    if (!MakeWindow()) {
        std::cerr << "Wumple.exe: cannot open a window (Windows error " << GetLastError() << ")\n";
        return 1;
    }
    ShowWindow(play.window, SW_SHOW);
    UpdateTitle();
    Redraw();
    UpdateWindow(play.window);
    POINT origin{0, 0};
    ClientToScreen(play.window, &origin);
    std::cout << "play window: client area at " << origin.x << " " << origin.y << " (" << scene::kSceneWidth << " x "
              << kClientHeight << ")\n"
              << std::flush;
    const int status = RunLoop();
    g_play = nullptr;
    return status;
}
