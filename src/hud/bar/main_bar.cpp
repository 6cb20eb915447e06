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
#include "ui/art.hpp"

#include <algorithm>
#include <array>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

namespace orv::hud {
namespace {

using engine::Color;

// A picture of the bar: the art when the data folder has it, else nothing (the caller's plain
// colour stands in, so the bar reads as a bar without the game's pictures).
std::optional<engine::Handle<engine::Image>> bar_picture(engine::World& world, std::string_view file) {
  if (std::optional<ui::ArtTexture> art = ui::interface_art(world, file)) return art->image;
  ORV_LOG(warn, kLog, "hud: texture Interface/{} not found, its part draws a plain stand-in", file);
  return std::nullopt;
}

// An absolutely placed node; the layout pass sets its position from the Virt every frame.
engine::Node bar_canvas_node() {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  return n;
}

// The picture's part (bar_texels, three per canvas unit) or, without the picture, a plain box in the
// stand-in colour.
engine::ImageNode bar_picture_node(const std::optional<engine::Handle<engine::Image>>& image,
                               std::optional<engine::ImageRect> rect, Color stand_in) {
  engine::ImageNode node;
  if (image) {
    node.image = *image;
    node.rect = rect;
  } else {
    node.color = stand_in;
  }
  return node;
}

engine::ImageRect bar_texels(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

// A HUD node: hidden until the world screen shows it.
template <class... Cs>
engine::Entity spawn_bar_node(engine::World& world, canvas::Virt rect, std::int32_t z, Cs&&... components) {
  return world.spawn(bar_canvas_node(), canvas::HudPart{}, rect, engine::GlobalZIndex{z}, engine::Visibility::Hidden,
                     std::forward<Cs>(components)...);
}

// A stand-in shaded from `top` to `bottom` in place of its plain colour.
void shade_bar_stand_in(engine::World& world, engine::Entity e, Color top, Color bottom) {
  engine::ImageNode image = *world.get<engine::ImageNode>(e);
  image.color = engine::colors::transparent;
  world.insert(e, image);
  engine::LinearGradient shade;
  shade.angle = engine::LinearGradient::to_bottom;
  shade.stops = {{top, engine::Val::percent(0), 0.5f}, {bottom, engine::Val::percent(100), 0.5f}};
  world.insert(e, engine::BackgroundGradient{{shade}});
}

// An orb's stand-in: lit in its upper middle, darker toward the rim.
void glow_orb_stand_in(engine::World& world, engine::Entity e, Color light, Color rim) {
  engine::ImageNode image = *world.get<engine::ImageNode>(e);
  image.color = engine::colors::transparent;
  world.insert(e, image);
  engine::RadialGradient glow;
  glow.position = engine::UiPosition{{0.0f, -0.2f}, engine::Val::px(0), engine::Val::px(0)};
  glow.stops = {{light, engine::Val::percent(0), 0.5f}, {rim, engine::Val::percent(100), 0.5f}};
  world.insert(e, engine::BackgroundGradient{{glow}});
}

void hide_bar_node(engine::World& world, engine::Entity e) {
  engine::Node n = *world.get<engine::Node>(e);
  n.display = engine::Display::None;
  world.insert(e, n);
}

// The key a button's label names in parentheses ("Inventory (I,V)" gives "I,V").
std::string bar_button_key(std::string_view label) {
  const std::size_t open = label.rfind('('), close = label.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close <= open + 1) return {};
  return std::string(label.substr(open + 1, close - open - 1));
}

engine::TextFont bar_text_font(float size) {
  engine::TextFont f;
  f.font_size = size;
  f.weight = 400;
  return f;
}

// The stand-in colours of the pictures, dark bronze and the figures' own colours.
constexpr Color kBarUpperTop = Color::linear_rgb(0.10f, 0.08f, 0.055f);
constexpr Color kBarUpper = Color::linear_rgb(0.04f, 0.032f, 0.025f);
constexpr Color kBarEdge = Color::linear_rgb(0.45f, 0.33f, 0.14f);
constexpr Color kBarLower = Color::linear_rgb(0.025f, 0.02f, 0.016f);
constexpr Color kLifeOrb = Color::linear_rgb(0.55f, 0.03f, 0.02f);
constexpr Color kManaOrb = Color::linear_rgb(0.04f, 0.10f, 0.60f);
constexpr Color kShieldTube = Color::linear_rgb(0.70f, 0.55f, 0.10f);
constexpr Color kAbilityTube = Color::linear_rgb(0.15f, 0.50f, 0.12f);
constexpr Color kExpFill = Color::linear_rgb(0.85f, 0.62f, 0.12f);
constexpr Color kButton = Color::linear_rgb(0.12f, 0.09f, 0.06f);
constexpr Color kCornerFrame = Color::linear_rgba(0.02f, 0.02f, 0.025f, 0.75f);
constexpr Color kPetBack = Color::linear_rgba(0.03f, 0.03f, 0.03f, 0.8f);
constexpr Color kPetLife = Color::linear_rgb(0.6f, 0.05f, 0.03f);
constexpr Color kPotionWell = Color::linear_rgba(0.012f, 0.01f, 0.008f, 0.9f);
constexpr Color kRavenIcon = Color::linear_rgba(0.2f, 0.2f, 0.25f, 0.8f);

// The left picture holds the four potion hot keys' slots; without it, framed wells stand in where
// the cooldown shades and the counts go.
void spawn_potion_slot_stand_ins(engine::World& world) {
  for (int k = 0; k < 4; ++k) {
    const float x = 10.0f + 38.0f * static_cast<float>(k);
    const engine::Entity well = spawn_bar_node(world, {x, 443, x + 20, 463}, 2, engine::BackgroundColor{kPotionWell},
                                               engine::BorderColor{kBarLower, kBarEdge, kBarEdge, kBarLower});
    world.get_mut<engine::Node>(well)->border = engine::UiRect::all(engine::Val::px(1));
  }
}

void spawn_bar_background(engine::World& world) {
  struct Piece {
    std::string_view file;
    float x, width;
  };
  constexpr std::array<Piece, 3> pieces{{{"newui_menu01.OZJ", 0, 256}, {"newui_menu02.OZJ", 256, 128},
                                          {"partCharge1/newui_menu03.OZJ", 384, 256}}};
  for (const Piece& p : pieces) {
    const auto image = bar_picture(world, p.file);
    const float w3 = 3 * p.width;
    const engine::Entity upper =
        spawn_bar_node(world, {p.x, 429, p.x + p.width, 470}, 1, bar_picture_node(image, bar_texels(0, 0, w3, 123), kBarUpper));
    const engine::Entity lower =
        spawn_bar_node(world, {p.x, 470, p.x + p.width, 480}, 1, bar_picture_node(image, bar_texels(0, 123, w3, 153), kBarLower));
    if (!image) {
      // Without the pictures: dark bronze shading down to the bottom, a lit edge along the top.
      shade_bar_stand_in(world, upper, kBarUpperTop, kBarUpper);
      shade_bar_stand_in(world, lower, kBarLower, kBarLower);
      world.insert(upper, engine::BorderColor{kBarEdge, engine::colors::transparent, engine::colors::transparent,
                                              engine::colors::transparent});
      engine::Node n = *world.get<engine::Node>(upper);
      n.border.top = engine::Val::px(1);
      world.insert(upper, n);
      if (p.x == 0) spawn_potion_slot_stand_ins(world);
    }
  }
}

void spawn_gauges(engine::World& world, const Sheets& sheets) {
  struct GaugeRow {
    Figure figure;
    std::string_view file;
    canvas::Virt rect;
    Color stand_in;
  };
  const std::array<GaugeRow, 4> rows{{{Figure::Life, "newui_menu_red.OZJ", {158, 432, 203, 471}, kLifeOrb},
                                      {Figure::Mana, "newui_menu_blue.OZJ", {437, 432, 482, 471}, kManaOrb},
                                      {Figure::Shield, "newui_menu_SD.OZJ", {204, 431, 220, 470}, kShieldTube},
                                      {Figure::Ability, "newui_menu_AG.OZJ", {420, 431, 436, 470}, kAbilityTube}}};
  for (const GaugeRow& row : rows) {
    std::optional<engine::Handle<engine::Image>> image;
    if (row.figure == Figure::Life) {
      // The red orb is the one the Sheets hold (the readouts swap in the green one).
      if (sheets.images[4] != engine::Handle<engine::Image>{}) image = sheets.images[4];
    } else {
      image = bar_picture(world, row.file);
    }
    engine::Entity e = spawn_bar_node(world, row.rect, 2, bar_picture_node(image, std::nullopt, row.stand_in), Gauge{row.figure},
                                 engine::Interaction::None, Tip{row.figure, {}});
    // Without the orb pictures the orbs are lit round boxes.
    if (!image && (row.figure == Figure::Life || row.figure == Figure::Mana)) {
      world.insert(e, engine::BorderRadius::all(engine::Val::px(6)));
      const Color light{std::min(1.0f, row.stand_in.r * 1.6f + 0.05f), std::min(1.0f, row.stand_in.g * 1.6f + 0.03f),
                        std::min(1.0f, row.stand_in.b * 1.6f + 0.03f), 1.0f};
      glow_orb_stand_in(world, e, light, row.stand_in);
    }
    if (row.figure == Figure::Shield || row.figure == Figure::Ability) {
      const bool found = image.has_value();
      ORV_LOG(info, kLog, "hud: {} tube texture {}", row.figure == Figure::Shield ? "SD" : "AG",
              found ? "loaded" : "missing");
    }
  }
}

void spawn_experience(engine::World& world) {
  const auto fill = bar_picture(world, "newui_Exbar.OZJ");
  spawn_bar_node(world, {2, 473, 2, 477}, 2, bar_picture_node(fill, bar_texels(0, 0, 18, 12), kExpFill), ExpBar{});
  // The glow is placed by the readouts from the fill; it has no canvas rectangle.
  world.spawn(bar_canvas_node(), canvas::HudPart{}, engine::GlobalZIndex{3}, engine::Visibility::Hidden,
              engine::BackgroundColor{Color::linear_rgba(1, 1, 1, 0.4f)}, ExpGlow{});
  spawn_bar_node(world, {2, 471, 631, 479}, 2, engine::Interaction::None, Tip{Figure::Experience, {}});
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
  constexpr std::array<ButtonRow, 5> rows{{{BarButtonKind::Shop, "partCharge1/newui_menu_Bt05.OZJ", "hud.orv_item_shop_x"},
                                           {BarButtonKind::Character, "partCharge1/newui_menu_Bt01.OZJ", "hud.character_c"},
                                           {BarButtonKind::Inventory, "partCharge1/newui_menu_Bt02.OZJ", "hud.inventory_i_v"},
                                           {BarButtonKind::Friend, "partCharge1/newui_menu_Bt03.OZJ", "hud.friend_f"},
                                           {BarButtonKind::Window, "partCharge1/newui_menu_Bt04.OZJ", "hud.menu_u"}}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto image = bar_picture(world, rows[i].file);
    const float x = 489.0f + 30.0f * static_cast<float>(i);
    engine::Entity e = spawn_bar_node(world, {x, 429, x + 30, 470}, 3, bar_picture_node(image, bar_texels(0, 0, 90, 123), kButton),
                                 engine::Button{}, BarButton{rows[i].kind}, Tip{Figure::Fixed, std::string(i18n::tr(rows[i].label_key))});
    if (!image) {
      // A framed box per button without the pictures, with the button's key from its label.
      world.insert(e, engine::BorderColor::all(Color::linear_rgb(0.35f, 0.27f, 0.14f)));
      engine::Node n = *world.get<engine::Node>(e);
      n.border = engine::UiRect::all(engine::Val::px(1));
      n.justify_content = engine::JustifyContent::Center;
      n.align_items = engine::AlignItems::Center;
      world.insert(e, n);
      world.spawn(engine::Node{}, engine::Text{bar_button_key(i18n::tr(rows[i].label_key))}, bar_text_font(10),
                  engine::TextColor{Color::linear_rgb(0.85f, 0.7f, 0.4f)},
                  engine::TextShadow{{1, 1}, Color::linear_rgba(0, 0, 0, 0.8f)}, engine::Pickable::ignore(), engine::ChildOf{e});
    }
  }
}

void spawn_corner_group(engine::World& world) {
  const auto corner = [&](canvas::Virt rect, std::int32_t z, auto&&... components) {
    return spawn_bar_node(world, rect, z, canvas::PinCorner{}, std::forward<decltype(components)>(components)...);
  };
  const auto a = bar_picture(world, "Minimap_positionA.OZT");
  corner(canvas::Virt{0, 0, 22, 25}, 1, bar_picture_node(a, std::nullopt, kCornerFrame));
  const auto b = bar_picture(world, "Minimap_positionB.OZT");
  corner(canvas::Virt{22, 0, 134, 25}, 1, bar_picture_node(b, bar_texels(9.6f, 0, 76.8f, 75), kCornerFrame));
  const auto c = bar_picture(world, "MacroUI/Minimap_positionC.OZT");
  corner(canvas::Virt{134, 0, 207, 20}, 1, bar_picture_node(c, std::nullopt, kCornerFrame));

  engine::TextFont readout_font = bar_text_font(9);
  corner(canvas::Virt{10, 3.5f, 142, 14.5f}, 3, engine::Text{}, readout_font, engine::TextColor{engine::colors::white},
         canvas::FontScale{0.84f}, Readout{});

  const engine::Entity arrow = corner(canvas::Virt{2, 26, 202, 39}, 3, ArrowLine{});
  world.spawn(engine::Node{}, engine::Text{}, bar_text_font(10), engine::TextColor{Color::linear_rgba(1, 160 / 255.0f, 0, 1)},
              engine::TextShadow{{1, 1}, Color::linear_rgba(0, 0, 0, 180 / 255.0f)}, engine::ChildOf{arrow});

  const auto back = bar_picture(world, "newui_Pet_Back.OZT");
  const auto life = bar_picture(world, "newui_Pet_HpBar.OZJ");
  for (std::uint8_t index = 0; index < 2; ++index) {
    const engine::Entity frame = corner(canvas::Virt{2, 40, 59, 63}, 3, canvas::FontScale{1.0f}, PetFrame{index});
    hide_bar_node(world, frame);  // the pet panel shows the frames it fills
    spawn_pet_frame_children(world, frame, back, life);
  }

  // The raven command icon takes its picture cell when it is shown.
  const engine::Entity raven =
      corner(canvas::Virt{61, 41.5f, 77, 61.5f}, 2, bar_picture_node(std::nullopt, std::nullopt, kRavenIcon), engine::Interaction::None,
             RavenMode{});
  hide_bar_node(world, raven);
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
  engine::Node n = *world.get<engine::Node>(box);
  n.justify_content = engine::JustifyContent::Center;
  n.align_items = engine::AlignItems::Center;
  world.insert(box, n);
  world.insert(box, TipBox{}, canvas::InLayer{canvas::Layer::Tips});
  world.spawn(engine::Node{}, engine::Text{}, bar_text_font(9), engine::TextColor{engine::colors::white},
              engine::TextLayout{engine::Justify::Center, engine::LineBreak::NoWrap}, engine::ChildOf{box});
}

void spawn_target_strip(engine::World& world) {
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
  engine::Node cover;
  cover.position_type = engine::PositionType::Absolute;
  cover.width = engine::Val::percent(100);
  cover.height = engine::Val::percent(100);
  engine::LinearGradient fill;
  fill.angle = std::numbers::pi_v<float>;
  fill.stops = {{Color::linear_rgb(150 / 255.0f, 22 / 255.0f, 12 / 255.0f), engine::Val::percent(0), 0.5f},
                {Color::linear_rgb(86 / 255.0f, 0, 0), engine::Val::percent(100), 0.5f}};
  world.spawn(cover, BarPart{}, engine::BackgroundGradient{{fill}}, engine::ChildOf{box});
  world.spawn(engine::Node{}, engine::Text{}, bar_text_font(10), engine::TextColor{Color::linear_rgb(1, 230 / 255.0f, 200 / 255.0f)},
              engine::TextShadow{{1, 1}, Color::linear_rgba(0, 0, 0, 220 / 255.0f)},
              engine::TextLayout{engine::Justify::Center, engine::LineBreak::NoWrap}, engine::ChildOf{box});
}

}  // namespace

void spawn_pet_frame_children(engine::World& world, engine::Entity frame,
                              const std::optional<engine::Handle<engine::Image>>& back,
                              const std::optional<engine::Handle<engine::Image>>& life) {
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
  world.spawn(part(0, 0, 100, 100), bar_picture_node(back, std::nullopt, kPetBack), engine::ChildOf{frame});
  world.spawn(part(7.018f, 65.22f, 85.96f, 21.74f), engine::BackgroundColor{engine::colors::transparent}, PetTrack{},
              engine::ChildOf{frame});
  world.spawn(part(7.018f, 69.565f, 85.96f, 13.04f), bar_picture_node(life, std::nullopt, kPetLife),
              engine::BackgroundColor{engine::colors::transparent}, PetBar{}, engine::ChildOf{frame});
  engine::Node name;
  name.position_type = engine::PositionType::Absolute;
  name.top = engine::Val::percent(21.739f);
  world.spawn(name, engine::Text{}, bar_text_font(10), engine::TextColor{engine::colors::white}, engine::ChildOf{frame});
}

void build_main_bar(engine::World& world) {
  constexpr std::array<std::string_view, 6> kSheetFiles{"FontTest.OZT",          "newui_number1.OZT", "newui_statusicon.OZJ",
                                                        "newui_statusicon2.OZJ", "newui_menu_red.OZJ", "newui_menu_green.OZJ"};
  Sheets loaded;
  for (std::size_t i = 0; i < kSheetFiles.size(); ++i)
    if (auto image = bar_picture(world, kSheetFiles[i])) loaded.images[i] = *image;
  world.init_resource<Sheets>() = loaded;

  spawn_bar_background(world);
  spawn_gauges(world, loaded);
  spawn_experience(world);
  spawn_menu_buttons(world);
  for (std::uint8_t k = 0; k < 4; ++k) {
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
  for (const auto& [figure, at] : anchors) world.spawn(BarNumber{figure, 0, at.first, at.second, {}, false, 0});
  for (std::uint8_t k = 0; k < 4; ++k) world.spawn(BarNumber{Figure::Fixed, k, 30.0f + 38.0f * k, 457, {}, false, 0});
  spawn_corner_group(world);
  spawn_tip_box(world);
  spawn_target_strip(world);
}

}  // namespace orv::hud
