/*
 * Ties characterCount to the edit field in both directions; the range check follows the transfer,
 * so it tests the number just read.
 */
#include "app/config_dlg.h"

#include "res/resource.h"

namespace {

constexpr UINT kFewestCharacters = 1;
constexpr UINT kMostCharacters = 9;

}  // namespace

BEGIN_MESSAGE_MAP(CConfigDlg, CDialog)
END_MESSAGE_MAP()

CConfigDlg::CConfigDlg() : CDialog(IDD_CONFIG), characterCount(0) {}

void CConfigDlg::DoDataExchange(CDataExchange* exchange) {
    DDX_Text(exchange, IDC_COUNT, characterCount);
    DDV_MinMaxUInt(exchange, characterCount, kFewestCharacters, kMostCharacters);
}
