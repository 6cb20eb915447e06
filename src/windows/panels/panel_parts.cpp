#include "windows/panels/panel_parts.hpp"

#include "canvas/text_metrics.hpp"
#include "engine/ui/gradient.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "ui/art.hpp"
#include "ui/stacking.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace orv::windows {
namespace {

using engine::Color;

// The stand-ins' colours: dark leather-brown bodies, bronze edges, near-black wells.
constexpr Color kBodyTop = Color::linear_rgba(0.030f, 0.023f, 0.016f, 0.96f);
constexpr Color kBodyBottom = Color::linear_rgba(0.011f, 0.009f, 0.007f, 0.96f);
constexpr Color kBronze = Color::linear_rgb(0.36f, 0.25f, 0.09f);
constexpr Color kBronzeDim = Color::linear_rgb(0.12f, 0.085f, 0.04f);
constexpr Color kTitleTop = Color::linear_rgba(0.075f, 0.052f, 0.026f, 1.0f);
constexpr Color kTitleBottom = Color::linear_rgba(0.022f, 0.017f, 0.012f, 1.0f);
constexpr Color kFooterTop = Color::linear_rgba(0.016f, 0.013f, 0.010f, 1.0f);
constexpr Color kFooterBottom = Color::linear_rgba(0.035f, 0.026f, 0.017f, 1.0f);
constexpr Color kCellFill = Color::linear_rgba(0.004f, 0.004f, 0.005f, 0.92f);
constexpr Color kCellLine = Color::linear_rgb(0.070f, 0.058f, 0.042f);
constexpr Color kWellFill = Color::linear_rgba(0.006f, 0.005f, 0.005f, 0.94f);
constexpr Color kButtonFill = Color::linear_rgb(0.070f, 0.050f, 0.028f);
constexpr Color kButtonLit = Color::linear_rgb(0.115f, 0.082f, 0.044f);
constexpr Color kButtonPressed = Color::linear_rgb(0.17f, 0.12f, 0.055f);
constexpr Color kButtonLabel = Color::linear_rgb(0.78f, 0.70f, 0.52f);
constexpr Color kTabFill = Color::linear_rgb(0.030f, 0.023f, 0.016f);
constexpr Color kTabSelected = Color::linear_rgb(0.10f, 0.072f, 0.036f);
constexpr Color kSlotLabel = Color::linear_rgb(0.085f, 0.075f, 0.062f);
constexpr Color kBarLabel = Color::linear_rgb(0.42f, 0.33f, 0.17f);
constexpr Color kBadgeLabel = Color::linear_rgb(0.50f, 0.40f, 0.20f);
constexpr Color kLockedFill = Color::linear_rgba(0.014f, 0.011f, 0.009f, 0.9f);
constexpr Color kPlainFill = Color::linear_rgba(0.020f, 0.016f, 0.012f, 0.9f);

enum class Look : std::uint8_t { Plain, Body, Title, SideLeft, SideRight, Bottom, Frame, Cell, Button, Bar, Slot, Tab, Table, Locked, Badge };

struct StandIn {
  Look look = Look::Plain;
  std::string_view label;  // a text key ("windows."...), else the label itself
};

struct NamedStandIn {
  std::string_view file;
  StandIn stand_in;
};

constexpr std::array<NamedStandIn, 44> kStandIns{{
    {"newui_msgbox_back.OZJ", {Look::Body, {}}},
    {"newui_item_back01.OZT", {Look::Title, {}}},
    {"newui_item_back04.OZT", {Look::Title, {}}},
    {"newui_item_back02-L.OZT", {Look::SideLeft, {}}},
    {"newui_item_back02-R.OZT", {Look::SideRight, {}}},
    {"newui_item_back03.OZT", {Look::Bottom, {}}},
    {"newui_item_table01(L).OZT", {Look::Frame, {}}},
    {"newui_item_table01(R).OZT", {Look::Frame, {}}},
    {"newui_item_table02(L).OZT", {Look::Frame, {}}},
    {"newui_item_table02(R).OZT", {Look::Frame, {}}},
    {"newui_item_table03(Up).OZT", {Look::Frame, {}}},
    {"newui_item_table03(Dw).OZT", {Look::Frame, {}}},
    {"newui_item_table03(L).OZT", {Look::Frame, {}}},
    {"newui_item_table03(R).OZT", {Look::Frame, {}}},
    {"newui_item_box.OZT", {Look::Cell, {}}},
    {"newui_exit_00.OZT", {Look::Button, "windows.close"}},
    {"newui_repair_00.OZT", {Look::Button, "windows.repair"}},
    {"newui_expansion_btn.OZT", {Look::Button, "windows.expand"}},
    {"newui_Bt_openshop.OZT", {Look::Button, "windows.store"}},
    {"newui_Bt_closeshop.OZT", {Look::Button, "windows.close_store"}},
    {"newui_Bt_money01.OZT", {Look::Button, "windows.deposit"}},
    {"newui_Bt_money02.OZT", {Look::Button, "windows.withdraw"}},
    {"newui_Bt_lock.OZT", {Look::Button, "windows.unlock"}},
    {"newui_Bt_lock02.OZT", {Look::Button, "windows.lock"}},
    {"newui_chainfo_btn_quest.OZT", {Look::Button, "windows.quest"}},
    {"newui_chainfo_btn_pet.OZT", {Look::Button, "windows.pet"}},
    {"newui_chainfo_btn_master.OZT", {Look::Button, "windows.master"}},
    {"newui_chainfo_btn_level.OZT", {Look::Button, "+"}},
    {"newui_btn_empty.OZT", {Look::Button, {}}},
    {"newui_item_money.OZT", {Look::Bar, "windows.pelk"}},
    {"newui_item_money2.OZT", {Look::Bar, {}}},
    {"newui_item_money3.OZT", {Look::Bar, "windows.pelk"}},
    {"newui_guild_tab04.OZT", {Look::Tab, {}}},
    {"newui_item_add_table.OZT", {Look::Table, {}}},
    {"newui_item_add_marking_non.OZJ", {Look::Locked, {}}},
    {"newui_item_weapon(L).OZT", {Look::Slot, "windows.slot_weapon"}},
    {"newui_item_weapon(R).OZT", {Look::Slot, "windows.slot_shield"}},
    {"newui_item_cap.OZT", {Look::Slot, "windows.slot_helm"}},
    {"newui_item_upper.OZT", {Look::Slot, "windows.slot_armour"}},
    {"newui_item_lower.OZT", {Look::Slot, "windows.slot_pants"}},
    {"newui_item_gloves.OZT", {Look::Slot, "windows.slot_gloves"}},
    {"newui_item_boots.OZT", {Look::Slot, "windows.slot_boots"}},
    {"newui_item_wing.OZT", {Look::Slot, "windows.slot_wings"}},
    {"newui_item_fairy.OZT", {Look::Slot, "windows.slot_pet"}},
}};

// The rings and the pendant share the slot look; the number badges show their digit.
StandIn stand_in_of(std::string_view file) {
  for (const NamedStandIn& s : kStandIns)
    if (s.file == file) return s.stand_in;
  if (file == "newui_item_necklace.OZT") return {Look::Slot, "windows.slot_pendant"};
  if (file == "newui_item_ring.OZT") return {Look::Slot, "windows.slot_ring"};
  constexpr std::string_view kBadge = "newui_item_add_marking_no0";
  if (file.starts_with(kBadge) && file.size() > kBadge.size()) return {Look::Badge, file.substr(kBadge.size(), 1)};
  return {};
}

std::string label_text(std::string_view label) {
  if (label.starts_with("windows.")) return std::string(i18n::tr(label));
  return std::string(label);
}

engine::Node canvas_node() {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  return n;
}

engine::TextFont text_font(engine::text::FontId font) {
  return engine::TextFont{font, ui::kTextSize, engine::LineHeight::relative(1.0f), 400};
}

WinRect ordered(WinRect r) {
  return {std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
}

engine::EntityCommands spawn_piece(WinBuild& b, WinRect rect, std::int32_t depth) {
  ++b.spawned;
  return b.commands.spawn(canvas_node(), ordered(rect), engine::GlobalZIndex{depth}, WinPart{}, ui::WindowOf{ui::kDockedWindows});
}

engine::BackgroundGradient shade(Color top, Color bottom) {
  engine::LinearGradient g;
  g.angle = engine::LinearGradient::to_bottom;
  g.stops = {{top, engine::Val::percent(0)}, {bottom, engine::Val::percent(100)}};
  return engine::BackgroundGradient{{g}};
}

engine::Node bordered(float top, float right, float bottom, float left) {
  engine::Node n = canvas_node();
  n.border = {engine::Val::px(left), engine::Val::px(right), engine::Val::px(top), engine::Val::px(bottom)};
  return n;
}

// A centred label inside a stand-in, scaled down to fit its width.
void spawn_label(WinBuild& b, engine::Entity parent, std::string text, float width, Color colour, float scale) {
  if (text.empty()) return;
  const float natural = canvas::text_width(text, canvas::WrapFont::Regular) * ui::kTextSize / 10.0f;
  const float fit = natural > 0.0f ? std::min(scale, std::max(width - 3.0f, 1.0f) / natural) : scale;
  engine::Node n;
  n.width = engine::Val::percent(100.0f);
  b.commands.spawn(std::move(n), engine::Text{std::move(text)}, text_font(engine::text::kDefaultFont),
                   engine::TextColor{colour}, engine::TextLayout{engine::Justify::Center, engine::LineBreak::NoWrap},
                   canvas::CanvasText{ui::kTextSize}, canvas::FontScale{fit}, engine::ChildOf{parent});
}

engine::Node centring(engine::Node n) {
  n.align_items = engine::AlignItems::Center;
  n.justify_content = engine::JustifyContent::Center;
  return n;
}

// The stand-in of a missing picture over `dest`; `selected` says which frame of a tab was asked.
engine::Entity spawn_stand_in(WinBuild& b, std::string_view file, WinRect dest, std::int32_t depth, bool selected,
                              std::optional<Color> tint = std::nullopt, std::string_view label = {}) {
  StandIn s = stand_in_of(file);
  if (!label.empty()) s.label = label;
  WinRect r = ordered(dest);
  const float w = r.x1 - r.x0;
  switch (s.look) {
    case Look::Body:
      return spawn_piece(b, r, depth).insert(bordered(1, 1, 1, 1), shade(kBodyTop, kBodyBottom), engine::BorderColor::all(kBronze)).id();
    case Look::Title:
      return spawn_piece(b, r, depth).insert(bordered(0, 0, 1, 0), shade(kTitleTop, kTitleBottom),
                                             engine::BorderColor{kBronze, kBronze, kBronze, kBronze}).id();
    case Look::SideLeft:
      return spawn_piece(b, {r.x0 + 3.0f, r.y0, r.x0 + 4.0f, r.y1}, depth).insert(engine::BackgroundColor{kBronzeDim}).id();
    case Look::SideRight:
      return spawn_piece(b, {r.x1 - 4.0f, r.y0, r.x1 - 3.0f, r.y1}, depth).insert(engine::BackgroundColor{kBronzeDim}).id();
    case Look::Bottom:
      return spawn_piece(b, r, depth).insert(bordered(1, 0, 1, 0), shade(kFooterTop, kFooterBottom),
                                             engine::BorderColor{kBronzeDim, kBronze, kBronze, kBronze}).id();
    case Look::Frame:
      // One outline stands in for the whole frame (the frame builders draw it); a lone piece is a line.
      return spawn_piece(b, r, depth).insert(engine::BackgroundColor{kBronzeDim}).id();
    case Look::Cell:
      return spawn_piece(b, r, depth).insert(bordered(1, 1, 1, 1), engine::BackgroundColor{kCellFill},
                                             engine::BorderColor::all(kCellLine)).id();
    case Look::Button: {
      // A tinted button is a picture only: it never lights up.
      engine::EntityCommands c = spawn_piece(b, r, depth);
      c.insert(centring(bordered(1, 1, 1, 1)), engine::BackgroundColor{kButtonFill},
               engine::BorderColor{kBronze, kBronzeDim, kBronzeDim, kBronze});
      if (!tint) c.insert(StandInButton{});
      const Color label = tint ? Color{kButtonLabel.r * tint->r, kButtonLabel.g * tint->g, kButtonLabel.b * tint->b, 1.0f}
                               : kButtonLabel;
      spawn_label(b, c.id(), label_text(s.label), w, label, 0.9f);
      return c.id();
    }
    case Look::Bar: {
      const engine::Entity e = spawn_piece(b, r, depth)
                                   .insert(bordered(1, 1, 1, 1), engine::BackgroundColor{kWellFill},
                                           engine::BorderColor::all(kBronzeDim))
                                   .id();
      if (!s.label.empty()) {
        // The bar's caption at its left end, where the picture's coin and word would be.
        ++b.spawned;
        b.commands.spawn(canvas_node(), WinRect{r.x0 + 5.0f, r.y0 + 7.0f, r.x0 + 45.0f, r.y0 + 19.0f}, engine::GlobalZIndex{depth},
                         WinPart{}, ui::WindowOf{ui::kDockedWindows}, engine::Text{label_text(s.label)}, text_font(engine::text::kDefaultFont),
                         engine::TextColor{kBarLabel}, engine::TextLayout{engine::Justify::Left, engine::LineBreak::NoWrap},
                         canvas::CanvasText{ui::kTextSize}, canvas::FontScale{0.85f});
      }
      return e;
    }
    case Look::Slot: {
      const engine::Entity e = spawn_piece(b, r, depth)
                                   .insert(centring(bordered(1, 1, 1, 1)), engine::BackgroundColor{kWellFill},
                                           engine::BorderColor::all(kBronzeDim))
                                   .id();
      spawn_label(b, e, label_text(s.label), w, kSlotLabel, 0.8f);
      return e;
    }
    case Look::Tab:
      return spawn_piece(b, r, depth)
          .insert(bordered(1, 1, 0, 1), engine::BackgroundColor{selected ? kTabSelected : kTabFill},
                  engine::BorderColor::all(selected ? kBronze : kBronzeDim))
          .id();
    case Look::Table:
      return spawn_piece(b, {r.x0 + 3.0f, r.y0 + 2.0f, r.x1 - 3.0f, r.y1 - 2.0f}, depth)
          .insert(bordered(1, 1, 1, 1), engine::BorderColor::all(kBronzeDim))
          .id();
    case Look::Locked:
      return spawn_piece(b, r, depth).insert(engine::BackgroundColor{kLockedFill}).id();
    case Look::Badge: {
      const engine::Entity e = spawn_piece(b, r, depth).insert(centring(canvas_node())).id();
      spawn_label(b, e, std::string(s.label), w * 4.0f, kBadgeLabel, 2.2f);
      return e;
    }
    case Look::Plain: break;
  }
  return spawn_piece(b, r, depth).insert(engine::BackgroundColor{kPlainFill}).id();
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

engine::ImageRect texels_of(WinRect source) {
  const float t = ui::kTexelsPerUnit;
  const WinRect s = ordered({source.x0 * t, source.y0 * t, source.x1 * t, source.y1 * t});
  return {{s.x0, s.y0}, {s.x1, s.y1}};
}

// The picture, or its stand-in; `missing` is set when the stand-in was drawn.
engine::Entity piece(WinBuild& b, std::string_view file, std::optional<WinRect> source, WinRect dest, std::int32_t depth,
                     bool mirrored, bool* missing = nullptr, std::optional<Color> tint = std::nullopt) {
  const std::optional<ui::ArtTexture> art = ui::interface_art(b.world, file);
  if (missing) *missing = !art;
  if (!art) return spawn_stand_in(b, file, dest, depth, source && source->y0 >= 21.0f, tint);
  return spawn_picture(b, *art, dest, source ? std::optional(texels_of(*source)) : std::nullopt, depth, mirrored,
                       tint.value_or(engine::colors::white));
}

// The outline that stands in for a frame whose pieces are missing, just outside the cells.
void frame_outline(WinBuild& b, WinRect table, float margin) {
  spawn_piece(b, {table.x0 - margin, table.y0 - margin, table.x1 + margin + 1.0f, table.y1 + margin + 1.0f}, kTableDepth)
      .insert(bordered(1, 1, 1, 1), engine::BorderColor::all(kBronze));
}

engine::Entity spawn_line(WinBuild& b, std::string text, WinRect box, engine::text::FontId font, Color colour,
                          Justify justify, std::optional<float> scale) {
  engine::EntityCommands e = spawn_piece(b, box, kTextDepth);
  e.insert(engine::Text{std::move(text)}, text_font(font), engine::TextColor{colour},
           engine::TextLayout{ui::engine_justify(justify), engine::LineBreak::WordBoundary}, canvas::CanvasText{ui::kTextSize});
  if (scale) e.insert(canvas::FontScale{*scale});
  return e.id();
}

}  // namespace

engine::Entity win_image(WinBuild& b, std::string_view file, float x, float y, float w, float h, std::int32_t depth) {
  const engine::Entity e = piece(b, file, WinRect{0.0f, 0.0f, w, h}, WinRect::from_rect(x, y, w, h), depth, false);
  // The window's body takes the pointer, so a click on a window never reaches the world.
  if (file == "newui_msgbox_back.OZJ") b.commands.entity(e).insert(engine::Pickable{});
  return e;
}

void win_panel_back(WinBuild& b, std::string_view title_file, float x) {
  win_image(b, "newui_msgbox_back.OZJ", x, 0.0f, 190.0f, 429.0f, kBodyDepth);
  if (const std::optional<ui::ArtTexture> title = ui::interface_art(b.world, title_file)) {
    spawn_picture(b, *title, {x, 0.0f, x + 150.0f, 64.0f}, engine::ImageRect{{0, 0}, {450, 192}}, kEdgeDepth, false);
    spawn_picture(b, *title, {x + 150.0f, 40.0f, x + 190.0f, 64.0f}, engine::ImageRect{{450, 120}, {570, 192}}, kEdgeDepth, false);
    spawn_picture(b, *title, {x + 150.0f, 0.0f, x + 190.0f, 40.0f}, engine::ImageRect{{0, 0}, {120, 120}}, kEdgeDepth, true);
  } else {
    spawn_stand_in(b, title_file, {x + 1.0f, 1.0f, x + 189.0f, 40.0f}, kEdgeDepth, false);
  }
  win_image(b, "newui_item_back02-L.OZT", x, 64.0f, 21.0f, 320.0f, kEdgeDepth);
  win_image(b, "newui_item_back02-R.OZT", x + 169.0f, 64.0f, 21.0f, 320.0f, kEdgeDepth);
  win_image(b, "newui_item_back03.OZT", x, 384.0f, 190.0f, 45.0f, kEdgeDepth);
}

void win_table_frame(WinBuild& b, float x, float y, float w, float h, Insets in) {
  const float xl = x - in.left, xr = x + w - in.right, yt = y - in.top, yb = y + h - in.bottom;
  bool any_missing = false;
  auto frame_piece = [&](std::string_view file, std::optional<WinRect> source, WinRect dest) {
    const std::optional<ui::ArtTexture> art = ui::interface_art(b.world, file);
    if (!art) {
      any_missing = true;
      return;
    }
    spawn_picture(b, *art, dest, source ? std::optional(texels_of(*source)) : std::nullopt, kTableDepth, false);
  };
  const WinRect corner{0.0f, 0.0f, 14.0f, 14.0f};
  frame_piece("newui_item_table01(L).OZT", corner, WinRect::from_rect(xl, yt, 14, 14));
  frame_piece("newui_item_table01(R).OZT", corner, WinRect::from_rect(xr, yt, 14, 14));
  frame_piece("newui_item_table02(L).OZT", corner, WinRect::from_rect(xl, yb, 14, 14));
  frame_piece("newui_item_table02(R).OZT", corner, WinRect::from_rect(xr, yb, 14, 14));
  const float ew = std::max(0.0f, xr - xl - 14.0f), eh = std::max(0.0f, yb - yt - 14.0f);
  frame_piece("newui_item_table03(Up).OZT", std::nullopt, WinRect::from_rect(xl + 14, yt, ew, 14));
  frame_piece("newui_item_table03(Dw).OZT", std::nullopt, WinRect::from_rect(xl + 14, yb, ew, 14));
  frame_piece("newui_item_table03(L).OZT", std::nullopt, WinRect::from_rect(xl, yt + 14, 14, eh));
  frame_piece("newui_item_table03(R).OZT", std::nullopt, WinRect::from_rect(xr, yt + 14, 14, eh));
  if (any_missing) frame_outline(b, WinRect::from_rect(x, y, w, h), 2.0f);
}

engine::Entity win_repair_picture(WinBuild& b, bool all, WinRect dest) {
  constexpr std::string_view kFile = "newui_repair_00.OZT";
  // One picture serves both buttons; their stand-ins say which is which.
  if (ui::interface_art(b.world, kFile)) return piece(b, kFile, WinRect{0, 0, 36, 29}, dest, kButtonDepth, false);
  return spawn_stand_in(b, kFile, dest, kButtonDepth, false, std::nullopt, all ? "windows.repair_all" : "windows.repair");
}

void win_repair_button(WinBuild& b, bool all, float x) {
  make_button(b, win_repair_picture(b, all, WinRect::from_rect(x, 390.0f, 36, 29)), RepairButton{all}, TwoFrames{36.0f, 29.0f});
}

void win_expansion_button(WinBuild& b, float x) {
  const engine::Entity e = win_image(b, "newui_expansion_btn.OZT", x, 391.0f, 36.0f, 29.0f, kButtonDepth);
  make_button(b, e, WinButton{WinButtonKind::Expand}, TwoFrames{36.0f, 29.0f});
}

engine::Entity win_image_tinted(WinBuild& b, std::string_view file, std::optional<WinRect> source, WinRect dest,
                                std::int32_t depth, Color tint) {
  return piece(b, file, source, dest, depth, false, nullptr, tint);
}

engine::Entity win_image_part(WinBuild& b, std::string_view file, WinRect dest, WinRect source) {
  return piece(b, file, source, dest, kButtonDepth, false);
}

engine::Entity win_image_rect(WinBuild& b, std::string_view file, std::optional<WinRect> source, WinRect dest,
                              std::int32_t depth, bool mirrored) {
  return piece(b, file, source, dest, depth, mirrored);
}

void win_table_frame_small(WinBuild& b, WinRect table) {
  const float xl = table.x0 - 3.2f, xr = table.x1 - 7.2000003f, yt = table.y0 - 2.4f, yb = table.y1 - 6.4f;
  constexpr float s = 11.2f;
  bool any_missing = false;
  auto frame_piece = [&](std::string_view file, WinRect dest) {
    const std::optional<ui::ArtTexture> art = ui::interface_art(b.world, file);
    if (!art) {
      any_missing = true;
      return;
    }
    spawn_picture(b, *art, dest, std::nullopt, kTableDepth, false);
  };
  frame_piece("newui_item_table01(L).OZT", WinRect::from_rect(xl, yt, s, s));
  frame_piece("newui_item_table01(R).OZT", WinRect::from_rect(xr, yt, s, s));
  frame_piece("newui_item_table02(L).OZT", WinRect::from_rect(xl, yb, s, s));
  frame_piece("newui_item_table02(R).OZT", WinRect::from_rect(xr, yb, s, s));
  const float ew = std::max(0.0f, xr - xl - s), eh = std::max(0.0f, yb - yt - s);
  frame_piece("newui_item_table03(Up).OZT", WinRect::from_rect(xl + s, yt, ew, s));
  frame_piece("newui_item_table03(Dw).OZT", WinRect::from_rect(xl + s, yb, ew, s));
  frame_piece("newui_item_table03(L).OZT", WinRect::from_rect(xl, yt + s, s, eh));
  frame_piece("newui_item_table03(R).OZT", WinRect::from_rect(xr, yt + s, s, eh));
  if (any_missing) frame_outline(b, table, 1.6f);
}

void win_item_box_grid(WinBuild& b, float c, std::uint32_t rows, float x, float y) {
  const float box = c * 21.0f / 20.0f;
  const std::optional<ui::ArtTexture> art = ui::interface_art(b.world, "newui_item_box.OZT");
  for (std::uint32_t i = 0; i < 8 * rows; ++i) {
    const float cx = x + static_cast<float>(i % 8) * c, cy = y + static_cast<float>(i / 8) * c;
    const WinRect dest{cx, cy, cx + box, cy + box};
    if (art) spawn_picture(b, *art, dest, texels_of({0, 0, 21, 21}), kTableDepth, false);
    else spawn_stand_in(b, "newui_item_box.OZT", dest, kTableDepth, false);
  }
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
  std::vector<std::pair<engine::Entity, Color>> shades;
  for (auto [e, two, state, image] : world.query<const TwoFrames, const engine::Interaction, const engine::ImageNode>(
           engine::Without<StandInButton>{}, engine::Changed<engine::Interaction>{})) {
    const float t = ui::kTexelsPerUnit;
    const float top = state == engine::Interaction::Pressed ? two.height * t : 0.0f;
    const engine::ImageRect want{{0.0f, top}, {two.width * t, top + two.height * t}};
    if (image.rect != want) frames.emplace_back(e, want);
  }
  for (auto [e, state] : world.query<const engine::Interaction>(engine::With<StandInButton>{}, engine::Changed<engine::Interaction>{}))
    shades.emplace_back(e, state == engine::Interaction::Pressed   ? kButtonPressed
                           : state == engine::Interaction::Hovered ? kButtonLit
                                                                   : kButtonFill);
  for (auto [e, rect] : frames) world.get_mut<engine::ImageNode>(e)->rect = rect;
  for (auto [e, colour] : shades) world.set_if_neq(e, engine::BackgroundColor{colour});
}

}  // namespace orv::windows
