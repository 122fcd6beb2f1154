// Configuration mode: the stored count in the dialog, and back on OK.
#include "app/config_dlg.h"
#include "app/saver_app.h"
#include "app/settings.h"

namespace {

const char kNotStoredText[] = "The number of characters could not be stored.";

}  // namespace

// A count that could not be stored is not passed over in silence: the user
// is told, and the dialog comes back with the number to try again or cancel.
void CSaverApp::RunConfigDialog() {
    CConfigDlg dialog;
    dialog.characterCount = SettingsGetWord("LumoCount", 1);
    while (dialog.DoModal() == IDOK) {
        if (SettingsSetWord("LumoCount", int(dialog.characterCount))) return;
        AfxMessageBox(kNotStoredText, MB_OK);
    }
}
