#include "windows/windows_plugin.hpp"

#include "engine/ui/interaction.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "windows/pointer_over_ui.hpp"
#include "windows/windows_state.hpp"

namespace orv::windows {

void test_pointer_over_ui(engine::World& world) {
  const auto* pointer = world.get_resource<engine::UiPointer>();
  const auto* open = world.get_resource<Open>();
  const bool over = (pointer && pointer->position && pointer->blocked) || (open && open->held_item);
  const auto* flag = world.get_resource<PointerOverUi>();
  if (!flag || flag->value != over) world.insert_resource(PointerOverUi{over});
}

void WindowsPlugin::build(engine::App& app) {
  app.init_resource<PointerOverUi>();
  app.add_systems(engine::PreUpdate, test_pointer_over_ui).in_set(PointerTest{}).after(engine::UiSystems::Focus);
}

}  // namespace orv::windows
