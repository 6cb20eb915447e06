#include "ui/ui_plugin.hpp"

#include "canvas/canvas.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "screen/screen.hpp"
#include "ui/asks.hpp"
#include "ui/components.hpp"
#include "ui/field_systems.hpp"
#include "ui/fields.hpp"
#include "ui/frame_buttons.hpp"
#include "ui/missing_art.hpp"
#include "ui/panes.hpp"
#include "ui/phone_growth.hpp"
#include "ui/scroll_drag.hpp"
#include "ui/social.hpp"
#include "ui/stacking.hpp"
#include "ui/window_covers.hpp"

#include <vector>

namespace orv::ui {

void reset_ui(engine::World& world) {
  std::vector<engine::Entity> nodes;
  for (auto [e, part] : world.query<const Part>()) nodes.push_back(e);
  auto commands = world.commands();
  for (engine::Entity e : nodes) commands.entity(e).despawn();
  world.insert_resource(Panes{});
  world.insert_resource(Asks{});
  world.insert_resource(Fields{});
  // A drag cut short by leaving must not end as a Placed on the first frame back.
  world.insert_resource(Drag{});
  if (canvas::Typing* typing = world.get_resource_mut<canvas::Typing>()) typing->in_field = false;
}

void UiPlugin::build(engine::App& app) {
  using engine::PostUpdate;
  using engine::PreUpdate;
  using engine::Update;
  const auto in_world = engine::in_state(screen::Screen::Playing);

  app.init_resource<Panes>();
  app.init_resource<Asks>();
  app.init_resource<Fields>();
  app.add_message<Answer>();
  app.add_message<Submit>();
  app.add_message<Social>();
  app.init_resource<CursorOverride>();
  app.init_resource<Drag>();
  app.add_message<Placed>();
  app.add_message<ScrollTo>();
  app.init_resource<WindowStack>();

  app.add_systems(Update, {drag_pane, drag_scroll_grip}).run_if(in_world);
  app.add_systems(PostUpdate, grow_for_phone).before(canvas::HudLayout);
  app.configure_sets(PreUpdate, {Grant{}}).after(engine::InputSystems{}).after(engine::UiSystems::Focus);
  app.add_systems(PreUpdate, click_field).in_set(Grant{}).run_if(in_world);
  app.add_systems(PreUpdate, field_keys).after(Grant{}).after(engine::InputSystems{}).run_if(in_world);
  app.add_systems(Update, {frame_buttons, close_buttons, draw_message_box, answer_by_click}).chain().run_if(in_world);
  // Every screen draws with the painter, so its buttons' plain boxes light up everywhere.
  app.add_systems(PostUpdate, light_stand_in_buttons).before(engine::UiSystems::Prepare);
  app.add_systems(PostUpdate, {keep_hover, hover_trace}).chain().before(engine::UiSystems::Prepare).run_if(in_world);
  app.add_systems(PostUpdate, show_fields).before(engine::UiSystems::Prepare).run_if(in_world);
  // After every system that drew or clicked this frame, before the engine lays out and stacks.
  app.add_systems(PostUpdate, {raise_pressed_window, rank_interface, cover_windows}).chain().before(engine::UiSystems::Prepare);
  // The stacking gives every node its rank, which tells which backs lie in the interface's layer.
  app.add_systems(PostUpdate, cover_see_through_backs).after(engine::UiSystems::Stack).before(engine::UiSystems::Extract);
  app.add_systems(engine::OnExit(screen::Screen::Playing), reset_ui);
}

}  // namespace orv::ui
