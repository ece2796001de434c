/* A host that is not a Qt program: plain C over the engine's C interface, running a GLib main loop as the
 * Windows host runs its own message loop. It starts the engine on the application library given as its
 * argument, waits for the first frame and ends cleanly: 0 once the frame came, 1 when none came within a
 * minute, 2 or 3 when the engine or its view could not be created.
 *
 * With --show SCREENSHOT BACKGROUND (an X display, the application in a bundle's "data" folder) it also does
 * what a host does with its window: on the first frame it maps the view's native window (as the Windows
 * host shows its own), lets it draw, saves the window's pixels to SCREENSHOT (PPM) and checks that they
 * show a screen: mostly the colour BACKGROUND (RRGGBB) with text and pictures on it. 4 when they do not.
 * It then runs on a fresh home folder of its own, so that the first screen is the one of a new user. */
#include <corvane/corvane_desktop.h>

#ifdef GLIB_HOST_REGISTERS_PLUGINS
#include "plugin_registrant.h"
#endif

#include <glib.h>
#include <stdio.h>
#include <stdlib.h>
#include <xcb/xcb.h>

static GMainLoop* loop;
static int frames;
static int shown_ok = 1;
static CorvaneDesktopViewControllerRef controller;
static const char* screenshot_path;
static unsigned long background;

/* Saves the window's pixels (32 bits a pixel, blue first, as a 24-bit X visual gives them) as a PPM and
 * checks them: at least half the background colour, and at least 0.2 % far from it (text, pictures). */
static int check_window(xcb_connection_t* connection, xcb_window_t window, int report) {
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), NULL);
  if (!geometry) return 0;
  const int width = geometry->width, height = geometry->height;
  free(geometry);
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), NULL);
  if (!image || xcb_get_image_data_length(image) < width * height * 4) {
    free(image);
    return 0;
  }
  const uint8_t* pixels = xcb_get_image_data(image);
  FILE* file = fopen(screenshot_path, "wb");
  if (file) fprintf(file, "P6\n%d %d\n255\n", width, height);
  const int br = (background >> 16) & 0xff, bg = (background >> 8) & 0xff, bb = background & 0xff;
  long on_background = 0, ink = 0;
  for (int i = 0; i < width * height; ++i) {
    const uint8_t rgb[3] = {pixels[4 * i + 2], pixels[4 * i + 1], pixels[4 * i]};
    if (file) fwrite(rgb, 1, 3, file);
    const int distance = abs(rgb[0] - br) + abs(rgb[1] - bg) + abs(rgb[2] - bb);
    if (distance <= 6) ++on_background;
    if (distance >= 150) ++ink;
  }
  if (file) fclose(file);
  free(image);
  const double total = (double)width * height;
  const int shown = on_background >= total / 2 && ink >= total / 500;
  if (!shown && !report) return 0;
  printf("window %dx%d: %.1f %% background #%06lx, %.2f %% text and pictures\n", width, height,
         100 * on_background / total, background, 100 * ink / total);
  return shown;
}

/* Looks at the mapped window every quarter of a second until it shows the screen: a busy machine may take
 * a while to draw the mapped window. */
static gboolean on_drawn(gpointer user_data) {
  static int tries;
  xcb_connection_t* connection = user_data;
  const xcb_window_t window =
      (xcb_window_t)(uintptr_t)CorvaneDesktopViewGetHWND(CorvaneDesktopViewControllerGetView(controller));
  const int last = ++tries >= 120;
  shown_ok = check_window(connection, window, last);
  if (!shown_ok && !last) return G_SOURCE_CONTINUE;
  xcb_disconnect(connection);
  g_main_loop_quit(loop);
  return G_SOURCE_REMOVE;
}

