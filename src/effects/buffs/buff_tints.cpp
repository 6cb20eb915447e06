// Effect 55 tints a model green, 56 blue, both a bright cyan; the tint the model had before comes
// back when the effects end. What each model wore before is kept in `Buffs`, so the clear-out can
// put it back as well.
#include "effects/buffs/buff_systems.hpp"
#include "effects/log_target.hpp"

#include "actors/actor.hpp"
#include "assets/shading/model_lighting.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "player_core/hero_control.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace orv::effects {
namespace {

// The tint of an effect list, or none without effect 55 and 56.
std::optional<Rgb> buff_tint_of(const std::vector<std::uint8_t>& list) {
  const bool green = std::ranges::find(list, std::uint8_t{55}) != list.end();
  const bool blue = std::ranges::find(list, std::uint8_t{56}) != list.end();
  if (!green && !blue) return std::nullopt;
  // Effect 55 alone gives (0.3, 1, 0.5), 56 alone (0.6, 1, 2) and both together (0.6, 2, 1.6).
  const float o = blue ? 2.0f : 1.0f;
  float x = 1.0f, y = 0.5f;
  if (blue) x = green ? 1.0f : 0.5f, y = green ? 0.8f : 1.0f;
  return Rgb{0.3f * o, x * o, y * o};
}

}  // namespace

// Works out the tint each entity should wear, compares it with the recorded and actual tints, and
// only then changes anything. Buffs::tints holds one record per tinted entity.
void tint_buffed_characters(engine::World& world) {
  const Buffs* buffs = world.get_resource<Buffs>();
  if (buffs == nullptr) return;
  std::optional<engine::Entity> hero;
  if (auto h = world.single<const player::Player>()) hero = std::get<0>(*h);
  const auto* actors = world.get_resource<actors::Actors>();

  std::map<engine::Entity, Rgb> wanted;
  for (const auto& [number, list] : buffs->by_index) {
    const auto tint = buff_tint_of(list);
    if (!tint) continue;
    // A number that finds no entity adds nothing to wanted, so a tint recorded for its model
    // earlier ends below.
    std::optional<engine::Entity> e;
    if (number == kHeroNumber) e = hero;
    else if (actors != nullptr && number <= 0xFFFFu) e = actors->find(static_cast<std::uint16_t>(number));
    if (e) wanted[*e] = *tint;
  }

  std::vector<engine::Entity> ending;
  for (const auto& [e, before] : buffs->tints) {
    if (!wanted.contains(e)) ending.push_back(e);
  }
  // A read-only pass, so that a frame without changes returns before resource_mut marks Buffs as
  // changed.
  bool starting = false;
  for (const auto& [e, tint] : wanted) {
    if (!world.alive(e)) continue;
    const auto* now = world.get<assets::Tint>(e);
    starting = starting || !buffs->tints.contains(e) || now == nullptr || now->colour != tint;
  }
  if (ending.empty() && !starting) return;

  Buffs& records = world.resource_mut<Buffs>();
  auto commands = world.commands();
  for (const engine::Entity e : ending) {
    ORV_LOG(info, kLog, "effects: tint off {}", e);
    // The record goes when the tint does; an empty one means the model had no Tint, so the
    // component is removed instead of restored.
    const auto before = records.tints[e];
    records.tints.erase(e);
    if (before) commands.entity(e).insert(*before);
    else commands.entity(e).remove<assets::Tint>();
  }
  for (const auto& [e, tint] : wanted) {
    if (!world.alive(e)) continue;
    const auto* now = world.get<assets::Tint>(e);
    // Saved on the first tinting only: going from 55 to 55 with 56 would otherwise record our own
    // green as the tint to restore.
    if (!records.tints.contains(e)) records.tints[e] = now ? std::optional{*now} : std::nullopt;
    // A Tint replaced elsewhere while the effect lasts differs from the wanted colour and is set
    // again.
    if (now != nullptr && now->colour == tint) continue;
    ORV_LOG(info, kLog, "effects: tint [{}, {}, {}] on {}", tint[0], tint[1], tint[2], e);
    commands.entity(e).insert(assets::Tint{tint});
  }
}

}  // namespace orv::effects
