/*
 * Runs the program in a real SDL window. The start function opens the window, spawns the entity
 * that stands for it and installs the systems and the frame loop; when it returns false, it has
 * installed neither. Each frame the loop drains SDL's queue into the world, then updates the app,
 * whose Last stage carries changes on the Window component back to SDL. Both directions share one
 * SdlState, which is filled before the loop can run.
 */
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/window/backend.hpp"
#include "engine/window/sdl_events.hpp"

#include <SDL2/SDL.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr const char* kLog = "engine::window";

// What the backend keeps between frames.
struct SdlState {
  // Null until the start has succeeded; the sync does nothing while it is.
  SDL_Window* window = nullptr;
  Entity entity;
  SdlEventContext events;
  Window applied;           // the Window as last written to SDL
  // Starts equal to the default CursorIcon spawned with the window, so no cursor is created until
  // a system picks another.
  CursorIcon applied_cursor;
  // Owned here: freed when a new cursor replaces it and when the frame loop ends.
  SDL_Cursor* cursor = nullptr;
};

SdlState& state() {
  static SdlState s;
  return s;
}

SDL_SystemCursor sdl_cursor(SystemCursor c) {
  switch (c) {
    case SystemCursor::Default: return SDL_SYSTEM_CURSOR_ARROW;
    case SystemCursor::Pointer: return SDL_SYSTEM_CURSOR_HAND;
    case SystemCursor::Text: return SDL_SYSTEM_CURSOR_IBEAM;
    case SystemCursor::Move: return SDL_SYSTEM_CURSOR_SIZEALL;
    case SystemCursor::Crosshair: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case SystemCursor::NotAllowed: return SDL_SYSTEM_CURSOR_NO;
    case SystemCursor::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case SystemCursor::ResizeEw: return SDL_SYSTEM_CURSOR_SIZEWE;
    case SystemCursor::ResizeNs: return SDL_SYSTEM_CURSOR_SIZENS;
  }
  return SDL_SYSTEM_CURSOR_ARROW;
}

// Tries the custom picture first and falls back to the system shape when there is none, its data
// is too short or SDL refuses it. If that fails too, the cursor in use stays.
void apply_cursor(SdlState& s, const CursorIcon& icon) {
  SDL_Cursor* next = nullptr;
  // SDL reads width * height * 4 bytes, so a shorter buffer would be read past its end: 32x32
  // needs 4096. The cast comes first so that the product is not computed in 32 bits.
  if (icon.custom && icon.custom->width > 0 && icon.custom->height > 0 &&
      icon.custom->rgba.size() >= std::size_t(icon.custom->width) * icon.custom->height * 4) {
    const CustomCursor& c = *icon.custom;
    // The surface borrows the pixels without copying them, hence the const_cast; nothing writes
    // through it. SDL copies them into the cursor, so the surface can go right after.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(c.rgba.data()), int(c.width),
                                                              int(c.height), 32, int(c.width * 4), SDL_PIXELFORMAT_RGBA32);
    if (surface) {
      // SDL refuses a hotspot outside the picture, so it is pulled to the last pixel: 40 in a
      // picture 32 wide becomes 31.
      next = SDL_CreateColorCursor(surface, int(std::min(c.hotspot_x, c.width - 1)), int(std::min(c.hotspot_y, c.height - 1)));
      SDL_FreeSurface(surface);
    }
    if (!next) ORV_LOG(warn, kLog, "window: custom cursor refused: {}", SDL_GetError());
  }
  if (!next) next = SDL_CreateSystemCursor(sdl_cursor(icon.system));
  if (!next) return;
  // Set the new cursor before freeing the old one; freeing the active cursor would make SDL switch
  // to its default in between.
  SDL_SetCursor(next);
  if (s.cursor) SDL_FreeCursor(s.cursor);
  s.cursor = next;
}

// Last: writes what systems changed on the Window (and its cursor) to the real window.
void sync_window_to_sdl(World& world) {
  SdlState& s = state();
  // The entity can be despawned while the loop still runs, as on a close request.
  if (!s.window || !world.alive(s.entity)) return;
  const Window* w = world.get<Window>(s.entity);
  if (!w) return;
  if (w->title != s.applied.title) SDL_SetWindowTitle(s.window, w->title.c_str());
  if (w->cursor_visible != s.applied.cursor_visible) SDL_ShowCursor(w->cursor_visible ? SDL_ENABLE : SDL_DISABLE);
  if (w->resizable != s.applied.resizable) SDL_SetWindowResizable(s.window, w->resizable ? SDL_TRUE : SDL_FALSE);
  // The desktop answers with a size-changed event, which updates the resolution.
  for (const WindowResizeAsked& a : world.read<WindowResizeAsked>())
    if (a.window == s.entity && a.width > 0 && a.height > 0) {
      ORV_LOG(info, kLog, "window: asked for {}x{}", a.width, a.height);
      SDL_SetWindowSize(s.window, static_cast<int>(a.width), static_cast<int>(a.height));
    }
  // Nothing goes to SDL for this one: the override only changes how the Window computes its
  // logical size.
  if (w->resolution.scale_factor_override != s.applied.resolution.scale_factor_override) {
    ORV_LOG(debug, kLog, "window: scale factor override now {}", w->resolution.effective_scale());
  }
  s.applied = *w;
  if (const CursorIcon* icon = world.get<CursorIcon>(s.entity); icon && !(*icon == s.applied_cursor)) {
    apply_cursor(s, *icon);
    // Recorded even if the cursor could not be made, so a refused picture is not tried and logged
    // again every frame.
    s.applied_cursor = *icon;
  }
}

