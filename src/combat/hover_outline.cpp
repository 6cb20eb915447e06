// The outline on the hovered actor's model: shells built by the asset layer, re-posed there every
// frame; rebuilt only when the hovered actor or the look-up mode changes.
#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/edge_shells.hpp"
#include "combat/hover.hpp"
#include "combat_core/hovered.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "web/lookup.hpp"

#include <cmath>

namespace orv::combat {
namespace {

struct OutlineState {
  std::optional<engine::Entity> hovered;   // as last seen
  std::optional<engine::Entity> outlined;  // the actor whose shells stand
  bool look_up = false;
  bool seen = false;
};

void remove_outline(engine::World& world, engine::Commands& commands, engine::Entity actor) {
  if (!world.alive(actor)) return;
  const auto* edge = world.get<assets::Edge>(actor);
  if (edge == nullptr) return;
  for (const assets::EdgeShell& shell : edge->shells) {
    if (world.alive(shell.entity)) commands.entity(shell.entity).despawn();
  }
  commands.entity(actor).remove<assets::Edge>();
}

}  // namespace

std::uint8_t outline_kind(bool look_up, bool player_look, bool monster) {
  if (look_up) return 2;
  return player_look || monster ? 0 : 1;
}

void outline_hovered(engine::World& world) {
  const auto* hovered = world.get_resource<Hovered>();
  const std::optional<engine::Entity> now = hovered != nullptr ? hovered->entity : std::nullopt;
  const auto* lookup = world.get_resource<web::Lookup>();
  const bool look_up = lookup != nullptr && lookup->on;
  auto& state = world.local<OutlineState>();
  // An actor hovered before its body is built is outlined once the body is there.
  if (state.seen && state.hovered == now && state.look_up == look_up && (!now || state.outlined == now)) return;

  auto ctx = assets::asset_context(world, "outline_hovered");
  if (!ctx) return;  // tried again next frame
  engine::Commands commands = world.commands();
  if (state.outlined) remove_outline(world, commands, *state.outlined);
  state.seen = true;
  state.hovered = now;
  state.outlined.reset();
  state.look_up = look_up;
  if (!now || !world.alive(*now)) return;

  const auto* actor = world.get<actors::Actor>(*now);
  const auto* model = world.get<assets::Animated>(*now);
  if (actor == nullptr || model == nullptr) return;
  const auto* t = world.get<engine::Transform>(*now);
  const float scale = t != nullptr && std::isfinite(t->scale.x) ? t->scale.x : 1.0f;
  const std::uint8_t kind = outline_kind(look_up, actor->player_look, actor->plain_monster);
  std::vector<assets::EdgeShell> shells = assets::build_edge_shells(*ctx, commands, *now, *model, kind, scale);
  commands.entity(*now).insert(assets::Edge{std::move(shells)});
  state.outlined = now;
  if (look_up) ORV_LOG(info, "orv_client::combat", "combat: hover edge gold (look-up) on {}", actor->index);
}

}  // namespace orv::combat
