#pragma once
// Where the 640x480 interface canvas lies in the window: the main placement, the one anchored to
// the window's bottom (the bottom bar, canvas rows 429 to 480), the sliding variants of the phone
// layout, the chat line, and the pointer mapped back into canvas units. Pure functions of the
// window and of the process-wide layout values, which the caller gathers into PlacementEnv.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orv::ui {

inline constexpr float kCanvasWidth = 640.0f;
inline constexpr float kCanvasHeight = 480.0f;
inline constexpr float kBarTop = 429.0f;  // the seam between the main canvas and the bottom bar

// Pixels per canvas unit and the canvas origin, in logical window pixels: canvas point (u, v) is
// shown at (x + u * scale, y + v * scale).
struct CanvasPlacement {
  float scale = 1.0f;
  float x = 0.0f;
  float y = 0.0f;
  friend bool operator==(const CanvasPlacement&, const CanvasPlacement&) = default;
};

struct Margins {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  friend bool operator==(const Margins&, const Margins&) = default;
};

struct CanvasPoint {
  float x = 0.0f, y = 0.0f;
  friend bool operator==(const CanvasPoint&, const CanvasPoint&) = default;
};

struct CanvasRect {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

// The primary window as these functions read it.
struct WindowMetrics {
  std::uint32_t physical_width = 0;
  std::uint32_t physical_height = 0;
  float scale_factor = 1.0f;                    // the override when one is set
  std::optional<CanvasPoint> pointer_physical;  // absent outside the window

  float width() const { return static_cast<float>(physical_width) / scale_factor; }
  float height() const { return static_cast<float>(physical_height) / scale_factor; }
};

enum class PadLayout : std::uint8_t { Tablet = 0, Phone = 1, Desktop = 2 };

// ORV_WINDOWS (shell::orv_windows): "original", "optimized", anything else automatic.
enum class WindowsSwitch : std::uint8_t { Automatic, Original, Optimized };

// The process-wide values the placement reads, as they stand this frame.
struct PlacementEnv {
  bool touch_active = false;
  bool in_world = false;
  bool upright_on = false;
  bool upright_wide = false;
  float bar_slide = 0.0f;               // 0 bar shown .. 1 slid off
  PadLayout pad_layout = PadLayout::Tablet;
  Margins safe;                         // safe_insets(): sides already the larger side inset
  float split_column_width = 0.0f;
  float keyboard_height = 0.0f;
  bool phone_env = false;               // ORV_PHONE present now
  // Read once per run by small_screen_layout_on.
  WindowsSwitch windows_switch = WindowsSwitch::Automatic;
  bool phone_env_at_start = false;
};

// The window's logical height, limited by the upright layout's aspect.
float usable_height(const WindowMetrics& w, const PlacementEnv& env);
// A touch screen too small for the desktop layout.
bool small_touch(const WindowMetrics& w, const PlacementEnv& env);
// The phone bar factor k by which the corner parts grow on a small touch screen: the window x of
// canvas x 220 (less 6) over the corner group's width, 1..1.6, half as much again in the narrow
// upright layout. Nothing while the screen is not a small touch screen.
std::optional<float> small_touch_factor(const WindowMetrics& w, const PlacementEnv& env);
float phone_bar_factor(const WindowMetrics& w, const PlacementEnv& env);
// The large-screen phone layout.
bool phone_layout(const WindowMetrics& w, const PlacementEnv& env);
// The phone arrangement: small_touch or phone_layout.
bool phone_arrangement(const WindowMetrics& w, const PlacementEnv& env);

CanvasPlacement ui_canvas_fit(const WindowMetrics& w, const PlacementEnv& env);
CanvasPlacement ui_canvas_fit_bottom(const WindowMetrics& w, const PlacementEnv& env);
// Bottom placement with the bar slide: at full slide row 429 lies 2 pixels below the usable height.
CanvasPlacement ui_canvas_fit_sliding(const WindowMetrics& w, const PlacementEnv& env);
// As above with row 429 exactly on the usable height at full slide.
CanvasPlacement place_for_phone(const WindowMetrics& w, const PlacementEnv& env);
CanvasPlacement bottom_bar_offset(const WindowMetrics& w, const PlacementEnv& env);
Margins inset_offset(const PlacementEnv& env);

// 1 when the optimized (two-panel) window layout is in force, else 0. `choice` is the player's
// setting: 0 original, 1 optimized, 2 automatic.
std::uint8_t small_screen_layout_on(std::uint8_t choice, const WindowMetrics& w, const PlacementEnv& env);

// The pointer in canvas units: the bottom bar's canvas below its row 429, else the main canvas;
// nothing outside the window or in the gap between the two.
std::optional<CanvasPoint> cursor_virtual_pos(const WindowMetrics& w, const PlacementEnv& env);
// As above, nothing when the point lies on one of the given floating panes (borders included).
std::optional<CanvasPoint> pointer_off_panes(const WindowMetrics& w, const PlacementEnv& env,
                                             std::span<const CanvasRect> free_panes);

CanvasPlacement chat_line_placement(const WindowMetrics& w, const PlacementEnv& env, bool raised);

}  // namespace orv::ui
