/*
 * Sets up the primary window and lets the program run without a display. The plugin registers the
 * messages and the clipboard, then tries the real backend; if that is not wanted or fails, it
 * spawns a headless Window with its own clipboard, resizing, signal handling and frame loop. With
 * the default options, a close request despawns the window, and its absence then ends the program.
 */
#include "engine/window/window.hpp"

#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/window/backend.hpp"
#include "engine/window/input_file.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

// The signal handler only sets this flag, since very little may be called inside a handler; the
// headless loop picks it up between frames.
std::atomic<bool> g_termination_asked{false};

extern "C" void on_termination_signal(int) { g_termination_asked.store(true); }

// Headless runs end cleanly on SIGINT/SIGTERM, as closing the window would.
void install_termination_handlers() {
  struct sigaction action {};
  action.sa_handler = on_termination_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void close_windows_on_request(World& world) {
  auto commands = world.commands();
  for (const WindowCloseRequested& r : world.read<WindowCloseRequested>()) {
    // The window may have gone since the request was written.
    if (!world.alive(r.window)) continue;
    commands.entity(r.window).despawn();
    world.write(WindowClosed{r.window});
  }
}

void exit_when_primary_closed(World& world) {
  // Looks for the entity and not for a WindowClosed message, so a despawn by any system ends the
  // program.
  if (world.query<const PrimaryWindow>().empty()) world.write(AppExit{0});
}

// The in-memory clipboard of headless runs: what was written can be read back. Like a desktop's,
// it holds no text until some is written, and an empty text is none.
void headless_clipboard(World& world) {
  struct Stored {
    std::string text;
  };
  Stored& stored = world.local<Stored>();
  const Clipboard& board = world.resource<Clipboard>();
  // Answers left from the last frame must get past this test, as they are cleared below.
  if (!board.read_requested && !board.write_request && !board.read_result && !board.read_error) return;
  Clipboard& c = world.resource_mut<Clipboard>();
  c.read_result.reset();
  c.read_error.reset();
  // Takes the text and empties the request in one step, ahead of the read, so a read in the same
  // frame sees it.
  if (c.write_request) stored.text = *std::exchange(c.write_request, std::nullopt);
  if (c.read_requested) {
    c.read_requested = false;
    if (stored.text.empty()) c.read_error = std::string(kNoClipboardText);
    else c.read_result = stored.text;
  }
}

}  // namespace

namespace {

// Without a desktop the asked size is the size at once.
void resize_headless_window(World& world) {
  // Copied first, because the loop below writes to the world that the messages are read from.
  std::vector<WindowResizeAsked> asked;
  for (const WindowResizeAsked& a : world.read<WindowResizeAsked>()) asked.push_back(a);
  for (const WindowResizeAsked& a : asked) {
    Window* w = world.get_mut<Window>(a.window);
    if (!w) continue;
    const float s = w->resolution.effective_scale();
    // The request is in logical pixels: 800 with a scale of 1.5 gives 1200 physical ones. A
    // request of 0 ends up as 1.
    w->resolution.physical_width = std::max(1u, static_cast<std::uint32_t>(std::lround(a.width * s)));
    w->resolution.physical_height = std::max(1u, static_cast<std::uint32_t>(std::lround(a.height * s)));
    world.write(WindowResized{a.window, w->resolution.width(), w->resolution.height()});
  }
}

}  // namespace

std::optional<Entity> primary_window(World& world) {
  auto found = world.single<const PrimaryWindow>();
  if (!found) return std::nullopt;
  return std::get<0>(*found);
}

void WindowPlugin::build(App& app) {
  if (!app.is_plugin_added<InputPlugin>()) app.add_plugins(InputPlugin{});
  app.add_message<WindowCloseRequested>();
  app.add_message<WindowClosed>();
  app.add_message<WindowResized>();
  app.add_message<WindowFocused>();
  app.add_message<WindowResizeAsked>();
  app.add_message<AppLifecycle>();
  app.add_message<ShotAsked>();
  app.init_resource<Clipboard>();

  Window window = primary_window;
  // With headless set, the backend is not called at all, so no display is touched.
  bool use_display = !headless && window_backend_start(app, window);
  if (!use_display) {
    window.headless = true;
    window.native_ready = true;
    window.resolution.scale_factor = 1.0f;
    app.world().spawn(std::move(window), PrimaryWindow{}, CursorIcon{});
    app.add_systems(PreUpdate, headless_clipboard).before(InputSystems{});
    app.add_systems(Last, resize_headless_window);
    install_termination_handlers();
    app.set_runner([](App& app) {
      while (true) {
        // The exchange clears the flag, so a signal asks for one exit; it is written before the
        // update, which then still runs a whole frame.
        if (g_termination_asked.exchange(false)) app.world().write(AppExit{0});
        app.update();
        if (auto code = app.take_exit()) return *code;
      }
    });
  }
  if (close_when_requested) app.add_systems(Update, close_windows_on_request);
  if (exit_when_closed) app.add_systems(Last, exit_when_primary_closed);
}

}  // namespace engine