void sdl_clipboard(World& world) {
  const Clipboard& board = world.resource<Clipboard>();
  // Looks through a const reference first, so idle frames take no mutable access. Old answers
  // count as work too: they must be cleared after their one frame.
  if (!board.read_requested && !board.write_request && !board.read_result && !board.read_error) return;
  Clipboard& c = world.resource_mut<Clipboard>();
  c.read_result.reset();
  c.read_error.reset();
  // The write goes before the read, so a frame that asked for both reads back its own text.
  if (c.write_request) {
    if (SDL_SetClipboardText(c.write_request->c_str()) != 0) ORV_LOG(warn, kLog, "window: clipboard write failed: {}", SDL_GetError());
    c.write_request.reset();
  }
  if (c.read_requested) {
    c.read_requested = false;
    // SDL answers a failed read, and a clipboard without text, with an empty text.
    SDL_ClearError();
    char* text = SDL_GetClipboardText();
    if (text && *text) {
      c.read_result = std::string(text);
    } else {
      // The error was cleared just before the read, so a message found here belongs to this read
      // and not to an earlier call.
      const char* why = SDL_GetError();
      c.read_error = why && *why ? std::string(why) : std::string(kNoClipboardText);
    }
    SDL_free(text);
  }
}

// Drains the queue into one batch first, so that the translation can join a key press with the
// text event queued behind it.
void pump_events(World& world) {
  SdlState& s = state();
  std::vector<SDL_Event> events;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) events.push_back(ev);
  translate_sdl_events(world, s.events, events);
}

}  // namespace

bool window_backend_start(App& app, const Window& requested) {
  // The hints come before the video start because SDL reads some of them, such as the window
  // class, only then.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (requested.application_id) {
    // How the desktop groups the windows: the Wayland app id and the X11 window class.
    SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", requested.application_id->c_str());
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", requested.application_id->c_str());
    SDL_SetHint(SDL_HINT_APP_NAME, requested.application_id->c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    ORV_LOG(warn, kLog, "window: no display ({}), running without a window", SDL_GetError());
    return false;
  }
  Uint32 flags = SDL_WINDOW_VULKAN | SDL_WINDOW_ALLOW_HIGHDPI | (requested.resizable ? SDL_WINDOW_RESIZABLE : 0);
  int w = int(std::lround(requested.resolution.width()));
  int h = int(std::lround(requested.resolution.height()));
  SDL_Window* sdl = SDL_CreateWindow(requested.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!sdl) {
    // Without Vulkan support in the video driver, a plain window still carries input.
    sdl = SDL_CreateWindow(requested.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags & ~SDL_WINDOW_VULKAN);
  }
  if (!sdl) {
    ORV_LOG(warn, kLog, "window: cannot open a window ({}), running without one", SDL_GetError());
    // Undoes the successful init, so the caller can go on headless without a video driver held
    // open.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  // Without this SDL may send no text events, and key presses would carry no typed text.
  SDL_StartTextInput();

  Window window = requested;
  window.headless = false;
  window.native_ready = true;
  read_size(sdl, window.resolution);
  window.resolution.scale_factor_override = requested.resolution.scale_factor_override;

  SdlState& s = state();
  s.window = sdl;
  s.applied = window;
  s.entity = app.world().spawn(window, PrimaryWindow{}, CursorIcon{}, NativeWindow{sdl});
  s.events = SdlEventContext{s.entity, sdl, std::nullopt};
  ORV_LOG(info, kLog, "window: opened {}x{} ({} driver, scale {})", window.resolution.physical_width,
          window.resolution.physical_height, SDL_GetCurrentVideoDriver(), window.resolution.scale_factor);

  app.add_systems(PreUpdate, sdl_clipboard).before(InputSystems{});
  app.add_systems(Last, sync_window_to_sdl);
  app.set_runner([](App& app) {
    int code = 0;
    while (true) {
      // Events go in before the update, so the systems of this frame already see them.
      pump_events(app.world());
      app.update();
      // Asked after the update, so the frame that requested the exit still runs to its end.
      if (auto exit = app.take_exit()) {
        code = *exit;
        break;
      }
    }
    SdlState& s = state();
    if (s.cursor) SDL_FreeCursor(s.cursor);
    s.cursor = nullptr;
    // The window goes when the process does; the renderer may still hold its surface until then.
    return code;
  });
  return true;
}

}  // namespace engine
