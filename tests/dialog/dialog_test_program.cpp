// The configuration dialog in a process of its own, for tests that drive it
// from outside: the steps of the program's configuration mode over
// CConfigDlg, which also print what the field shows when it opens, each
// failed entry ("failure: parse" or "failure: range") and the result, so
// tests can tell the two prompts apart.
#include <cstdio>
#include <cstring>

#include "app/config_dlg.h"
#include "app/settings.h"
#include "platform/framework/afx.h"

namespace {

class ReportingConfigDlg : public CConfigDlg {
protected:
    BOOL OnInitDialog() override {
        BOOL result = CConfigDlg::OnInitDialog();
        char text[64] = "";
        GetDlgItemText(m_hWnd, 1008, text, sizeof text);
        std::printf("field: %s\n", text);
        std::fflush(stdout);
        return result;
    }

public:
    void OnDataExchangeFailure(DdxFailure failure, UINT minValue, UINT maxValue) override {
        std::printf("failure: %s\n", failure == DdxFailure::kOutOfRange ? "range" : "parse");
        std::fflush(stdout);
        CConfigDlg::OnDataExchangeFailure(failure, minValue, maxValue);
    }
};

int Report() {
    ReportingConfigDlg dialog;
    dialog.characterCount = SettingsGetWord("LumoCount", 1);
    INT_PTR result = dialog.DoModal();
    if (result == IDOK) SettingsSetWord("LumoCount", int(dialog.characterCount));
    std::printf("result: %s\n", result == IDOK ? "ok" : result == IDCANCEL ? "cancel" : "error");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CWinApp app;
    if (argc >= 2 && std::strcmp(argv[1], "report") == 0) return Report();
    return 64;
}
