/*
 * Spawns the pictures, texts, fills and buttons that windows are built from, and switches button
 * pictures between their two frames. Everything spawned passes through spawn_piece, which sets the
 * rectangle, the depth and the window tags. Plain pictures go through piece, which draws nothing
 * when the art is missing, while button_piece then puts a labelled box in its place. Callers work
 * in canvas units, and texels_of converts source rectangles to picture texels. After building,
 * show_button_frames follows the Interaction of entities carrying TwoFrames.
 */
#include "windows/panels/panel_parts.hpp"

#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "ui/art.hpp"
#include "ui/missing_art.hpp"
#include "ui/stacking.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace orv::windows {
namespace {

using engine::Color;

// Only the position type is set here; the place and size travel in the WinRect that spawn_piece
// adds beside the node.
engine::Node canvas_node() {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  return n;
}

engine::TextFont text_font(engine::text::FontId font) {
  return engine::TextFont{font, ui::kTextSize, engine::LineHeight::relative(1.0f), 400};
}

// Sorts the corners, so {10, 5, 4, 9} becomes {4, 5, 10, 9}. A reversed rectangle therefore never
// flips a picture; mirroring needs the separate flag.
WinRect ordered(WinRect r) {
  return {std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
}

// Returns the entity's commands rather than its id, so each caller can insert its own image, text
// or fill on the same entity.
engine::EntityCommands spawn_piece(WinBuild& b, WinRect rect, std::int32_t depth) {
  return b.commands.spawn(canvas_node(), ordered(rect), engine::GlobalZIndex{depth}, WinPart{}, ui::WindowOf{ui::kDockedWindows});
}

// A picture node: the texel rectangle (or the whole picture) stretched over dest.
engine::Entity spawn_picture(WinBuild& b, const ui::ArtTexture& art, WinRect dest, std::optional<engine::ImageRect> texels,
                             std::int32_t depth, bool mirrored, Color tint = engine::colors::white) {
  engine::ImageNode image;
  image.image = art.image;
  image.color = tint;
  image.rect = texels;
  image.flip_x = mirrored;
  image.image_mode = engine::NodeImageMode::stretch();
  return spawn_piece(b, dest, depth).insert(std::move(image)).id();
}

// Scales a source given in canvas units: at 3 texels per unit, a 36 by 29 frame becomes 108 by 87
// texels.
engine::ImageRect texels_of(WinRect source) {
  const float t = ui::kTexelsPerUnit;
  const WinRect s = ordered({source.x0 * t, source.y0 * t, source.x1 * t, source.y1 * t});
  return {{s.x0, s.y0}, {s.x1, s.y1}};
}

// The picture over dest, or nothing when it is missing.
std::optional<engine::Entity> piece(WinBuild& b, std::string_view file, std::optional<WinRect> source, WinRect dest,
                                    std::int32_t depth, bool mirrored, Color tint = engine::colors::white) {
  const std::optional<ui::ArtTexture> art = ui::interface_art(b.world, file);
  if (!art) return std::nullopt;
  // Without a source the whole picture is stretched over dest.
  return spawn_picture(b, *art, dest, source ? std::optional(texels_of(*source)) : std::nullopt, depth, mirrored, tint);
}

// A button's picture over dest, or without it the button's plain box with its label.
engine::Entity button_piece(WinBuild& b, std::string_view file, std::optional<WinRect> source, WinRect dest,
                            std::int32_t depth, std::string_view label) {
  // Unlike piece, this must always yield an entity, because callers hand the result straight to
  // make_button.
  if (const std::optional<engine::Entity> e = piece(b, file, source, dest, depth, false)) return *e;
  const WinRect r = ordered(dest);
  const engine::Entity box = spawn_piece(b, r, depth).id();
  // An empty label falls back to one derived from the file name.
  ui::stand_in_button(b.commands, box, label.empty() ? ui::stand_in_label(file) : std::string(label), r.x1 - r.x0);
  return box;
}

// The shared path of all text helpers. FontScale is inserted only when a scale is given, so
// win_text's entities carry none.
engine::Entity spawn_line(WinBuild& b, std::string text, WinRect box, engine::text::FontId font, Color colour,
                          Justify justify, std::optional<float> scale) {
  engine::EntityCommands e = spawn_piece(b, box, kTextDepth);
  e.insert(engine::Text{std::move(text)}, text_font(font), engine::TextColor{colour},
           engine::TextLayout{ui::engine_justify(justify), engine::LineBreak::WordBoundary}, canvas::CanvasText{ui::kTextSize});
  if (scale) e.insert(canvas::FontScale{*scale});
  return e.id();
}

}  // namespace

// The source has the same width and height as the destination and starts at the picture's top
// left, so the art is cropped, not squeezed: asking for a smaller size shows less of it.
std::optional<engine::Entity> win_image(WinBuild& b, std::string_view file, float x, float y, float w, float h,
                                        std::int32_t depth) {
  const std::optional<engine::Entity> e = piece(b, file, WinRect{0.0f, 0.0f, w, h}, WinRect::from_rect(x, y, w, h), depth, false);
  // The window's body takes the pointer, so a click on a window never reaches the world.
  if (e && file == "newui_msgbox_back.OZJ") b.commands.entity(*e).insert(engine::Pickable{});
  return e;
}

engine::Entity win_button_image(WinBuild& b, std::string_view file, float x, float y, float w, float h, std::int32_t depth,
                                std::string_view label) {
  return button_piece(b, file, WinRect{0.0f, 0.0f, w, h}, WinRect::from_rect(x, y, w, h), depth, label);
}

engine::Entity win_button_rect(WinBuild& b, std::string_view file, std::optional<WinRect> source, WinRect dest,
                               std::int32_t depth, std::string_view label) {
  return button_piece(b, file, source, dest, depth, label);
}

// Builds the 190 by 429 window ground: the body first, then the title strip, two side borders and
// the foot on the edge depth. The heights meet exactly: 64 for the title, 320 for the sides and 45
// for the foot.
void win_panel_back(WinBuild& b, std::string_view title_file, float x) {
  win_image(b, "newui_msgbox_back.OZJ", x, 0.0f, 190.0f, 429.0f, kBodyDepth);
  if (const std::optional<ui::ArtTexture> title = ui::interface_art(b.world, title_file)) {
    // The title picture is cut in three because its art is narrower at the top right. This cut is
    // the left 150 units, taken from 450 by 192 texels.
    spawn_picture(b, *title, {x, 0.0f, x + 150.0f, 64.0f}, engine::ImageRect{{0, 0}, {450, 192}}, kEdgeDepth, false);
    spawn_picture(b, *title, {x + 150.0f, 40.0f, x + 190.0f, 64.0f}, engine::ImageRect{{450, 120}, {570, 192}}, kEdgeDepth, false);
    // The top right corner reuses the first 120 by 120 texels, flipped, so it mirrors the top left
    // one.
    spawn_picture(b, *title, {x + 150.0f, 0.0f, x + 190.0f, 40.0f}, engine::ImageRect{{0, 0}, {120, 120}}, kEdgeDepth, true);
  }
  win_image(b, "newui_item_back02-L.OZT", x, 64.0f, 21.0f, 320.0f, kEdgeDepth);
  win_image(b, "newui_item_back02-R.OZT", x + 169.0f, 64.0f, 21.0f, 320.0f, kEdgeDepth);
  win_image(b, "newui_item_back03.OZT", x, 384.0f, 190.0f, 45.0f, kEdgeDepth);
}

// xr and yb are the near edges of the right and bottom pieces, not the frame's outer edges. With x
// = 100, w = 160, left inset 4 and right inset 9, xl is 96 and xr is 251, so the right corner
// covers 251 to 265.
void win_table_frame(WinBuild& b, float x, float y, float w, float h, Insets in) {
  const float xl = x - in.left, xr = x + w - in.right, yt = y - in.top, yb = y + h - in.bottom;
  const WinRect corner{0.0f, 0.0f, 14.0f, 14.0f};
  piece(b, "newui_item_table01(L).OZT", corner, WinRect::from_rect(xl, yt, 14, 14), kTableDepth, false);
  piece(b, "newui_item_table01(R).OZT", corner, WinRect::from_rect(xr, yt, 14, 14), kTableDepth, false);
  piece(b, "newui_item_table02(L).OZT", corner, WinRect::from_rect(xl, yb, 14, 14), kTableDepth, false);
  piece(b, "newui_item_table02(R).OZT", corner, WinRect::from_rect(xr, yb, 14, 14), kTableDepth, false);
  // The edges fill what the corners leave, 141 units in the example above. The clamp matters for
  // tiny tables: a negative length would be reordered by spawn_piece into a strip lying over the
  // corner.
  const float ew = std::max(0.0f, xr - xl - 14.0f), eh = std::max(0.0f, yb - yt - 14.0f);
  piece(b, "newui_item_table03(Up).OZT", std::nullopt, WinRect::from_rect(xl + 14, yt, ew, 14), kTableDepth, false);
  piece(b, "newui_item_table03(Dw).OZT", std::nullopt, WinRect::from_rect(xl + 14, yb, ew, 14), kTableDepth, false);
  piece(b, "newui_item_table03(L).OZT", std::nullopt, WinRect::from_rect(xl, yt + 14, 14, eh), kTableDepth, false);
  piece(b, "newui_item_table03(R).OZT", std::nullopt, WinRect::from_rect(xr, yt + 14, 14, eh), kTableDepth, false);
}

engine::Entity win_repair_picture(WinBuild& b, bool all, WinRect dest) {
  // One picture serves both buttons; their plain boxes say which is which.
  return button_piece(b, "newui_repair_00.OZT", WinRect{0, 0, 36, 29}, dest, kButtonDepth,
                      all ? i18n::tr("windows.repair_all") : i18n::tr("windows.repair"));
}

// The y of 390 and the 36 by 29 size are repeated in kRepairRows in dock_spots.cpp, so moving or
// resizing the button means changing those rows as well. TwoFrames must match the size of one
// frame in the picture.
void win_repair_button(WinBuild& b, bool all, float x) {
  make_button(b, win_repair_picture(b, all, WinRect::from_rect(x, 390.0f, 36, 29)), RepairButton{all}, TwoFrames{36.0f, 29.0f});
}

// The expansion rows in dock_spots.cpp repeat this y and size, so the two have to change together.
void win_expansion_button(WinBuild& b, float x) {
  const engine::Entity e = win_button_image(b, "newui_expansion_btn.OZT", x, 391.0f, 36.0f, 29.0f, kButtonDepth);
  make_button(b, e, WinButton{WinButtonKind::Expand}, TwoFrames{36.0f, 29.0f});
}

std::optional<engine::Entity> win_image_tinted(WinBuild& b, std::string_view file, std::optional<WinRect> source, WinRect dest,
                                               std::int32_t depth, Color tint) {
  return piece(b, file, source, dest, depth, false, tint);
}

// Takes dest before source, the reverse of win_image_tinted and win_image_rect. Both are WinRect,
// so swapped arguments still compile.
std::optional<engine::Entity> win_image_part(WinBuild& b, std::string_view file, WinRect dest, WinRect source) {
  return piece(b, file, source, dest, kButtonDepth, false);
}

std::optional<engine::Entity> win_image_rect(WinBuild& b, std::string_view file, std::optional<WinRect> source, WinRect dest,
                                             std::int32_t depth, bool mirrored) {
  return piece(b, file, source, dest, depth, mirrored);
}

// The same frame at 0.8 scale: 14-unit pieces become 11.2. For a table from 0 to 128, the left
// corner starts at -3.2 and the right one runs from 120.8 to 132.
void win_table_frame_small(WinBuild& b, WinRect table) {
  const float xl = table.x0 - 3.2f, xr = table.x1 - 7.2000003f, yt = table.y0 - 2.4f, yb = table.y1 - 6.4f;
  constexpr float s = 11.2f;
  // No source is passed, so each whole picture is shrunk into its piece, where win_table_frame
  // cuts its corners at 14 units.
  const auto frame_piece = [&](std::string_view file, WinRect dest) { piece(b, file, std::nullopt, dest, kTableDepth, false); };
  frame_piece("newui_item_table01(L).OZT", WinRect::from_rect(xl, yt, s, s));
  frame_piece("newui_item_table01(R).OZT", WinRect::from_rect(xr, yt, s, s));
  frame_piece("newui_item_table02(L).OZT", WinRect::from_rect(xl, yb, s, s));
  frame_piece("newui_item_table02(R).OZT", WinRect::from_rect(xr, yb, s, s));
  const float ew = std::max(0.0f, xr - xl - s), eh = std::max(0.0f, yb - yt - s);
  frame_piece("newui_item_table03(Up).OZT", WinRect::from_rect(xl + s, yt, ew, s));
  frame_piece("newui_item_table03(Dw).OZT", WinRect::from_rect(xl + s, yb, ew, s));
  frame_piece("newui_item_table03(L).OZT", WinRect::from_rect(xl, yt + s, s, eh));
  frame_piece("newui_item_table03(R).OZT", WinRect::from_rect(xr, yt + s, s, eh));
}

// Always eight columns, c units apart. Each box is 21/20 of a cell and so overlaps its neighbour
// slightly: with c = 16 it is 16.8 wide.
void win_item_box_grid(WinBuild& b, float c, std::uint32_t rows, float x, float y) {
  const float box = c * 21.0f / 20.0f;
  if (const std::optional<ui::ArtTexture> art = ui::interface_art(b.world, "newui_item_box.OZT")) {
    for (std::uint32_t i = 0; i < 8 * rows; ++i) {
      // Cells run row by row: i = 10 is column 2 of row 1, at x + 2c, y + c.
      const float cx = x + static_cast<float>(i % 8) * c, cy = y + static_cast<float>(i / 8) * c;
      spawn_picture(b, *art, {cx, cy, cx + box, cy + box}, texels_of({0, 0, 21, 21}), kTableDepth, false);
    }
  }
  // Drawn even when the box picture is missing, so the grid keeps its border.
  win_table_frame_small(b, {x, y, x + 8.0f * c, y + static_cast<float>(rows) * c});
}

engine::Entity win_fill(WinBuild& b, WinRect rect, Color colour, std::int32_t depth) {
  return spawn_piece(b, rect, depth).insert(engine::BackgroundColor{colour}).id();
}

engine::Entity win_text(WinBuild& b, std::string text, float x, float y, float w, Color colour, Justify justify,
                        std::optional<engine::text::FontId> font) {
  return spawn_line(b, std::move(text), WinRect::from_rect(x, y, w, ui::kTextLineBox),
                    font.value_or(engine::text::kDefaultFont), colour, justify, std::nullopt);
}

// Spawns the line empty; a given CharLine is attached to the entity to say which line it is. The
// height comes from the scaled line box, so rect.y1 is ignored, and font counts only when use_font
// is set.
engine::Entity win_line_text(WinBuild& b, engine::text::FontId font, std::optional<CharLine> line, WinRect rect,
                             Color colour, Justify justify, float scale, bool use_font) {
  const engine::Entity e = spawn_line(b, std::string(), {rect.x0, rect.y0, rect.x1, rect.y0 + ui::kTextLineBox * scale},
                                      use_font ? font : engine::text::kDefaultFont, colour, justify, scale);
  if (line) b.commands.entity(e).insert(*line);
  return e;
}

engine::Entity win_scaled_text(WinBuild& b, engine::text::FontId font, std::string text, float x, float y, float w,
                               Color colour, Justify justify, float scale) {
  return spawn_line(b, std::move(text), WinRect::from_rect(x, y, w, ui::kTextLineBox * scale), font, colour, justify, scale);
}

void show_button_frames(engine::World& world) {
  std::vector<std::pair<engine::Entity, engine::ImageRect>> frames;
  for (auto [e, two, state, image] : world.query<const TwoFrames, const engine::Interaction, const engine::ImageNode>(
           engine::Without<ui::StandInButton>{}, engine::Changed<engine::Interaction>{})) {
    const float t = ui::kTexelsPerUnit;
    // The pressed frame lies directly below the normal one. For a 36 by 29 button at 3 texels per
    // unit, pressing selects y from 87 to 174; any other state selects 0 to 87.
    const float top = state == engine::Interaction::Pressed ? two.height * t : 0.0f;
    const engine::ImageRect want{{0.0f, top}, {two.width * t, top + two.height * t}};
    if (image.rect != want) frames.emplace_back(e, want);
  }
  // Writes wait until the query is finished, so no ImageNode changes while it is being iterated.
  // The pointer needs no check, since each entity has just matched with an ImageNode and nothing
  // is removed in between.
  for (auto [e, rect] : frames) world.get_mut<engine::ImageNode>(e)->rect = rect;
}

}  // namespace orv::windows
