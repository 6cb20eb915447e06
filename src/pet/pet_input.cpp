// The raven's orders from the keyboard, a right click and the skill bar.
#include "pet/pet_systems.hpp"

#include "actors/actor.hpp"
#include "assets/models/model_inputs.hpp"
#include "canvas/canvas.hpp"
#include "combat_core/hovered.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "inventory/inventory.hpp"
#include "menu/menu_options.hpp"
#include "pet/pets.hpp"
#include "player_core/hero_control.hpp"
#include "skills_core/skills.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <array>

namespace orv::pet {

// Only the right-click order asks this; picking an order and skill bar orders work on these maps
// too.
bool zaldrin_castle_map(std::uint16_t map) { return (map >= 18 && map <= 23) || map == 53; }

void pick_raven_command_by_key(engine::World& world) {
  Pets* pets = world.get_resource_mut<Pets>();
  if (!pets) return;
  // Without a raven an armed order is dropped. This runs before the click system in the chain, so
  // a right click in the same frame sends nothing.
  if (!raven_worn(worn_equipment(world))) {
    if (pets->armed) pets->armed = false;
    return;
  }
  if (const auto* typing = world.get_resource<canvas::Typing>(); typing && (typing->chat_typing || typing->in_field)) return;
  if (const auto* menu = world.get_resource<menu::MenuOptions>(); menu && menu->raven_keys_blocked) return;
  auto* keys = world.get_resource_mut<engine::ButtonInput<engine::KeyCode>>();
  if (!keys || !keys->any_pressed({engine::KeyCode::ShiftLeft, engine::KeyCode::ShiftRight})) return;
  constexpr std::array<engine::KeyCode, 4> kDigits{engine::KeyCode::Digit1, engine::KeyCode::Digit2,
                                                   engine::KeyCode::Digit3, engine::KeyCode::Digit4};
  // The lowest digit wins when several go down in one frame, and Digit1 picks command 0. Its press
  // is cleared so that later readers of the same key do not act on it as well.
  for (std::uint8_t n = 0; n < kDigits.size(); ++n) {
    if (!keys->just_pressed(kDigits[n])) continue;
    keys->clear_just_pressed(kDigits[n]);
    pets->armed = true;
    pets->picked = n;
    ORV_LOG(info, "orv_client::pet", "pet: command {} picked ({})", n, raven_command_text(n));
    return;
  }
}

// Sends the picked order on a right click. The order stays armed afterwards, so each further right
// click sends it again. Every check above the button reset leaves the click to other systems; past
// that point it belongs to the raven even if nothing is sent.
void send_raven_command_on_click(engine::World& world) {
  Pets* pets = world.get_resource_mut<Pets>();
  if (!pets || !pets->armed) return;
  auto* mouse = world.get_resource_mut<engine::ButtonInput<engine::MouseButton>>();
  if (!mouse || !mouse->just_pressed(engine::MouseButton::Right)) return;
  if (const auto* over = world.get_resource<windows::PointerOverUi>(); over && over->value) return;
  const auto* hero = world.get_resource<player::HeroControl>();
  if (hero && hero->dead) return;
  const std::optional<assets::ModelGround> ground = assets::read_model_ground(world);
  if (ground && zaldrin_castle_map(ground->map)) return;

  // Taken here: later systems see the right button neither held nor just pressed this frame.
  mouse->reset(engine::MouseButton::Right);
  const net::Server* server = world.get_resource<net::Server>();
  // The first three orders carry kNoTarget; only Target needs an actor under the cursor.
  if (pets->picked != static_cast<std::uint8_t>(RavenCommand::Target)) {
    if (server) send_pet_command(*server, pets->picked, kNoTarget);
    return;
  }
  const actors::Actor* actor = nullptr;
  if (const auto* hovered = world.get_resource<combat::Hovered>(); hovered && hovered->entity)
    actor = world.get<actors::Actor>(*hovered->entity);
  // A monster shown without a name box (the NPCs and the other boxed classes are no prey), or
  // anyone drawn as a player.
  const bool valid = actor && !actor->dying &&
                     ((actor->is_monster() && actor->plain_monster) || actors::look_present(actor->look));
  // The click is already taken here, so a miss does not turn into an action of the hero, and the
  // order remains armed for another try.
  if (!valid) {
    ORV_LOG(info, "orv_client::pet", "pet: attack target dropped, nothing under the cursor");
    return;
  }
  if (server) send_pet_command(*server, pets->picked, actor->index);
}

void send_skill_bar_raven_command(engine::World& world) {
  auto* skills = world.get_resource_mut<skills::Skills>();
  if (!skills || !skills->pending_raven) return;
  const skills::RavenOrder order = *skills->pending_raven;
  // Taken before the raven check, so an order posted while no raven is worn is dropped rather than
  // sent later when one is put on. The armed order and its pick are not touched.
  skills->pending_raven.reset();
  if (!raven_worn(worn_equipment(world))) return;
  if (const net::Server* server = world.get_resource<net::Server>())
    send_pet_command(*server, order.command, order.has_target ? order.target : kNoTarget);
}

}  // namespace orv::pet
