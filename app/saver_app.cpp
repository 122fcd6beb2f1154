// CSaverApp: the benchmark switch, the stored seed, the choice of mode from
// the command line or a host's request, and the start of each mode's window.
#include "app/saver_app.h"

#include <cstdlib>
#include <cstring>

#include "anim/animation_tick.h"
#include "anim/random.h"
#include "app/command_line.h"
#include "app/settings.h"
#include "platform/monitor_density.h"
#include "saver/character_scale.h"
#include "saver/full_screen_group.h"
#include "saver/instance_seed.h"
#include "saver/monitor_scenes.h"
#include "saver/saver_full_wnd.h"
#include "saver/saver_wnd.h"

namespace {

constexpr uint32_t kDefaultSeed = 1102;

// The stored seed is 4 bytes, little-endian; a shorter value fills the low bytes.
uint32_t StoredSeed() {
    uint8_t bytes[4] = {0, 0, 0, 0};
    if (!SettingsGetBinary("RandomSeed", bytes, sizeof bytes)) return kDefaultSeed;
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The count named on the command line for this run, else the stored one.
int CharacterCountForRun() {
    int requested = SaverRequestedCharacterCount();
    return requested >= 0 ? requested : SettingsGetWord("LumoCount", 1);
}

// The characters' scale on a monitor: the command line's, else its density's.
int ScaleOnMonitor(const MonitorScene& monitor) {
    return CharacterScaleFor(SaverRequestedCharacterScale(), monitor.rect.right - monitor.rect.left,
                             monitor.rect.bottom - monitor.rect.top, monitor.pixelsPerInch);
}

// The monitor that shows most of a window, as a scene of its own would see it.
MonitorScene MonitorOfWindow(HWND window) {
    MonitorScene scene;
    HMONITOR monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && ::GetMonitorInfo(monitor, &info)) {
        scene.rect = info.rcMonitor;
        scene.pixelsPerInch = MonitorPixelsPerInch(monitor);
    }
    return scene;
}

void StoreSeed(uint32_t seed) {
    const uint8_t bytes[4] = {uint8_t(seed), uint8_t(seed >> 8), uint8_t(seed >> 16), uint8_t(seed >> 24)};
    SettingsSetBinary("RandomSeed", bytes, sizeof bytes);
}

// Benchmark-only: LUMO_BENCH_REDRAW_ALL=1 makes every tick erase, redraw and
// repaint every character's box, so that the cost of skipping what did not
// change can be measured on the same binary. Never set it in use.
void ApplyBenchmarkSwitches() {
    const char* redrawAll = std::getenv("LUMO_BENCH_REDRAW_ALL");
    if (redrawAll && std::strcmp(redrawAll, "1") == 0) SetUnchangedPicturesSkipped(false);
}

}  // namespace

BOOL CSaverApp::InitInstance() {
    ApplyBenchmarkSwitches();
    Enable3dControls();
    SeedRandom(StoredSeed());
    fullScreenMode = 0;

    // A screen-saver daemon's window comes before the Windows switches.
    SaverHostRequest host;
    if (SaverHostRequested(&host)) return StartInHost(host);

    int argumentCount = __argc;
    LPCSTR mode = argumentCount > 1 ? __argv[1] : "";
    if (argumentCount <= 1 || MatchSwitch(mode, "c")) {
        RunConfigDialog();
        return FALSE;
    }
    if (argumentCount >= 3 && MatchSwitch(mode, "p")) return StartPreview(__argv[2]);
    if (MatchSwitch(mode, "s")) return StartFullScreen();
    if (MatchSwitch(mode, "a")) {
        AfxMessageBox("パスワードの設定はできません", MB_OK);
        return FALSE;
    }
    return FALSE;
}

// A child of the host's window with a 640x480 scene stretched over it. A
// handle that names no window ends the program at once, without a word.
BOOL CSaverApp::StartPreview(LPCSTR hostHandleText) {
    HWND hostHandle = PreviewHandleFromText(hostHandleText);
    if (!hostHandle || !::IsWindow(hostHandle)) return FALSE;
    CWnd* host = CWnd::FromHandle(hostHandle);
    CSaverWnd* window = new CSaverWnd(TRUE);
    RECT hostClient{};
    ::GetClientRect(hostHandle, &hostClient);
    window->sceneWidth = kPreviewSceneWidth;
    window->sceneHeight = kPreviewSceneHeight;
    if (!window->CreateSaverWindow(0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, hostClient, host)) {
        delete window;  // no window was left, so it cannot delete itself
        return FALSE;
    }
    window->characterCount = SettingsGetWord("LumoCount", 1);
    m_pMainWnd = window;
    return TRUE;
}

