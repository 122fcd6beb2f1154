/* A pointer for tests on a compositor that has none: a virtual pointer of
 * the compositor's default seat, driven by commands on standard input, one
 * a line:
 *   move-to X Y WIDTH HEIGHT   to (X, Y) of a layout WIDTH x HEIGHT big
 *   move-by DX DY              by a relative amount
 *   press [BUTTON]             a button down (BTN_LEFT unless named)
 *   release [BUTTON]           the same button up
 * Each command is sent as one frame, and "done" is printed once the
 * compositor has handled it, so that a script can wait for it. The pointer
 * lives as long as the program does: ending it removes the seat's pointer.
 * Exits 0 at the end of its input, 1 when the compositor cannot be reached
 * or offers no virtual pointer, 2 on a command it does not know. */
#define _POSIX_C_SOURCE 200809L
#include <linux/input-event-codes.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

static struct zwlr_virtual_pointer_manager_v1 *manager;

static void global_added(void *data, struct wl_registry *registry, uint32_t name,
                         const char *interface, uint32_t version) {
  (void)data;
  (void)version;
  if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void global_removed(void *data, struct wl_registry *registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener registry_listener = {global_added, global_removed};

/* Milliseconds of the monotonic clock, as input event times are. */
static uint32_t now_ms(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

/* Sends one command; returns 0 when it was understood. */
static int send_command(struct zwlr_virtual_pointer_v1 *pointer, const char *line) {
  char verb[16];
  double a = 0, b = 0;
  unsigned width = 0, height = 0, button = BTN_LEFT;
  if (sscanf(line, "%15s", verb) != 1) return -1;
  if (strcmp(verb, "move-to") == 0) {
    unsigned x, y;
    if (sscanf(line, "%*s %u %u %u %u", &x, &y, &width, &height) != 4) return -1;
    zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), x, y, width, height);
  } else if (strcmp(verb, "move-by") == 0) {
    if (sscanf(line, "%*s %lf %lf", &a, &b) != 2) return -1;
    zwlr_virtual_pointer_v1_motion(pointer, now_ms(), wl_fixed_from_double(a), wl_fixed_from_double(b));
  } else if (strcmp(verb, "press") == 0 || strcmp(verb, "release") == 0) {
    sscanf(line, "%*s %u", &button);
    zwlr_virtual_pointer_v1_button(pointer, now_ms(), button,
                                   verb[0] == 'p' ? WL_POINTER_BUTTON_STATE_PRESSED
                                                  : WL_POINTER_BUTTON_STATE_RELEASED);
  } else {
    return -1;
  }
  zwlr_virtual_pointer_v1_frame(pointer);
  return 0;
}

int main(void) {
  struct wl_display *display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "test_pointer: no Wayland compositor\n");
    return 1;
  }
  struct wl_registry *registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, NULL);
  if (wl_display_roundtrip(display) < 0 || !manager) {
    fprintf(stderr, "test_pointer: the compositor offers no virtual pointer\n");
    return 1;
  }
  struct zwlr_virtual_pointer_v1 *pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, NULL);
  if (wl_display_roundtrip(display) < 0) return 1;
  setvbuf(stdout, NULL, _IOLBF, 0);
  printf("ready\n");

  char line[256];
  while (fgets(line, sizeof line, stdin)) {
    if (send_command(pointer, line) != 0) {
      fprintf(stderr, "test_pointer: unknown command: %s", line);
      return 2;
    }
    if (wl_display_roundtrip(display) < 0) {
      fprintf(stderr, "test_pointer: the compositor went away\n");
      return 1;
    }
    printf("done\n");
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwlr_virtual_pointer_manager_v1_destroy(manager);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return 0;
}
