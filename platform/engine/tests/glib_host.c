/* A host that is not a Qt program: plain C over the engine's C interface, running a GLib main loop as the
 * Windows host runs its own message loop. It starts the engine on the application library given as its
 * argument, waits for the first frame and ends cleanly: 0 once the frame came, 1 when none came within a
 * minute, 2 or 3 when the engine or its view could not be created. */
#include <corvane/corvane_desktop.h>

#include <glib.h>
#include <stdio.h>

static GMainLoop* loop;
static int frames;

static void on_first_frame(void* user_data) {
  (void)user_data;
  ++frames;
  g_main_loop_quit(loop);
}

static gboolean on_time_out(gpointer user_data) {
  (void)user_data;
  g_main_loop_quit(loop);
  return G_SOURCE_REMOVE;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s APPLICATION_LIBRARY\n", argv[0]);
    return 2;
  }
  CorvaneDesktopEngineProperties properties = {0};
  properties.assets_path = "data";
  properties.aot_library_path = argv[1];
  CorvaneDesktopEngineRef engine = CorvaneDesktopEngineCreate(&properties);
  if (!engine) return 2;
  CorvaneDesktopViewControllerRef controller = CorvaneDesktopViewControllerCreate(640, 480, engine);
  if (!controller) return 3;

  loop = g_main_loop_new(NULL, FALSE);
  CorvaneDesktopEngineSetNextFrameCallback(CorvaneDesktopViewControllerGetEngine(controller), on_first_frame, NULL);
  g_timeout_add_seconds(60, on_time_out, NULL);
  g_main_loop_run(loop);

  CorvaneDesktopViewControllerDestroy(controller);
  g_main_loop_unref(loop);
  printf(frames ? "first frame\n" : "no frame\n");
  return frames ? 0 : 1;
}
