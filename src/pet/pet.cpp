#include "pet/pet.hpp"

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
  if (!panes || panes->close("pet")) return;
  panes->open("pet", 260, 0, 190, 429);
}

void PetPlugin::build(engine::App& app) {
  app.add_systems(engine::OnEnter(screen::Screen::Playing), open_pet_on_enter);
}

}  // namespace orv::pet
