// Windows hosts start the saver with /p or /s and never hand over a window
// of their own by other means, so no hosted run is ever requested here.
#include "../saver_host.h"

bool SaverHostRequested(SaverHostRequest*) { return false; }

int SaverRequestedCharacterCount() { return -1; }

int SaverRequestedCharacterScale() { return 0; }

HBITMAP GrabHostPicture(HWND, int, int) { return nullptr; }

void FollowHostWindow(HWND) {}
