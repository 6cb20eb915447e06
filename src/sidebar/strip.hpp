#pragma once
// The sidebar's strip of two tabs at an edge of the canvas, where it is dropped deciding its Dock;
// the keeper that opens, closes and places the two panes to match the open panel; the record of a
// pane the player moved; the tab icons; the clean-up on leaving the world.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/world.hpp"
#include "sidebar/sidebar_state.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/painter.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::sidebar {

inline constexpr float kUsableHeight = 429.0f;
inline constexpr float kPanelWidth = 190.0f;
inline constexpr std::string_view kStripPane = "sidebar strip";

// What the strip's placement reads of the frame.
struct StripScene {
  ui::CanvasPlacement fit;                 // the canvas in the window
  float canvas_width = 640.0f;             // W
  std::optional<float> docked_edge;        // the leftmost docked window's x, when any is docked
  std::vector<ui::CanvasRect> other_panes; // the open panes other than the two sidebar panes
  std::size_t party_members = 0;
};

struct StripLayout {
  std::optional<ui::CanvasRect> party_box;
  float left = 0.0f;   // L; the area is L..W by 0..429
  float right = 640.0f;
  ui::CanvasRect strip;
  bool row = false;
};

// The Dock the strip uses when it has none: a column at the right edge below the party list.
Dock home_dock(std::size_t party_members);
float area_left(const ui::CanvasPlacement& fit);
StripLayout strip_layout(const StripScene& scene, const std::optional<Dock>& dock);
// Where a strip dropped with its corner at (x, y) is anchored; none when it goes home.
std::optional<Dock> dock_from_drop(float x, float y, float left, float right);
// The top-left corner of a panel of height h that has no remembered position.
CanvasXY auto_panel_spot(const StripLayout& layout, float h, bool phone, const ui::CanvasPlacement& fit);
// Tab k of a strip whose top-left corner is (x0, y0).
ui::CanvasRect tab_rect(const ui::CanvasRect& strip, bool row, int k);

// The strip's drag state.
struct Grab {
  enum class Phase : std::uint8_t { Idle, Pressed, Dragging };
  CanvasXY offset;  // pointer minus the strip's corner at the press
  CanvasXY press;
  Phase phase = Phase::Idle;
  std::optional<Dock> live;  // while dragging; none while the drop would go home
};

// The tab icons, per panel kind.
struct TabIcons {
  std::array<engine::Handle<engine::Image>, 2> images{};
};
// The 60x60 pictures: an upward arrow over a bar (the tracker), a round crosshair (target info).
engine::ImageData tab_icon_pixels(PanelKind kind);

// The pane keeper's memory. It outlives leaving the world: the panes closed then count as closed
// by the player on the way back in.
struct Keeper {
  bool seen = false;  // `last_open` holds the previous frame's value
  std::optional<PanelKind> last_open;
  std::array<std::optional<CanvasXY>, 2> last_auto{};
};

// What the strip was last drawn from (the clean-up forgets it, so the strip is drawn again).
struct StripDrawn {
  struct Key {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool phone = false;
    std::optional<PanelKind> open;
    bool row = false;
    friend bool operator==(const Key&, const Key&) = default;
  };
  std::optional<Key> last;
};

// The sidebar's own phone test: no strip, tabs inside the panels.
bool sidebar_phone(engine::World& world);
// The frame's strip layout with the Dock in use (the live one while dragging).
std::optional<StripLayout> current_strip_layout(engine::World& world);

// Draws one tab (the strip's or a panel's) into the painter's pane.
void draw_tab(ui::Painter& p, engine::World& world, PanelKind kind, const ui::CanvasRect& rect, float icon, std::int32_t z,
              bool lit, bool in_panel);

// Systems.
void load_tab_icons(engine::World& world);
void strip_input(engine::World& world);
void keep_panes(engine::World& world);
void record_moved_panes(engine::World& world);
void draw_strip(engine::World& world);
void clean_up_sidebar(engine::World& world);

}  // namespace orv::sidebar
