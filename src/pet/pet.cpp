/*
 * Wires the pet systems into the app and ties them to the Playing state. The input systems turn
 * keys, clicks and skill bar orders into packets, while the world systems take in the answers and
 * end with the redraw. Both groups work on the shared Pets resource, which is reset on leaving.
 */
#include "pet/pet.hpp"

#include "pet/pet_systems.hpp"
#include "pet/pets.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "ui/panes.hpp"

namespace orv::pet {

bool open_asks_for_pet(std::optional<std::string_view> value) {
  return value && value->find("pet") != std::string_view::npos;
}

void open_pet_on_enter(engine::World& world) {
  const std::optional<std::string> value = shell::env_text("ORV_OPEN");
  if (!open_asks_for_pet(value)) return;
  ui::Panes* panes = world.get_resource_mut<ui::Panes>();
  // A close that succeeds means the pane was open, so entering then toggles it shut.
  if (!panes || panes->close("pet")) return;
  panes->open("pet", 260, 0, 190, 429);
}

void reset_pets_on_leave(engine::World& world) {
  if (Pets* pets = world.get_resource_mut<Pets>()) reset_pets(*pets);
}

void PetPlugin::build(engine::App& app) {
  app.init_resource<Pets>();
  app.add_message<RavenAttack>();
  const auto in_world = engine::in_state(screen::Screen::Playing);
  // Ahead of the hero's input, so a right click taken for the raven is gone before the hero reads
  // it.
  app.add_systems(engine::Update, {pick_raven_command_by_key, send_raven_command_on_click, send_skill_bar_raven_command})
      .chain()
      .before(player::HeroInput{})
      .run_if(in_world);
  app.add_systems(engine::Update, {read_pet_answers, close_pet_window_with_character_window, watch_worn_pets, pick_pet_tab,
                                   pick_raven_command_in_window, draw_pet_window})
      .chain()
      .run_if(in_world);
  app.add_systems(engine::OnEnter(screen::Screen::Playing), open_pet_on_enter);
  app.add_systems(engine::OnExit(screen::Screen::Playing), reset_pets_on_leave);
}

}  // namespace orv::pet
