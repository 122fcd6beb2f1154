/* A window for tests: an xdg_toplevel of one solid colour, with the app id
 * "lumo-test-window", that tells on standard output (one line each) what it
 * gets from the compositor:
 *   shown WIDTH HEIGHT       its picture of that size reached the screen
 *   pointer-enter X Y        the pointer entered it at (X, Y)
 *   pointer-motion X Y       the pointer moved to (X, Y)
 *   pointer-leave
 *   button CODE pressed|released
 *   keyboard-enter / keyboard-leave
 *   key CODE pressed|released
 * Usage: test_window WIDTH HEIGHT RRGGBB. It takes the size the compositor
 * asks for, and its own where the compositor leaves it the choice. Exits 0
 * when the compositor closes it, 1 when the connection is lost (or never
 * made). */
#define _GNU_SOURCE
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

// The state every listener shares: main keeps the one instance on its stack and passes its address
// as the listeners' data, so it must outlive the dispatch loop. The registry fills in the globals,
// the seat the input devices, and the configure events the sizes and the buffer.
struct window {
  struct wl_compositor *compositor;
  struct wl_shm *shm;
  struct xdg_wm_base *wm_base;
  struct wl_seat *seat;
  struct wl_pointer *pointer;
  struct wl_keyboard *keyboard;
  struct wl_surface *surface;
  struct xdg_surface *xdg_surface;
  struct xdg_toplevel *toplevel;
  // The buffer attached last; NULL until the first configure, which therefore always draws.
  struct wl_buffer *buffer;
  int own_width, own_height;
  // The compositor's latest wish, where 0 leaves that side to own_width or own_height.
  int asked_width, asked_height;
  // The size of the current buffer, set just before it is made.
  int width, height;
  uint32_t color;
  int closed;
};

// The comparison keeps the buffer in use: a release of the current one only means that the
// compositor has finished reading it.
static void buffer_released(void *data, struct wl_buffer *buffer) {
  struct window *window = data;
  // An earlier size's buffer is let go once the compositor is done with it.
  if (buffer != window->buffer) wl_buffer_destroy(buffer);
}
static const struct wl_buffer_listener buffer_listener = {buffer_released};

/* A shared-memory buffer of the window's size, filled with its colour. */
static struct wl_buffer *solid_buffer(struct window *window) {
  // Four bytes a pixel and no padding: 320 by 240 gives a stride of 1280 and a size of 307200
  // bytes, which is 76800 pixels.
  int stride = window->width * 4;
  size_t size = (size_t)stride * (size_t)window->height;
  // A new memfd is empty, so ftruncate has to give it its size before the mapping is written;
  // touching pages beyond its end would raise SIGBUS.
  int fd = memfd_create("lumo-test-window", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, (off_t)size) != 0) {
    perror("test_window: shared memory");
    exit(1);
  }
  uint32_t *pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    perror("test_window: mmap");
    exit(1);
  }
  for (size_t i = 0; i < size / 4; ++i) pixels[i] = window->color;
  // The pixels live in the memfd, not in this mapping, so the compositor still sees them after the
  // unmap.
  munmap(pixels, size);
  struct wl_shm_pool *pool = wl_shm_create_pool(window->shm, fd, (int32_t)size);
  struct wl_buffer *buffer =
      wl_shm_pool_create_buffer(pool, 0, window->width, window->height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when it
  // queued the request, so both can go at once.
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_buffer_add_listener(buffer, &buffer_listener, window);
  return buffer;
}

// A frame callback fires once, so its proxy is destroyed here; the next new picture asks for
// another.
static void frame_done(void *data, struct wl_callback *callback, uint32_t time) {
  struct window *window = data;
  (void)time;
  wl_callback_destroy(callback);
  printf("shown %d %d\n", window->width, window->height);
}
static const struct wl_callback_listener frame_listener = {frame_done};

// Ends a configure sequence: toplevel_configured has already stored the wanted size, and here it
// is acknowledged and drawn. The acknowledgement has to come before the commit that answers it.
static void surface_configured(void *data, struct xdg_surface *xdg_surface, uint32_t serial) {
  struct window *window = data;
  xdg_surface_ack_configure(xdg_surface, serial);
  // Each side is chosen by itself: with an own size of 300 by 200, a request of 0 by 0 gives 300
  // by 200, and one of 800 by 0 gives 800 by 200.
  int width = window->asked_width > 0 ? window->asked_width : window->own_width;
  int height = window->asked_height > 0 ? window->asked_height : window->own_height;
  // A configure that changes only states, such as activation, keeps the picture. The commit still
  // applies the acknowledgement, but no frame callback is requested, so no further "shown" line
  // follows.
  if (window->buffer && width == window->width && height == window->height) {
    wl_surface_commit(window->surface);
    return;
  }
  // solid_buffer reads the size from the window, so it has to be stored first.
  window->width = width;
  window->height = height;
  window->buffer = solid_buffer(window);
  // Attach, damage and the frame request are pending state that the one commit below applies
  // together; a frame requested after it would wait for a later commit.
  wl_surface_attach(window->surface, window->buffer, 0, 0);
  wl_surface_damage_buffer(window->surface, 0, 0, width, height);
  // The first frame after a new picture tells the script it is on the screen.
  wl_callback_add_listener(wl_surface_frame(window->surface), &frame_listener, window);
  // The buffer of an earlier size goes when the compositor releases it.
  wl_surface_commit(window->surface);
}
static const struct xdg_surface_listener xdg_surface_listener = {surface_configured};

