#pragma once
// The pieces the game windows' panels are built from, as retained nodes on the 640x480 canvas:
// a window's background with its title picture, the frame around an item table, item cell boxes,
// the repair and expansion buttons, plain pictures and parts of pictures, and one-line texts.
// Every node carries WinPart, so a rebuild removes the whole previous set at once. Pictures come
// from the game data's "Interface" folder at three texels per canvas unit; where one is missing its
// piece is not drawn, but a button stays as a plain box with its label (ui/missing_art.hpp).
#include "canvas/canvas.hpp"
#include "engine/core/color.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/world.hpp"
#include "engine/text/font_store.hpp"
#include "engine/ui/interaction.hpp"
#include "ui/painter.hpp"
#include "windows_core/components.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::windows {

// What the builders spawn with: the world (the pictures are looked up through it), the frame's
// command queue and the bold font.
struct WinBuild {
  engine::World& world;
  engine::Commands commands;
  engine::text::FontId bold = engine::text::kDefaultFont;
};

using ui::Justify;
using ui::rgb255;

// Min corner and max corner on the canvas (canvas::Virt), or in canvas units of a picture.
using WinRect = canvas::Virt;

// The frame's reach past the table it surrounds: left, top, right and bottom as the frame's own
// 14-unit pieces are placed (every window uses 4, 3, 9, 8).
struct Insets {
  float left = 4.0f, top = 3.0f, right = 9.0f, bottom = 8.0f;
};

// Depths of the builders' pieces.
inline constexpr std::int32_t kBodyDepth = 4;
inline constexpr std::int32_t kEdgeDepth = 5;
inline constexpr std::int32_t kTableDepth = 6;
inline constexpr std::int32_t kButtonDepth = 7;
inline constexpr std::int32_t kTextDepth = 8;

// The picture's top-left w x h units at full size, at (x, y); nothing when it is missing.
std::optional<engine::Entity> win_image(WinBuild& b, std::string_view file, float x, float y, float w, float h,
                                        std::int32_t depth);
// As win_image and win_image_rect for a button's picture: without it the button's plain box with
// `label` (none given: the picture's word), which the caller makes the button.
engine::Entity win_button_image(WinBuild& b, std::string_view file, float x, float y, float w, float h, std::int32_t depth,
                                std::string_view label = {});
engine::Entity win_button_rect(WinBuild& b, std::string_view file, std::optional<WinRect> source, WinRect dest,
                               std::int32_t depth, std::string_view label = {});

// A 190 x 429 window at column x: body, the title picture's three pieces, sides and bottom.
void win_panel_back(WinBuild& b, std::string_view title_file, float x);

// The 14-unit frame around the table (x, y, w, h).
void win_table_frame(WinBuild& b, float x, float y, float w, float h, Insets insets = {});

// The repair buttons (all: repair every item; else the repair-mode button) and the vault's
// expansion button at the bottom row.
void win_repair_button(WinBuild& b, bool all, float x);
void win_expansion_button(WinBuild& b, float x);
// The repair picture (its top frame) over dest, or its labelled box, without the button's components.
engine::Entity win_repair_picture(WinBuild& b, bool all, WinRect dest);

// The picture's source rectangle (canvas units of the picture) stretched over dest, depth 7.
std::optional<engine::Entity> win_image_part(WinBuild& b, std::string_view file, WinRect dest, WinRect source);
// The source rectangle (or the whole picture) stretched over dest.
std::optional<engine::Entity> win_image_rect(WinBuild& b, std::string_view file, std::optional<WinRect> source, WinRect dest,
                                             std::int32_t depth, bool mirrored);

// As win_image_rect, not mirrored, the picture tinted.
std::optional<engine::Entity> win_image_tinted(WinBuild& b, std::string_view file, std::optional<WinRect> source, WinRect dest,
                                               std::int32_t depth, engine::Color tint);

// The docked layout's smaller frame (every number 0.8 times) around the table's corners.
void win_table_frame_small(WinBuild& b, WinRect table);
// An eight-column table of `rows` rows of cells at pitch c from (x, y), with its small frame.
void win_item_box_grid(WinBuild& b, float c, std::uint32_t rows, float x, float y);

// A plain coloured box (a fill, a bar): not a picture.
engine::Entity win_fill(WinBuild& b, WinRect rect, engine::Color colour, std::int32_t depth);

// One-line texts (depth 8, size 9, a 12-unit line box): in the given font or the default one.
engine::Entity win_text(WinBuild& b, std::string text, float x, float y, float w, engine::Color colour, Justify justify,
                        std::optional<engine::text::FontId> font = std::nullopt);
// An empty line scaled by `scale` over the rectangle's width, tagged with its character-window
// line when one is given.
engine::Entity win_line_text(WinBuild& b, engine::text::FontId font, std::optional<CharLine> line, WinRect rect,
                             engine::Color colour, Justify justify, float scale, bool use_font);
engine::Entity win_scaled_text(WinBuild& b, engine::text::FontId font, std::string text, float x, float y, float w,
                               engine::Color colour, Justify justify, float scale);

// Makes a spawned piece a button: the engine's button with the given components.
template <class... Cs>
void make_button(WinBuild& b, engine::Entity e, Cs&&... components) {
  b.commands.entity(e).insert(engine::Button{}, std::forward<Cs>(components)...);
}

// Every button with TwoFrames shows its picture's lower frame while pressed, the upper otherwise
// (a button's plain box is shaded by the toolkit).
void show_button_frames(engine::World& world);

}  // namespace orv::windows
