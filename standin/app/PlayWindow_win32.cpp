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
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "FileReplace.h"
#include "ModuleLoader.h"
#include "PlayGuides.h"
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

enum MenuCommand : UINT {
    kNew = 100, kOpen, kSave, kSaveAs, kSaveRecording, kExit,
    kOtherArea, kShelve, kDelete, kGuides, kPause, kHelp,
};

// Keys with the Ctrl key held, and without.
struct KeyCommand {
    UINT key;
    bool control;
    MenuCommand command;
};
const KeyCommand kKeys[] = {
    {'N', true, kNew},        {'O', true, kOpen},      {'S', true, kSave},
    {'R', true, kSaveRecording},
    {VK_TAB, false, kOtherArea}, {'S', false, kShelve}, {VK_DELETE, false, kDelete},
    {'G', false, kGuides},    {'P', false, kPause},    {VK_F1, false, kHelp},
    {'H', false, kHelp},
};

struct PlayWindow {
    HWND window = nullptr;
    StandinSceneDriver driver;
    PlaySession* session = nullptr;
    ToyReload* reload = nullptr;   // toys rebuilt while the window plays
    ToyWatch* watch = nullptr;
    std::string recordPath;
    bool guides = false;
    bool paused = false;
    std::vector<uint8_t> bgr; // the last picture, as a top-down DIB
    double frameRate = 0.0;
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
    std::cout << (error.empty() ? "recorded the play in " + path : "could not record the play: " + error) << "\n"
              << std::flush;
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
    RECT status{0, kCanvasHeight, scene::kSceneWidth, kClientHeight};
    FillRect(dc, &status, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    char rate[64];
    std::snprintf(rate, sizeof rate, "%s%.1f frames/s", g_play->paused ? "paused  " : "", g_play->frameRate);
    const std::string text = g_play->session->Status();
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 6, kCanvasHeight + 3, text.c_str(), static_cast<int>(text.size()));
    SIZE size{};
    GetTextExtentPoint32A(dc, rate, static_cast<int>(std::strlen(rate)), &size);
    TextOutA(dc, scene::kSceneWidth - size.cx - 6, kCanvasHeight + 3, rate, static_cast<int>(std::strlen(rate)));
}

void UpdateTitle() {
    const std::string& path = g_play->session->ScenePath();
    const std::string title = "Wumple.exe - Yulewood play" + (path.empty() ? std::string() : " - " + path);
    SetWindowTextA(g_play->window, title.c_str());
}

void Command(MenuCommand command) {
    PlaySession& session = *g_play->session;
    switch (command) {
    case kNew: session.NewScene(); break;
    case kOpen: {
        const std::string path = AskForFile(false);
        if (!path.empty()) session.OpenFrom(path);
        break;
    }
    case kSave:
    case kSaveAs: {
        std::string path = command == kSave ? session.ScenePath() : "";
        if (path.empty()) path = AskForFile(true);
        if (!path.empty() && session.SaveTo(path)) SaveRecording(g_play->recordPath);
        break;
    }
    case kSaveRecording: {
        std::string path = g_play->recordPath;
        if (path.empty()) path = g_play->recordPath = AskForFile(true);
        SaveRecording(path);
        break;
    }
    case kExit: PostMessageA(g_play->window, WM_CLOSE, 0, 0); break;
    case kOtherArea: session.ShowOtherArea(); break;
    case kShelve: session.ShelveUnderCursor(); break;
    case kDelete: session.DeleteUnderCursor(); break;
    case kGuides: g_play->guides = !g_play->guides; break;
    case kPause: g_play->paused = !g_play->paused; break;
    case kHelp: MessageBoxA(g_play->window, PlayHelpText(), "Yulewood play: mouse and keys", MB_OK); break;
    }
    UpdateTitle();
    Redraw();
}

HMENU BuildMenu() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kNew, "&New scene\tCtrl+N");
    AppendMenuA(file, MF_STRING, kOpen, "&Open...\tCtrl+O");
    AppendMenuA(file, MF_STRING, kSave, "&Save\tCtrl+S");
    AppendMenuA(file, MF_STRING, kSaveAs, "Save &as...");
    AppendMenuA(file, MF_STRING, kSaveRecording, "Save the play as a &script\tCtrl+R");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, kExit, "E&xit");
    HMENU view = CreatePopupMenu();
    AppendMenuA(view, MF_STRING, kOtherArea, "&Other area (Limbo) and back\tTab");
    AppendMenuA(view, MF_STRING, kGuides, "&Guides: branch area and rectangles\tG");
    AppendMenuA(view, MF_STRING, kPause, "&Pause\tP");
    HMENU sprite = CreatePopupMenu();
    AppendMenuA(sprite, MF_STRING, kShelve, "Put on the &shelf\tS");
    AppendMenuA(sprite, MF_STRING, kDelete, "&Delete\tDel");
    HMENU help = CreatePopupMenu();
    AppendMenuA(help, MF_STRING, kHelp, "&Mouse and keys\tF1");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sprite), "&Sprite");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
    return bar;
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
    case WM_KEYDOWN: {
        const bool control = GetKeyState(VK_CONTROL) < 0;
        for (const KeyCommand& key : kKeys)
            if (key.key == wParam && key.control == control) Command(key.command);
        return 0;
    }
    case WM_COMMAND: Command(static_cast<MenuCommand>(LOWORD(wParam))); return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Paint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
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
        if (change.state == ToyFileChange::kReady) g_play->reload->Reload(change.path);
        else if (change.state == ToyFileChange::kBroken) g_play->reload->Refuse(change.path, change.problem);
        else std::cout << ToyFileName(change.path) << " is not ready yet (" << change.problem << "); looking again\n" << std::flush;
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
        if (!g_play->paused) {
            g_play->reload->Frame();
            ++framesCounted;
        }
        Redraw();
        next.QuadPart += period;
        if (now.QuadPart - next.QuadPart > 5 * period) next.QuadPart = now.QuadPart + period; // fell behind: no catching up
        if (now.QuadPart - rateStart.QuadPart >= frequency.QuadPart) {
            g_play->frameRate = framesCounted * static_cast<double>(frequency.QuadPart) / (now.QuadPart - rateStart.QuadPart);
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
    const std::string scenePath = options.scenePath.empty() ? "" : std::filesystem::absolute(options.scenePath).string();
    const std::string recordPath = options.recordPath.empty() ? "" : std::filesystem::absolute(options.recordPath).string();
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

    session.SetToyBox(box);
    play.session = &session;
    play.reload = &reload;
    play.watch = &watch;
    play.recordPath = recordPath.empty() ? "" : Portable(recordPath);
    SetClipsAudible(true);
    if (!scenePath.empty()) {
        const std::string path = Portable(scenePath);
        if (std::filesystem::exists(path)) session.OpenFrom(path);
        else session.SetScenePath(path);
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