// Only notes the wish; drawing waits for the xdg_surface configure that closes the sequence.
static void toplevel_configured(void *data, struct xdg_toplevel *toplevel, int32_t width, int32_t height,
                                struct wl_array *states) {
  struct window *window = data;
  (void)toplevel;
  (void)states;
  window->asked_width = width;
  window->asked_height = height;
}
static void toplevel_closed(void *data, struct xdg_toplevel *toplevel) {
  struct window *window = data;
  (void)toplevel;
  // Only a flag, so that main leaves its loop after the running dispatch has returned.
  window->closed = 1;
}
static const struct xdg_toplevel_listener toplevel_listener = {toplevel_configured, toplevel_closed};

static void pinged(void *data, struct xdg_wm_base *wm_base, uint32_t serial) {
  (void)data;
  // A compositor may treat a client that leaves pings unanswered as hung.
  xdg_wm_base_pong(wm_base, serial);
}
static const struct xdg_wm_base_listener wm_base_listener = {pinged};

static void pointer_enter(void *data, struct wl_pointer *pointer, uint32_t serial, struct wl_surface *surface,
                          wl_fixed_t x, wl_fixed_t y) {
  (void)data, (void)pointer, (void)serial, (void)surface;
  // Coordinates are relative to the surface, in 24.8 fixed point; the fraction is cut off, so 2688
  // (10.5) prints as 10.
  printf("pointer-enter %d %d\n", wl_fixed_to_int(x), wl_fixed_to_int(y));
}
static void pointer_leave(void *data, struct wl_pointer *pointer, uint32_t serial, struct wl_surface *surface) {
  (void)data, (void)pointer, (void)serial, (void)surface;
  printf("pointer-leave\n");
}
static void pointer_motion(void *data, struct wl_pointer *pointer, uint32_t time, wl_fixed_t x, wl_fixed_t y) {
  (void)data, (void)pointer, (void)time;
  printf("pointer-motion %d %d\n", wl_fixed_to_int(x), wl_fixed_to_int(y));
}
static void pointer_button(void *data, struct wl_pointer *pointer, uint32_t serial, uint32_t time,
                           uint32_t button, uint32_t state) {
  (void)data, (void)pointer, (void)serial, (void)time;
  // The code is the one from linux/input-event-codes.h: BTN_LEFT prints as 272.
  printf("button %u %s\n", button, state == WL_POINTER_BUTTON_STATE_PRESSED ? "pressed" : "released");
}
// Does nothing, but has to exist: libwayland aborts when an event arrives for a NULL listener
// entry.
static void pointer_axis(void *data, struct wl_pointer *pointer, uint32_t time, uint32_t axis, wl_fixed_t value) {
  (void)data, (void)pointer, (void)time, (void)axis, (void)value;
}
// These five are all the events of version 1, the version the pointer inherits from the seat;
// binding the seat higher would need more handlers.
static const struct wl_pointer_listener pointer_listener = {pointer_enter, pointer_leave, pointer_motion,
                                                            pointer_button, pointer_axis};

static void keymap_given(void *data, struct wl_keyboard *keyboard, uint32_t format, int32_t fd, uint32_t size) {
  (void)data, (void)keyboard, (void)format, (void)size;
  // The descriptor belongs to the receiver, so it is closed even though the keymap is not used;
  // otherwise each keymap would leak one.
  close(fd);
}
// Keys already held on entry come in the array and are not reported.
static void keyboard_enter(void *data, struct wl_keyboard *keyboard, uint32_t serial, struct wl_surface *surface,
                           struct wl_array *keys) {
  (void)data, (void)keyboard, (void)serial, (void)surface, (void)keys;
  printf("keyboard-enter\n");
}
static void keyboard_leave(void *data, struct wl_keyboard *keyboard, uint32_t serial, struct wl_surface *surface) {
  (void)data, (void)keyboard, (void)serial, (void)surface;
  printf("keyboard-leave\n");
}
static void key_changed(void *data, struct wl_keyboard *keyboard, uint32_t serial, uint32_t time, uint32_t key,
                        uint32_t state) {
  (void)data, (void)keyboard, (void)serial, (void)time;
  // A raw evdev code, independent of the layout: the key KEY_A prints as 30.
  printf("key %u %s\n", key, state == WL_KEYBOARD_KEY_STATE_PRESSED ? "pressed" : "released");
}
static void modifiers_changed(void *data, struct wl_keyboard *keyboard, uint32_t serial, uint32_t depressed,
                              uint32_t latched, uint32_t locked, uint32_t group) {
  (void)data, (void)keyboard, (void)serial, (void)depressed, (void)latched, (void)locked, (void)group;
}
static const struct wl_keyboard_listener keyboard_listener = {keymap_given, keyboard_enter, keyboard_leave,
                                                              key_changed, modifiers_changed};

