// Configuration mode: the stored count in the dialog, and back on OK.
#include "app/config_dlg.h"
#include "app/saver_app.h"
#include "app/settings.h"

void CSaverApp::RunConfigDialog() {
    CConfigDlg dialog;
    dialog.characterCount = SettingsGetWord("LumoCount", 1);
    if (dialog.DoModal() == IDOK) SettingsSetWord("LumoCount", int(dialog.characterCount));
}
