/*
 * Spawns the fixed HUD as entities in one pass and leaves them to be found through marker
 * components such as Gauge, ExpBar, BarButton and PetFrame. build_main_bar loads the shared
 * pictures into Sheets first, because the gauges take the red orb from there, then calls one
 * spawner per area. Most pieces go through spawn_bar_node, which gives them a rectangle, a depth
 * and a hidden start; texts sit mostly in a child node, so that the parent can centre or place
 * them. Rectangles are in units of a 640 by 480 canvas, picture cuts in texels.
 */
#include "hud/bar/main_bar.hpp"

#include "canvas/canvas.hpp"
#include "canvas/on_top.hpp"
#include "canvas/stacking.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/gradient.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud/bar/bar_parts.hpp"
#include "hud/hud_types.hpp"
#include "hud/log_target.hpp"
#include "i18n/text_table.hpp"
#include "ui/missing_art.hpp"

#include <algorithm>
#include <array>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

namespace orv::hud {
namespace {

using engine::Color;

// A picture of the HUD: the art, or the engine's default image (which draws white) when the data
// folder lacks it.
engine::Handle<engine::Image> bar_picture(engine::World& world, std::string_view file) {
  // An absent picture is logged but is no failure: the empty handle goes back to the caller, whose
  // node is spawned all the same and keeps its place.
  const engine::Handle<engine::Image> image = ui::interface_image(world, file);
  if (image == engine::Handle<engine::Image>{}) ORV_LOG(warn, kLog, "hud: texture Interface/{} not found, its part draws white", file);
  return image;
}

// An absolutely placed node; the layout pass sets its position from the Virt every frame.
engine::Node bar_canvas_node() {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  return n;
}

// The picture's part (bar_texels, three per canvas unit).
engine::ImageNode bar_picture_node(const engine::Handle<engine::Image>& image, std::optional<engine::ImageRect> rect) {
  engine::ImageNode node;
  node.image = image;
  node.rect = rect;
  return node;
}

// Left, top, right and bottom in picture pixels. A part 256 by 41 canvas units large is
// bar_texels(0, 0, 768, 123).
engine::ImageRect bar_texels(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

// A HUD node: hidden until the world screen shows it.
template <class... Cs>
engine::Entity spawn_bar_node(engine::World& world, canvas::Virt rect, std::int32_t z, Cs&&... components) {
  // The depth is global, so pieces from different spawners are ordered by z alone: 1 for
  // backgrounds, 2 for gauges, 3 for buttons and shades, 4 for the target strip, 59 for tips.
  return world.spawn(bar_canvas_node(), canvas::HudPart{}, rect, engine::GlobalZIndex{z}, engine::Visibility::Hidden,
                     std::forward<Cs>(components)...);
}

// Display is a second switch beside Visibility: a node with display None stays out of the layout
// even after its visibility is turned on, so whoever shows it must change both. The Node is
// copied, changed and inserted whole, which keeps its other fields. The entity must already carry
// a Node.
void hide_bar_node(engine::World& world, engine::Entity e) {
  engine::Node n = *world.get<engine::Node>(e);
  n.display = engine::Display::None;
  world.insert(e, n);
}

engine::TextFont bar_text_font(float size) {
  engine::TextFont f;
  f.font_size = size;
  f.weight = 400;
  return f;
}

void spawn_bar_background(engine::World& world) {
  struct Piece {
    std::string_view file;
    float x, width;
  };
  // The pieces stand side by side and fill the canvas width: 256 + 128 + 256 = 640.
  constexpr std::array<Piece, 3> pieces{{{"newui_menu01.OZJ", 0, 256}, {"newui_menu02.OZJ", 256, 128},
                                          {"partCharge1/newui_menu03.OZJ", 384, 256}}};
  for (const Piece& p : pieces) {
    const auto image = bar_picture(world, p.file);
    const float w3 = 3 * p.width;
    // Each piece is cut into two nodes that meet at y = 470. The upper 41 units take texels 0 to
    // 123, the lower 10 units texels 123 to 153, so moving the seam means changing both rectangles
    // and both cuts.
    spawn_bar_node(world, {p.x, 429, p.x + p.width, 470}, 1, bar_picture_node(image, bar_texels(0, 0, w3, 123)));
    spawn_bar_node(world, {p.x, 470, p.x + p.width, 480}, 1, bar_picture_node(image, bar_texels(0, 123, w3, 153)));
  }
}

void spawn_gauges(engine::World& world, const Sheets& sheets) {
  struct GaugeRow {
    Figure figure;
    std::string_view file;
    canvas::Virt rect;
  };
  // The right pair mirrors the left about the middle of the canvas: life spans 158 to 203, and
  // mana 640 - 203 = 437 to 640 - 158 = 482. Keep the sums when moving one side.
  const std::array<GaugeRow, 4> rows{{{Figure::Life, "newui_menu_red.OZJ", {158, 432, 203, 471}},
                                      {Figure::Mana, "newui_menu_blue.OZJ", {437, 432, 482, 471}},
                                      {Figure::Shield, "newui_menu_SD.OZJ", {204, 431, 220, 470}},
                                      {Figure::Ability, "newui_menu_AG.OZJ", {420, 431, 436, 470}}}};
  for (const GaugeRow& row : rows) {
    // The red orb is the one the Sheets hold (the readouts swap in the green one).
    const engine::Handle<engine::Image> image = row.figure == Figure::Life ? sheets.images[4] : bar_picture(world, row.file);
    // No cut is given, so the whole picture is used. Interaction makes the node follow the
    // pointer, which the tip needs. The tip's text stays empty here and only its figure is set,
    // unlike the menu buttons, which bring a ready text.
    spawn_bar_node(world, row.rect, 2, bar_picture_node(image, std::nullopt), Gauge{row.figure}, engine::Interaction::None,
                   Tip{row.figure, {}});
    // The two tubes report their picture in both cases, so an absent one gives this line in
    // addition to the warning from bar_picture.
    if (row.figure == Figure::Shield || row.figure == Figure::Ability) {
      const bool found = image != engine::Handle<engine::Image>{};
      ORV_LOG(info, kLog, "hud: {} tube texture {}", row.figure == Figure::Shield ? "SD" : "AG",
              found ? "loaded" : "missing");
    }
  }
}

void spawn_experience(engine::World& world) {
  const auto fill = bar_picture(world, "newui_Exbar.OZJ");
  // The fill starts with zero width, from x = 2 to x = 2, so nothing of it shows until its right
  // edge is moved. Its cut of 18 by 12 texels matches 6 by 4 canvas units.
  spawn_bar_node(world, {2, 473, 2, 477}, 2, bar_picture_node(fill, bar_texels(0, 0, 18, 12)), ExpBar{});
  // The glow is placed by the readouts from the fill; it has no canvas rectangle.
  world.spawn(bar_canvas_node(), canvas::HudPart{}, engine::GlobalZIndex{3}, engine::Visibility::Hidden,
              engine::BackgroundColor{Color::linear_rgba(1, 1, 1, 0.4f)}, ExpGlow{});
  // A node without a picture that only catches the pointer for the tip. It covers the bar's full
  // length and is taller than the fill (471 to 479 against 473 to 477), so hovering works over the
  // unfilled part too.
  spawn_bar_node(world, {2, 471, 631, 479}, 2, engine::Interaction::None, Tip{Figure::Experience, {}});
  // The centring belongs to the parent, and the text below is its child; a text node placed
  // absolutely by itself would not be centred in the rectangle. Display None keeps the pair out of
  // the layout until it is switched on.
  engine::Node centred = bar_canvas_node();
  centred.justify_content = engine::JustifyContent::Center;
  centred.align_items = engine::AlignItems::Center;
  centred.display = engine::Display::None;
  const engine::Entity big = world.spawn(centred, canvas::HudPart{}, canvas::Virt{2, 471, 631, 479}, canvas::FontScale{0.7f},
                                         ExpTenthBig{}, engine::GlobalZIndex{3}, engine::Visibility::Hidden);
  world.spawn(engine::Node{}, engine::Text{}, bar_text_font(10), engine::TextColor{Color::linear_rgba(1, 240 / 255.0f, 200 / 255.0f, 1)},
              engine::TextShadow{{1, 1}, Color::linear_rgba(0, 0, 0, 230 / 255.0f)}, engine::ChildOf{big});
}

void spawn_menu_buttons(engine::World& world) {
  struct ButtonRow {
    BarButtonKind kind;
    std::string_view file;
    std::string_view label_key;
  };
  // The order of the rows is the order on screen, left to right, since the position comes from the
  // row's index.
  constexpr std::array<ButtonRow, 5> rows{{{BarButtonKind::Shop, "partCharge1/newui_menu_Bt05.OZJ", "hud.orv_item_shop_x"},
                                           {BarButtonKind::Character, "partCharge1/newui_menu_Bt01.OZJ", "hud.character_c"},
                                           {BarButtonKind::Inventory, "partCharge1/newui_menu_Bt02.OZJ", "hud.inventory_i_v"},
                                           {BarButtonKind::Friend, "partCharge1/newui_menu_Bt03.OZJ", "hud.friend_f"},
                                           {BarButtonKind::Window, "partCharge1/newui_menu_Bt04.OZJ", "hud.menu_u"}}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto image = bar_picture(world, rows[i].file);
    // The five buttons start at 489, 519, 549, 579 and 609, and the last one ends at 639. A sixth
    // row would run past the canvas edge at 640.
    const float x = 489.0f + 30.0f * static_cast<float>(i);
    // The cut of 90 by 123 texels is the picture's top part, 30 by 41 units. The label is looked
    // up once, while spawning, and copied into the tip as its own string.
    spawn_bar_node(world, {x, 429, x + 30, 470}, 3, bar_picture_node(image, bar_texels(0, 0, 90, 123)), engine::Button{},
                   BarButton{rows[i].kind}, Tip{Figure::Fixed, std::string(i18n::tr(rows[i].label_key))});
  }
}

void spawn_corner_group(engine::World& world) {
  // Adds PinCorner to whatever the caller passes, so the members of this group share the same
  // anchoring. A node added here with spawn_bar_node directly would not move with them.
  const auto corner = [&](canvas::Virt rect, std::int32_t z, auto&&... components) {
    return spawn_bar_node(world, rect, z, canvas::PinCorner{}, std::forward<decltype(components)>(components)...);
  };
  const auto a = bar_picture(world, "Minimap_positionA.OZT");
  // The three backgrounds join at x = 22 and x = 134 and end at 207. The buff row counts on that
  // width: it begins 4 units to the right of 207.
  corner(canvas::Virt{0, 0, 22, 25}, 1, bar_picture_node(a, std::nullopt));
  const auto b = bar_picture(world, "Minimap_positionB.OZT");
  // Only the middle of the picture is used, 67.2 texels stretched over 112 units. That is 0.6
  // texels per unit across against 3 per unit down, so the cut must stay within a part that can be
  // stretched sideways.
  corner(canvas::Virt{22, 0, 134, 25}, 1, bar_picture_node(b, bar_texels(9.6f, 0, 76.8f, 75)));
  const auto c = bar_picture(world, "MacroUI/Minimap_positionC.OZT");
  corner(canvas::Virt{134, 0, 207, 20}, 1, bar_picture_node(c, std::nullopt));

  engine::TextFont readout_font = bar_text_font(9);
  corner(canvas::Virt{10, 3.5f, 142, 14.5f}, 3, engine::Text{}, readout_font, engine::TextColor{engine::colors::white},
         canvas::FontScale{0.84f}, Readout{});

  // The rectangle belongs to the arrow node and the text to a child, so code that writes the line
  // has to go from ArrowLine to its child.
  const engine::Entity arrow = corner(canvas::Virt{2, 26, 202, 39}, 3, ArrowLine{});
  world.spawn(engine::Node{}, engine::Text{}, bar_text_font(10), engine::TextColor{Color::linear_rgba(1, 160 / 255.0f, 0, 1)},
              engine::TextShadow{{1, 1}, Color::linear_rgba(0, 0, 0, 180 / 255.0f)}, engine::ChildOf{arrow});

  const auto back = bar_picture(world, "newui_Pet_Back.OZT");
  const auto life = bar_picture(world, "newui_Pet_HpBar.OZJ");
  // Both frames start on the same rectangle and differ only in their index. The two pictures are
  // loaded once, before the loop, and shared by them.
  for (std::uint8_t index = 0; index < 2; ++index) {
    const engine::Entity frame = corner(canvas::Virt{2, 40, 59, 63}, 3, canvas::FontScale{1.0f}, PetFrame{index});
    hide_bar_node(world, frame);  // the pet panel shows the frames it fills
    spawn_pet_frame_children(world, frame, back, life);
  }

  // The raven command icon starts with the default image and takes its picture cell when it is shown.
  const engine::Entity raven =
      corner(canvas::Virt{61, 41.5f, 77, 61.5f}, 2, engine::ImageNode{}, engine::Interaction::None, RavenMode{});
  // The icon has no picture of its own yet, so it must stay out of the layout or the default image
  // would show as a white box.
  hide_bar_node(world, raven);
  // Stands half a unit below the icon, which ends at 61.5, and at the depth of the other tips,
  // above the rest of the bar.
  const engine::Entity tip = corner(canvas::Virt{61, 62, 181, 75}, 59, RavenModeTip{});
  world.spawn(engine::Node{}, engine::Text{}, bar_text_font(10), engine::TextColor{Color::linear_rgb(220 / 255.0f, 220 / 255.0f, 220 / 255.0f)},
              engine::TextShadow{{1, 1}, Color::linear_rgba(0, 0, 0, 128 / 255.0f)}, engine::ChildOf{tip});
}

void spawn_tip_box(engine::World& world) {
  const engine::Entity box =
      spawn_bar_node(world, {0, 415, 120, 430}, 59, canvas::OnBar{}, canvas::OnTop{},
                engine::BackgroundColor{Color::linear_rgba(0, 0, 0, 0.8f)},
                engine::Outline{engine::Val::px(1), engine::Val::px(0), Color::linear_rgba(0.6f, 0.5f, 0.3f, 1)});
  hide_bar_node(world, box);
  // Read again after hide_bar_node, so that this copy already holds display None. A copy taken
  // before the call would bring the box back into the layout when inserted.
  engine::Node n = *world.get<engine::Node>(box);
  n.justify_content = engine::JustifyContent::Center;
  n.align_items = engine::AlignItems::Center;
  world.insert(box, n);
  world.insert(box, TipBox{}, canvas::InLayer{canvas::Layer::Tips});
  // Without wrapping the tip stays on the lines its text contains, however narrow the box is at
  // that moment.
  world.spawn(engine::Node{}, engine::Text{}, bar_text_font(9), engine::TextColor{engine::colors::white},
              engine::TextLayout{engine::Justify::Center, engine::LineBreak::NoWrap}, engine::ChildOf{box});
}

void spawn_target_strip(engine::World& world) {
  // The strip spans the full canvas width only to centre its child; the visible plate is the box
  // below, which takes its size from the name.
  const engine::Entity strip = spawn_bar_node(world, {0, 8, 640, 28}, 4, canvas::PinTop{}, TargetName{});
  engine::Node n = *world.get<engine::Node>(strip);
  n.justify_content = engine::JustifyContent::Center;
  n.align_items = engine::AlignItems::Center;
  world.insert(strip, n);
  engine::Node centred;
  centred.justify_content = engine::JustifyContent::Center;
  centred.align_items = engine::AlignItems::Center;
  const engine::Entity box =
      world.spawn(centred, BarPart{}, engine::BackgroundColor{Color::linear_rgb(30 / 255.0f, 6 / 255.0f, 4 / 255.0f)},
                  engine::BorderColor{Color::linear_rgb(186 / 255.0f, 64 / 255.0f, 40 / 255.0f), Color::linear_rgb(40 / 255.0f, 0, 0),
                                      Color::linear_rgb(28 / 255.0f, 0, 0), Color::linear_rgb(40 / 255.0f, 0, 0)},
                  engine::ChildOf{strip});
  // The cover is absolute and sized in percent, so it fills the box without adding to its size.
  // The text is then the only child in the flow, and the box grows and shrinks with the name.
  engine::Node cover;
  cover.position_type = engine::PositionType::Absolute;
  cover.width = engine::Val::percent(100);
  cover.height = engine::Val::percent(100);
  engine::LinearGradient fill;
  fill.angle = std::numbers::pi_v<float>;
  fill.stops = {{Color::linear_rgb(150 / 255.0f, 22 / 255.0f, 12 / 255.0f), engine::Val::percent(0), 0.5f},
                {Color::linear_rgb(86 / 255.0f, 0, 0), engine::Val::percent(100), 0.5f}};
  world.spawn(cover, BarPart{}, engine::BackgroundGradient{{fill}}, engine::ChildOf{box});
  // Spawned after the cover, since later siblings are drawn over earlier ones; the other way round
  // the gradient would hide the name.
  world.spawn(engine::Node{}, engine::Text{}, bar_text_font(10), engine::TextColor{Color::linear_rgb(1, 230 / 255.0f, 200 / 255.0f)},
              engine::TextShadow{{1, 1}, Color::linear_rgba(0, 0, 0, 220 / 255.0f)},
              engine::TextLayout{engine::Justify::Center, engine::LineBreak::NoWrap}, engine::ChildOf{box});
}

}  // namespace

// The frame must exist already, and its children are tied to it by ChildOf. Spawn order is drawing
// order here: plate, picture, track, life bar, name.
void spawn_pet_frame_children(engine::World& world, engine::Entity frame, const engine::Handle<engine::Image>& back,
                              const engine::Handle<engine::Image>& life) {
  // Percentages of the frame let the children follow when it is resized. They come from a frame of
  // 57 by 23 units: the plate's 3.509 percent of 57 is 2 units, and its 56.52 percent of 23 is 13
  // units.
  const auto part = [](float left, float top, float width, float height) {
    engine::Node n;
    n.position_type = engine::PositionType::Absolute;
    n.left = engine::Val::percent(left);
    n.top = engine::Val::percent(top);
    n.width = engine::Val::percent(width);
    n.height = engine::Val::percent(height);
    return n;
  };
  world.spawn(part(3.509f, 8.696f, 92.98f, 56.52f), engine::BackgroundColor{Color::linear_rgba(0, 0, 0, 0.702f)},
              engine::ChildOf{frame});
  world.spawn(part(0, 0, 100, 100), bar_picture_node(back, std::nullopt), engine::ChildOf{frame});
  // In units the track covers 15 to 20 from the top and the life bar 16 to 19, so the track shows
  // one unit above and below the bar. Both backgrounds start transparent and can be coloured later
  // by changing the value.
  world.spawn(part(7.018f, 65.22f, 85.96f, 21.74f), engine::BackgroundColor{engine::colors::transparent}, PetTrack{},
              engine::ChildOf{frame});
  world.spawn(part(7.018f, 69.565f, 85.96f, 13.04f), bar_picture_node(life, std::nullopt),
              engine::BackgroundColor{engine::colors::transparent}, PetBar{}, engine::ChildOf{frame});
  // Only the top is fixed, 5 of the frame's 23 units down; the width is left to the text.
  engine::Node name;
  name.position_type = engine::PositionType::Absolute;
  name.top = engine::Val::percent(21.739f);
  world.spawn(name, engine::Text{}, bar_text_font(10), engine::TextColor{engine::colors::white}, engine::ChildOf{frame});
}

// Meant to run once per world: it spawns a new set on a call and removes none of an earlier one.
void build_main_bar(engine::World& world) {
  // The position in this list is the picture's index in Sheets, and other code uses the numbers
  // directly: spawn_gauges takes 4 for the red orb, and buff_sheet_cell returns 2 or 3 for the
  // status icons. Add new files at the end.
  constexpr std::array<std::string_view, 6> kSheetFiles{"FontTest.OZT",          "newui_number1.OZT", "newui_statusicon.OZJ",
                                                        "newui_statusicon2.OZJ", "newui_menu_red.OZJ", "newui_menu_green.OZJ"};
  Sheets loaded;
  for (std::size_t i = 0; i < kSheetFiles.size(); ++i) loaded.images[i] = bar_picture(world, kSheetFiles[i]);
  // Assigning through the returned reference replaces the content even if an empty Sheets was
  // registered before.
  world.init_resource<Sheets>() = loaded;

  spawn_bar_background(world);
  spawn_gauges(world, loaded);
  spawn_experience(world);
  spawn_menu_buttons(world);
  // The potion-wait shades stand at depth 3, under the potion counts (4), which stay readable while
  // a potion waits.
  for (std::uint8_t k = 0; k < 4; ++k) {
    // The shades start at 10, 48, 86 and 124 and are 20 wide. The count anchors below use 30 + 38
    // * k, which is the right edge of the same shade, so both formulas must change together.
    const float x = 10.0f + 38.0f * k;
    engine::Entity shade = spawn_bar_node(world, {x, 443, x + 20, 463}, 3,
                                     engine::BackgroundColor{Color::linear_rgba(1, 128 / 255.0f, 128 / 255.0f, 128 / 255.0f)},
                                     PotionCool{k});
    hide_bar_node(world, shade);  // until a potion's cooldown shows it
  }
  const std::array<std::pair<Figure, std::pair<float, float>>, 5> anchors{{{Figure::Life, {183, 462}},
                                                                           {Figure::Mana, {467, 462}},
                                                                           {Figure::Ability, {430, 462}},
                                                                           {Figure::Shield, {219, 462}},
                                                                           {Figure::Experience, {635, 469}}}};
  // These entities carry no node, only a BarNumber with its anchor in canvas units; the digits
  // have to be drawn from it.
  for (const auto& [figure, at] : anchors) world.spawn(BarNumber{figure, 0, at.first, at.second, {}, false, 0});
  // The four counts share Figure::Fixed, so the index k is what tells them apart.
  for (std::uint8_t k = 0; k < 4; ++k) world.spawn(BarNumber{Figure::Fixed, k, 30.0f + 38.0f * k, 457, {}, false, 0});
  spawn_corner_group(world);
  spawn_tip_box(world);
  spawn_target_strip(world);
}

}  // namespace orv::hud