// Each event carries the full set, not a change. With pointer as 1 and keyboard as 2, a 3 followed
// by a 2 creates both devices and then drops the pointer, as when a virtual pointer's program
// ends.
static void seat_capabilities(void *data, struct wl_seat *seat, uint32_t capabilities) {
  struct window *window = data;
  int has_pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  int has_keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  // Testing the stored proxy keeps a repeated event from creating a second pointer, which would
  // print every line twice.
  if (has_pointer && !window->pointer) {
    window->pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(window->pointer, &pointer_listener, window);
  } else if (!has_pointer && window->pointer) {
    wl_pointer_destroy(window->pointer);
    // Cleared so that a pointer that comes back later gets a new proxy and listener.
    window->pointer = NULL;
  }
  if (has_keyboard && !window->keyboard) {
    window->keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(window->keyboard, &keyboard_listener, window);
  } else if (!has_keyboard && window->keyboard) {
    wl_keyboard_destroy(window->keyboard);
    window->keyboard = NULL;
  }
}
static void seat_named(void *data, struct wl_seat *seat, const char *name) {
  (void)data, (void)seat, (void)name;
}
static const struct wl_seat_listener seat_listener = {seat_capabilities, seat_named};

static void global_added(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                         uint32_t version) {
  struct window *window = data;
  (void)version;
  if (strcmp(interface, wl_compositor_interface.name) == 0) {
    // Version 4 is what gives the surface wl_surface_damage_buffer, used in surface_configured.
    window->compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
  } else if (strcmp(interface, wl_shm_interface.name) == 0) {
    window->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
  } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
    window->wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    xdg_wm_base_add_listener(window->wm_base, &wm_base_listener, window);
  } else if (strcmp(interface, wl_seat_interface.name) == 0 && !window->seat) {
    // Only the first seat announced is used; input from others is not reported.
    window->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    wl_seat_add_listener(window->seat, &seat_listener, window);
  }
}
static void global_removed(void *data, struct wl_registry *registry, uint32_t name) {
  (void)data, (void)registry, (void)name;
}
static const struct wl_registry_listener registry_listener = {global_added, global_removed};

int main(int argc, char **argv) {
  struct window window = {0};
  // Both sizes must be positive, since they are the fallback for a side the compositor leaves
  // open. The colour is read as hexadecimal: "ff8000" becomes 0xFF8000, which matches XRGB8888 as
  // it stands.
  if (argc != 4 || sscanf(argv[1], "%d", &window.own_width) != 1 || sscanf(argv[2], "%d", &window.own_height) != 1 ||
      sscanf(argv[3], "%x", &window.color) != 1 || window.own_width <= 0 || window.own_height <= 0) {
    fprintf(stderr, "usage: test_window WIDTH HEIGHT RRGGBB\n");
    return 2;
  }
  // Line buffering lets a script reading through a pipe see each event at once, rather than when a
  // block fills.
  setvbuf(stdout, NULL, _IOLBF, 0);
  struct wl_display *display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "test_window: no Wayland compositor\n");
    return 1;
  }
  struct wl_registry *registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, &window);
  // The roundtrip returns after the announced globals have been through global_added, so the
  // pointers can be tested here. A missing seat is accepted: the window then just reports no
  // input.
  if (wl_display_roundtrip(display) < 0 || !window.compositor || !window.shm || !window.wm_base) {
    fprintf(stderr, "test_window: the compositor offers no xdg-shell window\n");
    return 1;
  }
  window.surface = wl_compositor_create_surface(window.compositor);
  window.xdg_surface = xdg_wm_base_get_xdg_surface(window.wm_base, window.surface);
  // Listeners are added before anything is dispatched, so no configure can be missed.
  xdg_surface_add_listener(window.xdg_surface, &xdg_surface_listener, &window);
  window.toplevel = xdg_surface_get_toplevel(window.xdg_surface);
  xdg_toplevel_add_listener(window.toplevel, &toplevel_listener, &window);
  xdg_toplevel_set_app_id(window.toplevel, "lumo-test-window");
  xdg_toplevel_set_title(window.toplevel, "lumo test window");
  // This commit has no buffer on purpose: it asks for the first configure, and xdg-shell makes it
  // an error to attach a buffer before that has been acknowledged.
  wl_surface_commit(window.surface);

  while (!window.closed) {
    // Sends queued requests, blocks until events arrive and runs their handlers; everything after
    // the setup happens inside this call.
    if (wl_display_dispatch(display) < 0) {
      fprintf(stderr, "test_window: the connection to the compositor was lost\n");
      return 1;
    }
  }
  wl_display_disconnect(display);
  return 0;
}
