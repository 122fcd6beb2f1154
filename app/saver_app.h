// The application object: reads the command line, runs the chosen mode
// (configuration dialog, preview, full-screen saver or password request)
// and stores a fresh random seed at exit.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/framework/afx.h"
#include "platform/saver_host.h"
#include "platform/win32.h"
#include "saver/full_screen_group.h"

struct MonitorScene;

class CSaverApp : public CWinApp {
public:
    CSaverApp() = default;
    ~CSaverApp() override = default;

    // Nonzero when a saver window was made and the message loop should run.
    BOOL InitInstance() override;
    // Returns 0, the exit code of every mode.
    int ExitInstance() override;

    // Shows the configuration dialog and stores its result (app/config_dlg.cpp).
    void RunConfigDialog();

    int32_t fullScreenMode = 0;  // tells the exit hook to restore the input method
    int32_t savedImeState = 0;   // input method state before the full-screen window disabled it
    FullScreenGroup fullScreenGroup;  // the monitors' windows, when there are several

private:
    BOOL StartPreview(LPCSTR hostHandleText);
    BOOL StartFullScreen();
    BOOL StartOneFullScreen(const std::vector<MonitorScene>& monitors);
    BOOL StartOnMonitors(const std::vector<MonitorScene>& monitors);
    BOOL StartInHost(const SaverHostRequest& host);
};