// A top-most pop-up over the whole screen, with the input method disabled
// while it runs; with several monitors, one over each of them.
BOOL CSaverApp::StartFullScreen() {
    fullScreenMode = 1;
    std::vector<MonitorScene> monitors = ArrangeMonitorScenes(ListedMonitors());
    BOOL started = OneScreenWindowCovers(monitors, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN))
                       ? StartOneFullScreen(monitors)
                       : StartOnMonitors(monitors);
    if (!started) {
        fullScreenMode = 0;  // the input method was never touched
        return FALSE;
    }
    savedImeState = ::WINNLSEnableIME(m_pMainWnd->GetSafeHwnd(), FALSE);
    return TRUE;
}

// `monitors` holds the screen's one monitor, or none when the system names none.
BOOL CSaverApp::StartOneFullScreen(const std::vector<MonitorScene>& monitors) {
    CSaverFullWnd* window = new CSaverFullWnd();
    window->sceneWidth = ::GetSystemMetrics(SM_CXSCREEN);
    window->sceneHeight = ::GetSystemMetrics(SM_CYSCREEN);
    window->characterCount = CharacterCountForRun();
    MonitorScene screen;
    screen.rect = RECT{0, 0, window->sceneWidth, window->sceneHeight};
    window->monitorScale = ScaleOnMonitor(monitors.empty() ? screen : monitors.front());
    if (!window->CreateFullScreen()) {
        delete window;
        return FALSE;
    }
    m_pMainWnd = window;
    return TRUE;
}

// A window, a scene, a cast and a seed of its own for each monitor; the
// primary monitor's is the main window. A monitor whose window cannot be
// made stays as it is.
BOOL CSaverApp::StartOnMonitors(const std::vector<MonitorScene>& monitors) {
    const int characterCount = CharacterCountForRun();
    for (size_t index = 0; index < monitors.size(); ++index) {
        const RECT& rect = monitors[index].rect;
        CSaverFullWnd* window = new CSaverFullWnd();
        window->sceneWidth = rect.right - rect.left;
        window->sceneHeight = rect.bottom - rect.top;
        window->characterCount = characterCount;
        window->seedSalt = InstanceSalt(index + 1, ::GetTickCount());
        window->monitorScale = ScaleOnMonitor(monitors[index]);
        fullScreenGroup.Add(window);
        if (!window->CreateOnMonitor(rect)) {
            fullScreenGroup.Remove(window);
            delete window;
            continue;
        }
        if (!m_pMainWnd) m_pMainWnd = window;
    }
    return m_pMainWnd ? TRUE : FALSE;
}

// A window someone else owns: the daemon's, its settings program's preview
// or the root. The daemon keeps the input and the unblanking; the window
// ends with its host or on a stop signal. A host at least 640x480 gets a
// scene of its own size over the picture it offers; a smaller one the
// preview's teal scene, scaled.
BOOL CSaverApp::StartInHost(const SaverHostRequest& host) {
    RECT hostClient{};
    if (!host.window || !::IsWindow(host.window) || !::GetClientRect(host.window, &hostClient)) return FALSE;
    CSaverWnd* window = new CSaverWnd(TRUE);
    window->hostWindow = host.window;
    // A daemon starts one such process per monitor, all in the same second.
    uint64_t identity = uint64_t(reinterpret_cast<uintptr_t>(host.window)) ^ uint64_t(::GetCurrentProcessId()) << 32;
    window->seedSalt = InstanceSalt(identity, ::GetTickCount());
    window->ChooseHostedScene(hostClient.right, hostClient.bottom);
    window->monitorScale = ScaleOnMonitor(MonitorOfWindow(host.window));
    // Shown only once it follows its host, so that no window manager takes it.
    if (!window->CreateSaverWindow(0, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, hostClient,
                                   CWnd::FromHandle(host.window))) {
        delete window;
        return FALSE;
    }
    window->characterCount = CharacterCountForRun();
    FollowHostWindow(window->GetSafeHwnd());
    ::ShowWindow(window->GetSafeHwnd(), SW_SHOW);
    m_pMainWnd = window;
    return TRUE;
}

int CSaverApp::ExitInstance() {
    if (fullScreenMode) ::WINNLSEnableIME(nullptr, savedImeState);
    StoreSeed(uint32_t(NextRandom()));
    return 0;
}
