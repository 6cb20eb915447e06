#pragma once
// The immediate-mode painter. A window's owner opens a Painter on its pane with Painter::begin,
// which queues the removal of every node the pane had, and draws the pane again: each primitive
// spawns one node (a few with children) carrying the pane's Part, its canvas rectangle (Virt) and
// a global stacking index. Everything goes through the system's command queue, so the removal of
// the old nodes and the new nodes take effect together. Art comes from "Interface/" at three
// texels per canvas unit; a picture that cannot be loaded spawns nothing, except for buttons,
// which stay as plain boxes with their labels (the rule of ui/missing_art.hpp).
#include "canvas/canvas.hpp"
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/color.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/world.hpp"
#include "engine/text/font_store.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/text.hpp"
#include "ui/components.hpp"
#include "ui/missing_art.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::ui {

inline constexpr float kTextSize = 9.0f;     // canvas units
inline constexpr float kTextLineBox = 12.0f;  // a text node's height

// (x, y, width, height) on the canvas.
struct Rect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};
// (x, y, width): a text line or a button row.
struct At {
  float x = 0.0f, y = 0.0f, w = 0.0f;
};
// Texture source in canvas units: min and max corner.
struct Source {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

// Justification of painter texts: 0 left, 1 centred, 2 right, 3 justified, 4 start, 5 end.
enum class Justify : std::uint8_t { Left = 0, Centre = 1, Right = 2, Justified = 3, Start = 4, End = 5 };

// Linear RGBA from byte values over 255.
constexpr engine::Color rgb255(float r, float g, float b, float a = 255.0f) {
  return engine::Color::linear_rgba(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

struct Painter {
  engine::World* world = nullptr;
  engine::Commands commands;
  engine::text::FontId font;
  std::string_view pane;
  std::int32_t z = 0;
  bool on_top = false;
  // Carried by every node drawn from here on: the pane shown grown about a point (a touch
  // screen's larger menus), its texts larger by the same factor.
  std::optional<canvas::Zoom> zoom;

  // Queues the removal (with children) of every node of `pane`. Nodes spawned by an earlier
  // painter in the same system run are not seen: their removal waits for a later begin.
  static Painter begin(engine::World& world, engine::text::FontId font, std::string_view pane);

  engine::Entity plain_text(std::string text, At at, engine::Color colour, Justify justify, std::int32_t z);
  engine::Entity plain_label(std::string_view text, At at, engine::Color colour, Justify justify, std::int32_t z);
  // As the plain forms, in the painter's font.
  engine::Entity text(std::string text, At at, engine::Color colour, Justify justify, std::int32_t z);
  engine::Entity label(std::string_view text, At at, engine::Color colour, Justify justify, std::int32_t z);

  // The texture's top-left part at full size, or the texture repeated when the rectangle is
  // larger than it by more than half a unit.
  std::optional<engine::Entity> image(std::string_view file, Rect rect, std::int32_t z);
  // The source rectangle (canvas units of the texture) stretched to rect.
  std::optional<engine::Entity> image_part(std::string_view file, Rect rect, Source source, std::int32_t z);
  std::optional<engine::Entity> image_stretched(std::string_view file, Rect rect, std::int32_t z);
  engine::Entity fill(Rect rect, engine::Color colour, std::int32_t z);
  // A button drawn from the picture's part (`source`, canvas units of the texture) stretched to
  // `rect`, or without a part as `image` draws it, with `frames` when the picture holds its normal,
  // hovered and pressed frames stacked. Without the picture a plain box is the button: it takes
  // the clicks the picture would and carries `label` (none given: the picture's word, such as OK
  // or Close; in `look`). Every window's picture buttons are made here.
  engine::Entity picture_button(std::string_view file, Rect rect, std::optional<Source> source, std::int32_t z,
                                std::optional<Frames> frames = std::nullopt, std::string_view label = {},
                                const StandInLook& look = kStandInLook);
  // A 29-high picture button with a centred label, its art chosen by its width; without the art
  // a plain box (in `look`) carries the label and takes the clicks, so there is always a node.
  engine::Entity text_button(std::string_view label, At at, std::int32_t z, const StandInLook& look = kStandInLook);
  // As text_button, from the named picture of three stacked bands `band_w` x 29 (normal, hovered,
  // pressed) stretched over `rect`, the label at `text_scale`: a button grown with its box.
  engine::Entity band_button(std::string_view label, std::string_view file, float band_w, Rect rect, std::int32_t z,
                             float text_scale = 1.0f, const StandInLook& look = kStandInLook);
  // A scroll bar at (x, y, height) with its thumb at `page` (0..1) and a grip for dragging.
  void scrollbar(std::string_view name, At at, std::int32_t z, float page);
  // The item-window frame; returns the title's node.
  engine::Entity panel_back(Rect rect, std::string_view title, const std::optional<engine::Handle<engine::Image>>& background);
  // A text-input box for the field (pane, key); taller than 18 units it is multi-line.
  engine::Entity field_box(std::string_view key, Rect rect, std::size_t max_len, bool masked, std::int32_t z);

  // A button's picture as picture_button draws it, or without it the button's plain box (with
  // `label`, none given: the picture's word; in `look`), but not yet a button: the caller makes it
  // one, or hit-tests its rectangle, or leaves it inert.
  engine::Entity button_art(std::string_view file, Rect rect, std::optional<Source> source, std::int32_t z,
                            std::string_view label = {}, const StandInLook& look = kStandInLook);
  // The plain box of a button whose picture is missing, with its label (ui/missing_art.hpp); the
  // caller makes it a button or hit-tests its rectangle.
  engine::Entity stand_in_box(Rect rect, std::string label, std::int32_t z, const StandInLook& look = kStandInLook,
                              float text_scale = 1.0f);

  // Gives a node spawned elsewhere what every node drawn here carries: the pane's Part, and
  // OnTop (and the zoom) when this painter draws so, so that the next begin removes it too.
  engine::EntityCommands adopt(engine::Entity entity);

  // Internals shared with the widgets: a node with Part, Virt and the stacking index.
  engine::EntityCommands spawn_node(const canvas::Virt& rect, std::int32_t z);
  engine::Entity spawn_text(std::string text, At at, engine::Color colour, Justify justify, std::int32_t z,
                            engine::text::FontId font);
  std::optional<engine::Entity> spawn_art(std::string_view file, Rect rect, std::optional<Source> source, bool tiled,
                                          bool flip_x, std::int32_t z);
};

engine::Justify engine_justify(Justify j);
// The texel rectangle of frame k of a picture button.
engine::ImageRect frame_rect(float w, float h, int k);

}  // namespace orv::ui
