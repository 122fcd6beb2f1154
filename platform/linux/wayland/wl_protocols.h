// The client code of the wlr protocols, generated as C: the layer shell's
// get_layer_surface names a parameter `namespace`, which C++ reserves.
#pragma once

#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

#define namespace surface_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
#include "wlr-screencopy-unstable-v1-client-protocol.h"
