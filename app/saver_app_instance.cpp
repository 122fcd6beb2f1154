// The program's one application object, constructed before the framework
// starts and found by it through AfxGetApp().
#include "app/saver_app.h"

CSaverApp theSaverApp;
