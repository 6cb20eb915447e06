#include "voyage/voyage.hpp"

#include "canvas/on_top.hpp"
#include "canvas/stacking.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "screen/screen.hpp"
#include "ui/art.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace orv::voyage {
namespace {

constexpr const char* kLog = "orv_client::voyage";
constexpr glm::vec3 kBack{0.03f, 0.07f, 0.13f};
constexpr glm::vec3 kLine{0.94f, 0.88f, 0.70f};

void spawn_banner(engine::World& world, const std::string& line) {
  engine::Node root;
  root.position_type = engine::PositionType::Absolute;
  root.width = engine::Val::percent(100.0f);
  root.height = engine::Val::percent(100.0f);
  root.flex_direction = engine::FlexDirection::Column;
  root.justify_content = engine::JustifyContent::Center;
  root.align_items = engine::AlignItems::Center;
  const engine::Entity banner =
      world.spawn(root, engine::BackgroundColor{engine::Color::linear_rgba(kBack.x, kBack.y, kBack.z, 1.0f)},
                  engine::GlobalZIndex{2147483646}, canvas::OnTop{}, canvas::InLayer{canvas::Layer::Cover}, engine::Interaction::None, engine::FocusPolicy::Block,
                  Voyage{});
  if (const auto art = ui::interface_art(world, "Voyage.OZJ")) {
    engine::Node picture;
    picture.width = engine::Val::percent(100.0f);
    picture.aspect_ratio = static_cast<float>(art->width) / static_cast<float>(std::max<std::uint32_t>(art->height, 1));
    engine::ImageNode image;
    image.image = art->image;
    world.spawn(picture, image, engine::ChildOf{banner});
  }
  engine::Node text;
  text.position_type = engine::PositionType::Absolute;
  text.bottom = engine::Val::percent(14.0f);
  text.width = engine::Val::percent(100.0f);
  world.spawn(text, engine::Text{line}, engine::TextFont{engine::text::kDefaultFont, 18.0f, engine::LineHeight::relative(1.2f), 400},
              engine::TextColor{engine::Color::linear_rgba(kLine.x, kLine.y, kLine.z, 1.0f)},
              engine::TextLayout{engine::Justify::Center, engine::LineBreak::WordBoundary},
              engine::TextShadow{{1.0f, 1.0f}, engine::Color{0.0f, 0.0f, 0.0f, 0.85f}}, engine::ChildOf{banner});
}

}  // namespace

float banner_alpha(float age) { return 1.0f - std::clamp((age - 2.0f) / 0.6f, 0.0f, 1.0f); }

void start_voyage(engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  if (!map) return;
  Was& was = world.init_resource<Was>();
  const Was old = was;
  const std::uint16_t now = map->record.map;
  was = {true, now};
  if (!old.known || old.map == now) return;
  std::string_view key;
  if (old.map == 83 && now == 0) key = "voyage.sailing_home_to_quellmira";
  else if (old.map == 0 && now == 83) key = "voyage.setting_sail_for_seravond";
  else return;
  const std::string line(i18n::tr(key));
  spawn_banner(world, line);
  ORV_LOG(info, kLog, "voyage: {} (map {} -> {})", line, old.map, now);
}

void fade_voyage(engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  const float dt = std::min(time ? time->delta_secs : 0.0f, 0.05f);
  std::vector<std::pair<engine::Entity, float>> banners;
  for (auto [e, voyage] : world.query<Voyage>()) {
    voyage.age += dt;
    banners.emplace_back(e, voyage.age);
  }
  for (const auto& [banner, age] : banners) {
    const float alpha = banner_alpha(age);
    if (alpha <= 0.0f) {
      ORV_LOG(info, kLog, "voyage: landed after {:.1f}s", age);
      world.commands().entity(banner).despawn();
      continue;
    }
    if (auto* bg = world.get_mut<engine::BackgroundColor>(banner)) bg->color.a = alpha;
    if (const auto* children = world.get<engine::Children>(banner))
      for (engine::Entity child : *children) {
        if (auto* image = world.get_mut<engine::ImageNode>(child)) image->color.a = alpha;
        if (auto* colour = world.get_mut<engine::TextColor>(child)) colour->color.a = alpha;
      }
  }
}

void VoyagePlugin::build(engine::App& app) {
  app.init_resource<Was>();
  app.add_systems(engine::Update, {start_voyage, fade_voyage}).chain().run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World),
                  engine::named("voyage::reset", [](engine::World& w) { w.resource_mut<Was>().known = false; }));
}

}  // namespace orv::voyage
