#include "skills/icons/icon_look.hpp"

#include "assets/shading/textures.hpp"
#include "canvas/canvas.hpp"
#include "engine/core/commands.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "skills/bar/bar_layout.hpp"
#include "skills/icons/skill_icons.hpp"
#include "ui/art.hpp"

#include <unordered_map>

namespace orv::skills {
namespace {


// Which interface files the data folder lacks, looked up once each.
struct MissingPictures {
  std::unordered_map<std::string, bool> missing;
};

engine::Entity number_child(engine::World& world, engine::Entity node) {
  if (const auto* children = world.get<engine::Children>(node))
    for (engine::Entity c : children->entities)
      if (world.has<IconNumber>(c)) return c;
  return engine::Entity::null();
}

// The text child spans the whole uncut piece, so it slides and is cut with it.
void place_text(engine::World& world, engine::Entity node, const std::string& text, bool shown, float u0, float u1,
                engine::Color colour) {
  const engine::Entity child = number_child(world, node);
  if (child.is_null()) return;
  engine::Node n = *world.get<engine::Node>(child);
  n.display = shown ? engine::Display::Flex : engine::Display::None;
  const float share = u1 - u0 > 0.0f ? u1 - u0 : 1.0f;
  n.left = engine::Val::percent(-u0 / share * 100.0f);
  n.width = engine::Val::percent(100.0f / share);
  world.set_if_neq(child, n);
  if (shown) {
    world.set_if_neq(child, engine::Text{text});
    world.set_if_neq(child, engine::TextColor{colour});
  }
}

void set_border(engine::World& world, engine::Entity node, float px) {
  engine::Node n = *world.get<engine::Node>(node);
  n.border = engine::UiRect::all(engine::Val::px(px));
  world.set_if_neq(node, n);
}

}  // namespace

StandIn icon_stand_in(bool greyed) {
  if (greyed)
    return {engine::Color::srgb_u8(38, 38, 40), engine::Color::srgb_u8(110, 110, 110),
            engine::Color::srgb_u8(140, 140, 140)};
  return {engine::Color::srgb_u8(48, 62, 104), engine::Color::srgb_u8(214, 178, 96),
          engine::Color::srgb_u8(245, 235, 205)};
}

engine::Entity spawn_icon_node(engine::Commands& cmd, std::int32_t z) {
  engine::Node node;
  node.display = engine::Display::None;
  node.position_type = engine::PositionType::Absolute;
  node.overflow = engine::Overflow::clip();
  const engine::Entity icon = cmd.spawn(node, canvas::HudPart{}, canvas::OnBar{}, canvas::Virt{}, engine::ImageNode{},
                                        engine::BorderColor{}, engine::GlobalZIndex{z})
                                  .id();
  engine::Node text;
  text.display = engine::Display::None;
  text.position_type = engine::PositionType::Absolute;
  text.top = engine::Val::percent(25.0f);
  text.height = engine::Val::percent(50.0f);
  cmd.spawn(text, IconNumber{}, engine::ChildOf{icon}, engine::Text{},
            engine::TextFont{engine::text::kDefaultFont, 8.0f, engine::LineHeight::relative(1.0f), 600},
            canvas::CanvasText{8.0f}, engine::TextColor{},
            engine::TextLayout{engine::Justify::Center, engine::LineBreak::NoWrap},
            engine::TextShadow{{1.0f, 1.0f}, engine::Color{0.0f, 0.0f, 0.0f, 0.8f}});
  return icon;
}

bool interface_picture_missing(engine::World& world, std::string_view file) {
  auto& known = world.init_resource<MissingPictures>().missing;
  const std::string key(file);
  if (auto it = known.find(key); it != known.end()) return it->second;
  const bool missing = !assets::interface_file_exists(file);
  known.emplace(key, missing);
  return missing;
}

PictureShown show_picture(engine::World& world, engine::Entity node, std::string_view file, float x0, float y0, float x1,
                          float y1) {
  const std::optional<ui::ArtTexture> art = ui::interface_art(world, file);
  if (!art) return interface_picture_missing(world, file) ? PictureShown::Missing : PictureShown::Unreadable;
  show_image(world, node, engine::ImageNode{.image = art->image, .rect = engine::ImageRect{{x0, y0}, {x1, y1}}});
  return PictureShown::Shown;
}

void show_image(engine::World& world, engine::Entity node, const engine::ImageNode& image) {
  world.set_if_neq(node, image);
  world.set_if_neq(node, engine::BorderColor{});
  set_border(world, node, 0.0f);
  place_text(world, node, {}, false, 0.0f, 1.0f, {});
}

PictureShown show_picture_share(engine::World& world, engine::Entity node, std::string_view file, float u0, float u1) {
  const std::optional<ui::ArtTexture> art = ui::interface_art(world, file);
  if (!art) return interface_picture_missing(world, file) ? PictureShown::Missing : PictureShown::Unreadable;
  const float w = kArtTexelsPerPixel * static_cast<float>(art->width);
  const float h = kArtTexelsPerPixel * static_cast<float>(art->height);
  return show_picture(world, node, file, w * u0, 0.0f, w * u1, h);
}

void show_stand_in(engine::World& world, engine::Entity node, const std::string& text, const StandIn& look, float u0,
                   float u1) {
  engine::ImageNode fill;
  fill.color = look.fill;
  world.set_if_neq(node, fill);
  // The frame is drawn only on the sides the cut left whole.
  const engine::Color none = engine::colors::transparent;
  world.set_if_neq(node, engine::BorderColor{look.frame, u1 >= 1.0f ? look.frame : none, look.frame,
                                             u0 <= 0.0f ? look.frame : none});
  set_border(world, node, look.frame.a > 0.0f ? 1.0f : 0.0f);
  place_text(world, node, text, !text.empty(), u0, u1, look.text_colour);
}

void show_skill_icon(engine::World& world, engine::Entity node, std::uint16_t skill, bool greyed, float u0, float u1) {
  const IconCell cell = skill_icon_cell(skill, greyed);
  const TexelRect t = cell_texels(cell, u0, u1);
  if (show_picture(world, node, cell.file, t.x0, t.y0, t.x1, t.y1) == PictureShown::Missing)
    show_stand_in(world, node, std::to_string(skill), icon_stand_in(greyed), u0, u1);
}

}  // namespace orv::skills
