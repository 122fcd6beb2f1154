// Which command-line switch an argument names.
#pragma once

#include "platform/win32.h"

// 1 when `argument` names the one-letter switch `letter`: one leading "-" or
// "/" is skipped, and only the next character counts, without regard to
// case. "/S", "-s", "Screen" and "/s:1234" all name "s".
int MatchSwitch(LPCSTR argument, LPCSTR letter);
