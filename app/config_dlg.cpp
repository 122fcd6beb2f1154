// The configuration dialog, and the configuration mode that shows it with
// the stored count and stores what it gives back.
#include "app/config_dlg.h"

#include "app/saver_app.h"
#include "app/settings.h"
#include "res/resource.h"

namespace {

constexpr UINT kFewestCharacters = 1;
constexpr UINT kMostCharacters = 9;
const char kNotStoredText[] = "The number of characters could not be stored.";

}  // namespace

BEGIN_MESSAGE_MAP(CConfigDlg, CDialog)
END_MESSAGE_MAP()

CConfigDlg::CConfigDlg() : CDialog(IDD_CONFIG), characterCount(0) {}

void CConfigDlg::DoDataExchange(CDataExchange* exchange) {
    DDX_Text(exchange, IDC_COUNT, characterCount);
    DDV_MinMaxUInt(exchange, characterCount, kFewestCharacters, kMostCharacters);
}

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
