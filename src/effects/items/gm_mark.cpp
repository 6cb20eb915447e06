#include "effects/items/gm_mark.hpp"

#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/model_builder.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/part_posing.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/models/bmd_files.hpp"
#include "player_core/hero_control.hpp"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orv::effects {
namespace {

constexpr std::string_view kSignModel = "Skill/orvsign.bmd";
constexpr std::size_t kSignBone = 20;
constexpr glm::vec3 kSignHigh{0.0f, 0.0f, 200.0f};

// The buff-list key of a player: 512 for the hero, the server index of a player in view; none
// for monsters, NPCs and anything else.
std::optional<std::uint32_t> gm_key_of(const engine::World& world, engine::Entity e) {
  if (world.has<player::Player>(e)) return kHeroNumber;
  const actors::Actor* actor = world.get<actors::Actor>(e);
  if (actor != nullptr && actors::look_present(actor->look)) return actor->index;
  return std::nullopt;
}

// Where the sign stands in its wearer's space: over bone 20 of the pose as drawn, or at a fixed
// height over a model with fewer bones.
glm::vec3 sign_point(const assets::Animated* model, std::vector<glm::mat4>& pose) {
  if (model == nullptr) return kSignHigh;
  animated_pose(pose, *model);
  if (pose.size() <= kSignBone) return kSignHigh;
  return glm::vec3(pose[kSignBone] * glm::vec4(70.0f, -5.0f, 0.0f, 1.0f));
}

// The signs of the last frame by their wearers, so a sign that left with its wearer (a player
// walking out of view takes his children along) is logged as gone too.
struct GmMarkSeen {
  std::unordered_map<engine::Entity, engine::Entity> by_sign;
};

}  // namespace

void show_gm_marks(engine::World& world) {
  GmMarkSeen& seen = world.local<GmMarkSeen>();
  std::erase_if(seen.by_sign, [&](const auto& entry) {
    if (world.alive(entry.first)) return false;
    ORV_LOG(info, kLog, "effects: gm mark off {}", entry.second);
    return true;
  });
  const Buffs* buffs = world.get_resource<Buffs>();
  const auto marked = [&](engine::Entity owner) -> std::optional<std::uint32_t> {
    if (!world.alive(owner)) return std::nullopt;
    const std::optional<std::uint32_t> key = gm_key_of(world, owner);
    if (!key || buffs == nullptr || !buffs->has(*key, kGameMasterBuff)) return std::nullopt;
    return key;
  };

  // 1. The signs there are: kept on their wearers, or gone with the state.
  std::vector<std::pair<engine::Entity, engine::Entity>> signs;
  for (auto [e, mark] : world.query<const GmMark>()) signs.emplace_back(e, mark.owner);
  std::unordered_set<engine::Entity> wearing;
  std::vector<glm::mat4> pose;
  auto cmd = world.commands();
  for (const auto& [sign, owner] : signs) {
    if (!marked(owner)) {
      cmd.entity(sign).despawn();
      seen.by_sign.erase(sign);
      ORV_LOG(info, kLog, "effects: gm mark off {}", owner);
      continue;
    }
    wearing.insert(owner);
    if (auto* place = world.get_mut<engine::Transform>(sign)) {
      place->translation = sign_point(world.get<assets::Animated>(owner), pose);
    }
    const assets::Fade* fade = world.get<assets::Fade>(owner);
    const bool faded = fade != nullptr && fade->current < 0.01f;
    world.set_if_neq(sign, faded ? engine::Visibility::Hidden : engine::Visibility::Inherited);
  }

  // 2. New signs for the players who carry the state and wear none yet.
  std::vector<engine::Entity> owners;
  for (auto [e, hero] : world.query<const player::Player>()) owners.push_back(e);
  for (auto [e, actor] : world.query<const actors::Actor>()) owners.push_back(e);
  std::erase_if(owners, [&](engine::Entity owner) { return wearing.contains(owner) || !marked(owner); });
  if (owners.empty()) return;
  std::optional<assets::AssetContext> stores = assets::asset_context(world, "show_gm_marks");
  if (!stores) return;
  for (engine::Entity owner : owners) {
    if (wearing.contains(owner)) continue;
    const bmd::SharedBmd model = bmd::read_bmd(stores->cache.models, kSignModel);
    if (!model) continue;
    const engine::Entity sign =
        cmd.spawn(GmMark{owner}, engine::Transform::from_translation(kSignHigh), engine::Visibility::Inherited,
                  engine::ChildOf{owner})
            .id();
    assets::ModelPart part;
    part.model = model;
    part.folder = assets::model_folder_of(kSignModel);
    assets::Animated animated = assets::build_item_model(*stores, cmd, sign, model, {part});
    animated.speed = 12.5f;
    animated.looping = true;
    cmd.entity(sign).insert(std::move(animated));
    wearing.insert(owner);
    seen.by_sign[sign] = owner;
    const actors::Actor* actor = world.get<actors::Actor>(owner);
    ORV_LOG(info, kLog, "effects: gm mark on {} ({})", owner,
            world.has<player::Player>(owner) || actor == nullptr ? std::string("us") : actor->name);
  }
}

void add_gm_mark_systems(engine::App& app) {
  app.add_systems(engine::Update, show_gm_marks).in_set(EffectSystems::Main);
}

}  // namespace orv::effects
