/*
 * Keeps the look of characters in step with the game's state: PK states give name colours and a
 * red ground light, buffs give the gilded look. The per-frame systems work out what is wanted,
 * compare it with what is already there and write only on a difference, so a change is applied and
 * logged once. The hero's PK state comes from the windows::Hero record, while other characters are
 * looked up in PkStates by actor index. The crown picture is made once at start-up, and its badges
 * are resized to follow the canvas scale.
 */
#include "gold_look/gold_look.hpp"

#include "actors/actor.hpp"
#include "actors/names/marks.hpp"
#include "assets/shading/model_lighting.hpp"
#include "canvas/canvas.hpp"
#include "combat_core/pk_states.hpp"
#include "effects_core/buffs.hpp"
#include "engine/asset/assets.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/app.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "ui/window_env.hpp"
#include "windows_core/records.hpp"

#include <optional>
#include <string>
#include <vector>

namespace orv::gold_look {
namespace {

// States 4 and 5 colour the name only; from 6 on the model is lit as well.
constexpr std::uint8_t kNamedFrom = 4;     // PK states that colour a name
constexpr std::uint8_t kMurdererFrom = 6;  // PK states lit red

// Every character actor (players; monsters and NPCs have no character class) and the hero.
struct Marked {
  engine::Entity entity;
  std::uint16_t index;
};

std::optional<engine::Entity> hero_entity(engine::World& world) {
  for (auto [e] : world.query<>(engine::With<player::Player>{})) return e;
  return std::nullopt;
}

// Without a hero record the state is 0, which is below both thresholds, so the hero gets neither
// colour nor light.
std::uint8_t hero_pk_state(engine::World& world) {
  const auto* hero = world.get_resource<windows::Hero>();
  return hero ? hero->pk_level : 0;
}

// The empty fallback is static because a reference to it is returned and must outlive the call.
const combat::PkStates& pk_states(engine::World& world) {
  static const combat::PkStates kNone;
  const auto* states = world.get_resource<combat::PkStates>();
  return states ? *states : kNone;
}

std::string names_list(const actors::NameColors& colours) {
  std::string out = "[";
  for (const auto& [name, colour] : colours.by_name) {
    // The text is longer than its opening bracket once a name has been added, which puts a comma
    // between names but none before the first.
    if (out.size() > 1) out += ", ";
    out += name;
  }
  return out + "]";
}

}  // namespace

engine::Color pk_name_colour(std::uint8_t state) {
  struct Bytes {
    std::uint8_t r, g, b;
  };
  static constexpr Bytes kRows[] = {{150, 255, 240}, {100, 120, 255}, {140, 180, 255}, {200, 220, 255},
                                    {255, 150, 60},  {255, 80, 30},   {255, 0, 0}};
  // States from 6 up share the last row, so no state can index past the table.
  const Bytes& row = kRows[state < 6 ? state : 6];
  // The bytes are only divided by 255, with no sRGB conversion: state 4, with 255, 150, 60, gives
  // about 1.0, 0.588, 0.235.
  return engine::Color::linear_rgba(row.r / 255.0f, row.g / 255.0f, row.b / 255.0f, 1.0f);
}

engine::ImageData crown_mask_pixels() {
  static constexpr const char* kRows[6] = {"#...#...#", "#..###..#", "##.###.##", "#########", "#########", "+++++++++"};
  engine::ImageData image = engine::make_image(9, 6, engine::ImageFormat::rgba8);
  for (std::uint32_t r = 0; r < 6; ++r) {
    for (std::uint32_t c = 0; c < 9; ++c) {
      // Pixels lie row by row at four bytes each, so the first cell of the bottom row starts at (5
      // * 9 + 0) * 4 = 180. Each string in kRows must keep its nine cells to match.
      std::uint8_t* px = &image.pixels[(r * 9 + c) * 4];
      switch (kRows[r][c]) {
        case '#': px[0] = 255, px[1] = 204, px[2] = 26, px[3] = 255; break;
        case '+': px[0] = 190, px[1] = 130, px[2] = 0, px[3] = 255; break;
        default: px[0] = px[1] = px[2] = px[3] = 0; break;
      }
    }
  }
  return image;
}

void make_crown_image(engine::World& world) {
  actors::CrownImage crown;
  if (auto* images = world.get_resource_mut<engine::Assets<engine::Image>>())
    crown.image = images->add(engine::image_from(crown_mask_pixels(), engine::TextureFormat::rgba8_unorm));
  // CrownImage is inserted even when there is no image store; its image then keeps its default
  // value.
  world.insert_resource(std::move(crown));
}

void update_name_colours(engine::World& world) {
  // The table is built anew each frame, so a name whose state fell below 4 drops out without being
  // removed explicitly.
  actors::NameColors next;
  if (const std::uint8_t hero = hero_pk_state(world); hero >= kNamedFrom) {
    if (const auto* stats = world.get_resource<canvas::Stats>()) next.by_name[stats->name] = pk_name_colour(hero);
  }
  const combat::PkStates& states = pk_states(world);
  if (!states.levels.empty()) {
    for (auto [e, actor] : world.query<const actors::Actor>()) {
      if (actor.is_monster()) continue;
      const auto it = states.levels.find(actor.index);
      // Colours are keyed by name, so characters with equal names share one entry and the last one
      // visited sets it, also over the hero's.
      if (it != states.levels.end() && it->second >= kNamedFrom) next.by_name[actor.name] = pk_name_colour(it->second);
    }
  }
  const auto* current = world.get_resource<actors::NameColors>();
  // An equal table ends the work here, so the resource is not replaced and nothing is logged on
  // quiet frames.
  if (current && *current == next) return;
  ORV_LOG(info, "orv_client::gold_look", "gold_look: name colours for {}", names_list(next));
  world.insert_resource(std::move(next));
}

void size_crowns(engine::World& world) {
  const float s = ui::primary_canvas_fit(world).scale;
  std::vector<engine::Entity> crowns;
  for (auto [e, node] : world.query<const engine::Node>(engine::With<actors::CrownIcon>{})) {
    // Exact comparison works because the sizes are written below with the same expressions. At a
    // scale of 1.5 a badge is 13.5 by 9 with margins of 3, and it stays untouched until the scale
    // changes.
    const bool right = node.width == engine::Val::px(9.0f * s) && node.height == engine::Val::px(6.0f * s) &&
                       node.margin.left == engine::Val::px(2.0f * s) && node.margin.right == engine::Val::px(2.0f * s);
    if (!right) crowns.push_back(e);
  }
  // Writing is a second pass over the entities found, so badges that already fit are only ever
  // read.
  for (engine::Entity e : crowns) {
    engine::Node* node = world.get_mut<engine::Node>(e);
    node->width = engine::Val::px(9.0f * s);
    node->height = engine::Val::px(6.0f * s);
    node->margin.left = engine::Val::px(2.0f * s);
    node->margin.right = engine::Val::px(2.0f * s);
  }
}

void light_murderers(engine::World& world) {
  struct Step {
    engine::Entity entity;
    std::uint16_t index;
    std::uint8_t state;
  };
  std::vector<Step> steps;
  // The hero gets a step even at state 0, so a light put on earlier is taken off again.
  if (auto hero = hero_entity(world)) steps.push_back({*hero, actors::kHeroIndex, hero_pk_state(world)});
  const combat::PkStates& states = pk_states(world);
  for (auto [e, actor] : world.query<const actors::Actor>()) {
    if (actor.is_monster()) continue;
    const auto it = states.levels.find(actor.index);
    if (it != states.levels.end()) steps.push_back({e, actor.index, it->second});
  }
  auto cmd = world.commands();
  for (const Step& step : steps) {
    const bool wanted = step.state >= kMurdererFrom;
    // The marker, not GroundLight, tells whether this system lit the model. Both are inserted and
    // removed together; splitting them would leave a light that is never taken off, or a marker
    // without one.
    const bool lit = world.has<MurdererLit>(step.entity);
    if (wanted && !lit) {
      cmd.entity(step.entity).insert(MurdererLit{}, assets::GroundLight{{1.0f, 0.1f, 0.1f}});
      ORV_LOG(info, "orv_client::gold_look", "gold_look: {} {} (PK state {})", step.index, "lit red as a murderer", step.state);
    } else if (!wanted && lit) {
      cmd.entity(step.entity).remove<MurdererLit>().remove<assets::GroundLight>();
      ORV_LOG(info, "orv_client::gold_look", "gold_look: {} {} (PK state {})", step.index, "no longer lit as a murderer",
              step.state);
    }
  }
}

void gild_gold_members(engine::World& world) {
  std::vector<Marked> marked;
  if (auto hero = hero_entity(world)) marked.push_back({*hero, actors::kHeroIndex});
  // Monsters are not left out here as they are for the PK looks: the buff held under the actor's
  // index alone decides.
  for (auto [e, actor] : world.query<const actors::Actor>()) marked.push_back({e, actor.index});
  static const effects::Buffs kNoBuffs;
  const auto* buffs_res = world.get_resource<effects::Buffs>();
  // Without a Buffs resource the empty set stands in, so models gilded before lose the look
  // instead of keeping it.
  const effects::Buffs& buffs = buffs_res ? *buffs_res : kNoBuffs;
  auto cmd = world.commands();
  for (const Marked& m : marked) {
    const bool wanted = buffs.has(m.index, effects::kGoldMemberBuff);
    const bool gilded = world.has<actors::Gilded>(m.entity);
    if (wanted && !gilded) {
      cmd.entity(m.entity).insert(actors::Gilded{0});
      ORV_LOG(info, "orv_client::gold_look", "gold_look: {} Gold Member look {}", m.index, "on (motes about its feet)");
    } else if (!wanted && gilded) {
      cmd.entity(m.entity).remove<actors::Gilded>();
      ORV_LOG(info, "orv_client::gold_look", "gold_look: {} Gold Member look {}", m.index, "off");
    }
  }
}

void GoldLookPlugin::build(engine::App& app) {
  // The name table exists from the start, so readers find an empty one before the first update.
  app.init_resource<actors::NameColors>();
  app.add_systems(engine::Startup, make_crown_image);
  // The four need no order among themselves: none reads what another of them writes.
  app.add_systems(engine::Update, {update_name_colours, size_crowns, light_murderers, gild_gold_members})
      .run_if(screen::in_screen(screen::Screen::World));
}

}  // namespace orv::gold_look
