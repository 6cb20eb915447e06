#pragma once
// The primary window: a component on one entity (with PrimaryWindow), kept in step with the real
// window by the backend. Without a display (headless runs) the entity exists all the same, with the
// requested size, and `native_ready` is true at once: the renderer draws into an image instead.
#include "engine/core/app.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PrimaryWindow {};

struct WindowResolution {
  std::uint32_t physical_width = 1024;
  std::uint32_t physical_height = 768;
  float scale_factor = 1.0f;                    // what the desktop reports
  std::optional<float> scale_factor_override;   // what the program wants instead

  float effective_scale() const { return scale_factor_override.value_or(scale_factor); }
  float width() const { return physical_width / effective_scale(); }  // logical pixels
  float height() const { return physical_height / effective_scale(); }
};

enum class SystemCursor : std::uint8_t { Default, Pointer, Text, Move, Crosshair, NotAllowed, Wait, ResizeEw, ResizeNs };

// A cursor picture of our own: RGBA8, row by row from the top, with the hotspot in pixels.
struct CustomCursor {
  std::vector<std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t hotspot_x = 0;
  std::uint32_t hotspot_y = 0;
  friend bool operator==(const CustomCursor&, const CustomCursor&) = default;
};

struct CursorIcon {
  SystemCursor system = SystemCursor::Default;
  std::optional<CustomCursor> custom;  // wins over `system` when set
  friend bool operator==(const CursorIcon&, const CursorIcon&) = default;
};

struct Window {
  std::string title = "app";
  std::optional<std::string> application_id;  // how the desktop groups the program's windows
  WindowResolution resolution;
  std::optional<glm::vec2> cursor_position;  // logical pixels; absent while the pointer is outside
  bool cursor_visible = true;
  bool focused = true;
  bool resizable = true;
  bool native_ready = false;  // a surface can be drawn on (always true headless)
  bool headless = false;
};

// Messages about windows.
struct WindowCloseRequested {
  Entity window;
};
struct WindowClosed {
  Entity window;
};
struct WindowResized {
  Entity window;
  float width = 0.0f;  // logical pixels
  float height = 0.0f;
};
struct WindowFocused {
  Entity window;
  bool focused = true;
};
// Asks the desktop for a new window size in logical pixels (scripted runs turn the screen with it).
struct WindowResizeAsked {
  Entity window;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The application's lifecycle as the platform tells it: phones and tablets suspend a program
// they send to the background and resume it later; a desktop never does.
enum class AppLifecycle : std::uint8_t { Idle, Running, WillSuspend, Suspended, WillResume };

// Text on the system clipboard. A system asks for a read with `request_read`; the backend answers
// in PreUpdate of the next frame through `read_result` (the text) or `read_error` (why there is
// none: no text on the clipboard, or the desktop's error), which hold for that frame only.
inline constexpr std::string_view kNoClipboardText = "the clipboard holds no text";
struct Clipboard {
  bool read_requested = false;
  std::optional<std::string> read_result;
  std::optional<std::string> read_error;
  std::optional<std::string> write_request;

  void request_read() { read_requested = true; }
  void set_text(std::string text) { write_request = std::move(text); }
};

struct WindowPlugin {
  Window primary_window;
  bool headless = false;               // no display connection at all
  bool close_when_requested = true;    // close the window on the desktop's close request
  bool exit_when_closed = true;        // end the frame loop once the primary window is gone
  void build(App& app);
};

// The primary window entity, if there is one.
std::optional<Entity> primary_window(World& world);

}  // namespace engine