static void on_first_frame(void* user_data) {
  (void)user_data;
  ++frames;
  if (!screenshot_path) {
    g_main_loop_quit(loop);
    return;
  }
  xcb_connection_t* connection = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(connection)) {
    fprintf(stderr, "no X display\n");
    shown_ok = 0;
    g_main_loop_quit(loop);
    return;
  }
  xcb_map_window(connection,
                 (xcb_window_t)(uintptr_t)CorvaneDesktopViewGetHWND(CorvaneDesktopViewControllerGetView(controller)));
  xcb_flush(connection);
  g_timeout_add(250, on_drawn, connection);
}

static gboolean on_time_out(gpointer user_data) {
  (void)user_data;
  g_main_loop_quit(loop);
  return G_SOURCE_REMOVE;
}

/* A fresh home folder for the application's settings and data. */
static char* make_home(void) {
  char* home = g_dir_make_tmp("glib-host-XXXXXX", NULL);
  if (!home) return NULL;
  const char* folders[][2] = {
      {"XDG_DATA_HOME", ".local/share"}, {"XDG_CONFIG_HOME", ".config"}, {"XDG_CACHE_HOME", ".cache"}};
  g_setenv("HOME", home, TRUE);
  for (size_t i = 0; i < G_N_ELEMENTS(folders); ++i) {
    char* path = g_build_filename(home, folders[i][1], NULL);
    g_setenv(folders[i][0], path, TRUE);
    g_free(path);
  }
  return home;
}

static void remove_home(char* home) {
  if (!home) return;
  char* quoted = g_shell_quote(home);
  char* command = g_strconcat("rm -rf ", quoted, NULL);
  g_spawn_command_line_sync(command, NULL, NULL, NULL, NULL);
  g_free(command);
  g_free(quoted);
  g_free(home);
}

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 5 && g_str_equal(argv[2], "--show"))) {
    fprintf(stderr, "usage: %s APPLICATION_LIBRARY [--show SCREENSHOT BACKGROUND]\n", argv[0]);
    return 2;
  }
  char* home = NULL;
  if (argc == 5) {
    screenshot_path = argv[3];
    background = strtoul(argv[4], NULL, 16);
    home = make_home();
  }
  /* The bundle's layout: the assets beside the application library. */
  char* data = g_path_get_dirname(argv[1]);
  char* assets = g_build_filename(data, "corvane_assets", NULL);
  CorvaneDesktopEngineProperties properties = {0};
  properties.assets_path = assets;
  properties.aot_library_path = argv[1];
  CorvaneDesktopEngineRef engine = CorvaneDesktopEngineCreate(&properties);
  g_free(assets);
  g_free(data);
  if (!engine) return 2;
  controller = CorvaneDesktopViewControllerCreate(640, 480, engine);
  if (!controller) return 3;
#ifdef GLIB_HOST_REGISTERS_PLUGINS
  const char* names[] = {"CloudFirestorePluginCApi", "FirebaseAuthPluginCApi", "FirebaseCorePluginCApi",
                         "SecureStoragePlugin", "UrlLauncherPlugin"};
  void (*functions[])(CorvaneDesktopPluginRegistrarRef) = {
      CloudFirestorePluginCApiRegisterWithRegistrar, FirebaseAuthPluginCApiRegisterWithRegistrar,
      FirebaseCorePluginCApiRegisterWithRegistrar, SecureStoragePluginRegisterWithRegistrar,
      UrlLauncherPluginRegisterWithRegistrar};
  for (size_t i = 0; i < G_N_ELEMENTS(names); ++i)
    functions[i](CorvaneDesktopEngineGetPluginRegistrar(engine, names[i]));
#endif

  loop = g_main_loop_new(NULL, FALSE);
  CorvaneDesktopEngineSetNextFrameCallback(CorvaneDesktopViewControllerGetEngine(controller), on_first_frame, NULL);
  g_timeout_add_seconds(60, on_time_out, NULL);
  g_main_loop_run(loop);

  CorvaneDesktopViewControllerDestroy(controller);
  g_main_loop_unref(loop);
  remove_home(home);
  printf(frames ? "first frame\n" : "no frame\n");
  if (!frames) return 1;
  return shown_ok ? 0 : 4;
}
