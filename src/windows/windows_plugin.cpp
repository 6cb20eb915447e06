/*
 * Stacks three cameras (ordinary interface, item models, on-top interface) and wires the window
 * systems into the schedules. build stores the on-top camera in OnTopCamera before it registers
 * the add hook and keep_on_top_targets, since both look the camera up there. The hook gives a new
 * on-top node its first target, and the PostUpdate pass corrects it from the node's stack rank. In
 * Update, button presses run before the main window group; the action labels, slot tabs and grid
 * scrolling run after it. Leaving the world resets the shared state and removes the window nodes,
 * while the cameras and tip boxes stay for the next visit.
 */
#include "windows/windows_plugin.hpp"

#include "canvas/on_top.hpp"
#include "canvas/stacking.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/light.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/render/ui/ui_render_plugin.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/ui/viewport.hpp"
#include "net/events.hpp"
#include "inventory/item_desc.hpp"
#include "item_info/help_lines.hpp"
#include "inventory/potions.hpp"
#include "items/item_models.hpp"
#include "npc/talk_systems.hpp"
#include "screen/screen.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"
#include "ui/stacking.hpp"
#include "ui/window_env.hpp"
#include "audio_core/sfx.hpp"
#include "windows/items/action_labels.hpp"
#include "windows/character/hero_record.hpp"
#include "windows/items/inventory_hooks.hpp"
#include "windows/items/item_clicks.hpp"
#include "windows/items/item_pose.hpp"
#include "windows/items/item_systems.hpp"
#include "windows/opening.hpp"
#include "windows/panels/panels_plugin.hpp"
#include "windows/pointer_filter.hpp"
#include "windows/items/repair.hpp"
#include "windows/panels/server_contents.hpp"
#include "windows/character/set_tooltip.hpp"
#include "windows/panels/window_layout.hpp"
#include "windows_core/components.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/item_view.hpp"
#include "windows_core/log_target.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "windows_core/records.hpp"

#include <optional>
#include <vector>

namespace orv::windows {
namespace {

// The world draws first (orders 0 and 1), then the ordinary interface, the item models and the
// on-top interface.
constexpr std::int32_t kInterfaceOrder = 10;
constexpr std::int32_t kItemOrder = 50;
constexpr std::int32_t kOnTopOrder = 100;

// Clears nothing, so what the lower camera orders drew stays visible beneath it. With no render
// layers it picks up no scene objects, just the interface nodes whose UiTargetCamera names it.
engine::Entity spawn_on_top_camera(engine::World& world) {
  engine::Camera camera;
  camera.order = kOnTopOrder;
  camera.clear_color = engine::ClearColorConfig::none();
  return world.spawn(engine::Camera2d{}, camera, engine::Msaa::Off, engine::RenderLayers::none());
}

// The ordinary interface gets a camera of its own below the item models.
void spawn_interface_camera(engine::World& world) {
  engine::Camera camera;
  camera.order = kInterfaceOrder;
  camera.clear_color = engine::ClearColorConfig::none();
  // As the default interface camera it takes every node without a UiTargetCamera. That is why
  // keep_on_top_targets sends a node back here by removing the component instead of naming this
  // camera.
  world.spawn(engine::Camera2d{}, camera, engine::Msaa::Off, engine::RenderLayers::none(), engine::IsDefaultUiCamera{},
              InterfaceCamera{});
}

// A missing Panes resource counts as a closed map, so the window buttons still work when no panes
// are set up.
bool map_closed(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  return !panes || !panes->is_open("map");
}

// True once the viewports are managed and one of them belongs to this camera. Before that, a node
// targeted at the camera would have no viewport to be laid out in.
bool on_top_camera_draws(const engine::World& world, engine::Entity camera) {
  const auto* viewports = world.get_resource<engine::UiViewports>();
  return viewports && viewports->managed && viewports->find(camera) != nullptr;
}

}  // namespace

void spawn_item_camera_and_tips(engine::World& world) {
  // The depth range reaches 3000 units to both sides of the camera plane, so a model turned or
  // placed around z = 0 is not clipped. The origin of 0.5, 0.5 puts x = 0, y = 0 in the middle of
  // the viewport.
  engine::OrthographicProjection ortho;
  ortho.near = -3000.0f;
  ortho.far = 3000.0f;
  ortho.viewport_origin = {0.5f, 0.5f};
  ortho.scale = 1.0f;
  engine::Camera camera;
  camera.order = kItemOrder;
  camera.clear_color = engine::ClearColorConfig::none();
  // Drawing only while some cell shows a model; the world-camera lookups pass it by.
  camera.is_active = false;
  world.spawn(engine::Camera3d{}, camera, engine::Projection::from(ortho), engine::Tonemapping::AcesFitted,
              engine::RenderLayers::layer(kItemLayer), engine::Transform{}, engine::Msaa::Off, engine::OverlayCamera{},
              ItemCamera{});
  // Both boxes come from the same function and differ just in their marker, by which other systems
  // find them.
  const engine::Entity tooltip = item_info::spawn_item_tip_box(world);
  world.insert(tooltip, Tooltip{});
  const engine::Entity set_tip = item_info::spawn_item_tip_box(world);
  world.insert(set_tip, SetTip{});
}

void target_on_top_camera(engine::World& world, engine::Entity e) {
  const auto* camera = world.get_resource<OnTopCamera>();
  // A node added before the camera has a viewport gets no target here. keep_on_top_targets judges
  // it again when UiViewports changes.
  if (!camera || !on_top_camera_draws(world, camera->camera)) return;
  world.insert(e, engine::UiTargetCamera{camera->camera});
}

// The camera of a node follows its place in the interface's drawing order: the on-top camera
// draws the layers above the windows (and on-top nodes without a place); the windows and what lies
// below them stay with the ordinary interface whatever their on-top marker, so that they stack
// among themselves.
void keep_on_top_targets(engine::World& world) {
  const auto* camera = world.get_resource<OnTopCamera>();
  if (!camera) return;
  const bool draws = on_top_camera_draws(world, camera->camera);
  // A change of the viewports can switch the on-top camera on or off, which affects nodes whose
  // rank did not change, so every candidate is judged again. In other frames the nodes with a
  // changed rank are enough.
  const bool all = world.resource_changed<engine::UiViewports>();
  std::vector<std::pair<engine::Entity, bool>> want;
  // Compares where a node belongs with where it is and notes it just when the two differ: above
  // without the target means insert, the target without above means remove. A node that belongs
  // below and targets some other camera is left alone. While the camera does not draw, above is
  // false for all, so nodes move back to the default camera.
  auto judge = [&](engine::Entity e, const engine::StackRank* rank, const engine::UiTargetCamera* target, bool on_top) {
    const bool above = draws && canvas::above_item_models(rank ? std::optional(rank->value) : std::nullopt, on_top);
    const bool has = target && target->camera == camera->camera;
    if (above != has && (above || has)) want.emplace_back(e, above);
  };
  // The full pass is split in two by the OnTop marker. A marked node is judged even without a
  // rank; an unmarked one needs a rank to be considered at all.
  if (all) {
    for (auto [e, rank, target] :
         world.query<engine::Maybe<const engine::StackRank>, engine::Maybe<const engine::UiTargetCamera>>(engine::With<canvas::OnTop>{}))
      judge(e, rank, target, true);
    for (auto [e, rank, target] :
         world.query<const engine::StackRank, engine::Maybe<const engine::UiTargetCamera>>(engine::Without<canvas::OnTop>{}))
      judge(e, &rank, target, false);
  } else {
    for (auto [e, rank, target] :
         world.query<const engine::StackRank, engine::Maybe<const engine::UiTargetCamera>>(engine::Changed<engine::StackRank>{}))
      judge(e, &rank, target, world.has<canvas::OnTop>(e));
  }
  // The component changes wait until the queries are done, because adding or removing a component
  // while a query walks the entities could disturb the walk.
  auto cmd = world.commands();
  for (const auto& [e, above] : want) {
    if (above) cmd.entity(e).insert(engine::UiTargetCamera{camera->camera});
    else cmd.entity(e).remove<engine::UiTargetCamera>();
  }
}

void clear_windows_on_leave(engine::World& world) {
  // Assigning a fresh Open also drops the item held on the pointer and the open NPC talk, so
  // neither carries over into the next visit.
  if (auto* open = world.get_resource_mut<Open>()) *open = Open{};
  if (auto* vault = world.get_resource_mut<Vault>()) *vault = Vault{};
  // The tip and label boxes are spawned once at start-up, so they are hidden and kept; despawned,
  // they would be missing on the next visit.
  std::vector<engine::Entity> tips;
  for (auto [e, node] : world.query<const engine::Node>(engine::With<Tooltip>{})) tips.push_back(e);
  for (auto [e, node] : world.query<const engine::Node>(engine::With<SetTip>{})) tips.push_back(e);
  for (auto [e, node] : world.query<const engine::Node>(engine::With<ActionLabelBox>{})) tips.push_back(e);
  for (engine::Entity e : tips)
    if (world.get<engine::Node>(e)->display != engine::Display::None) world.get_mut<engine::Node>(e)->display = engine::Display::None;
  // These entities are despawned through commands at the end. Hiding the nodes first keeps them
  // from showing should a frame be drawn before the removal takes effect.
  std::vector<engine::Entity> parts;
  for (auto [e, node] : world.query<engine::Node>(engine::With<WinPart>{})) {
    if (node.display != engine::Display::None) node.display = engine::Display::None;
    parts.push_back(e);
  }
  for (auto [e, node] : world.query<engine::Node>(engine::With<CellTint>{})) {
    if (node.display != engine::Display::None) node.display = engine::Display::None;
    parts.push_back(e);
  }
  for (auto [e, node] : world.query<const engine::Node>(engine::With<PlaceSquare>{})) parts.push_back(e);
  for (auto [e, view] : world.query<const ItemView>()) parts.push_back(e);
  // The camera itself survives, since it too is spawned once at start-up; with the item views gone
  // it has nothing to draw.
  for (auto [e, camera] : world.query<engine::Camera>(engine::With<ItemCamera>{})) camera.is_active = false;
  ORV_LOG(info, kLog, "windows: left the world, {} window and item views removed", parts.size());
  auto cmd = world.commands();
  for (engine::Entity e : parts) cmd.entity(e).despawn();
}

void WindowsPlugin::build(engine::App& app) {
  engine::World& world = app.world();
  // Hands functions from the windows' side to the items and inventory modules, so that those can
  // use them without including the windows' headers.
  items::set_item_box_pose(item_box_pose);
  inventory::set_item_value_source(inventory_item_value);
  world.insert_resource(inventory::BagPointer{bag_slot_under_pointer});
  world.insert_resource(OnTopCamera{spawn_on_top_camera(world)});
  spawn_interface_camera(world);
  app.init_resource<PointerOverUi>();
  app.init_resource<Hero>();
  app.init_resource<Open>();
  app.init_resource<Vault>();
  app.init_resource<Pointed>();
  app.init_resource<Pictures>();
  app.add_message<UseItem>();
  app.add_message<net::NetEvent>();
  app.add_message<ui::Social>();
  app.add_message<audio::Sfx>();

  app.add_systems(engine::Startup, spawn_item_camera_and_tips);
  world.on_add<canvas::OnTop>(target_on_top_camera);
  // Runs after the viewports and the ranks are settled, as it reads both, and before the interface
  // is prepared for drawing. Earlier, it would judge by the previous frame's ranks.
  app.add_systems(engine::PostUpdate, keep_on_top_targets)
      .after(engine::UiRenderSystems::Viewports)
      .after(ui::rank_interface)
      .before(engine::UiSystems::Prepare);

  const engine::Condition world_screen = screen::in_screen(screen::Screen::World);
  // The pointer test reads which nodes are hovered or pressed, so it follows Focus. Being in
  // PreUpdate, it has settled PointerOverUi before any Update system asks about a click, and it
  // runs on every screen.
  app.add_systems(engine::PreUpdate, {empty_lost_held_item, pointer_filter})
      .in_set(PointerTest{})
      .after(engine::UiSystems::Focus);
  app.add_systems(engine::PreUpdate, update_window_layout);
  app.add_systems(engine::Update, track_hero_record);
  app.add_systems(engine::PostUpdate, close_side_windows).run_if(world_screen);
  // Both conditions must hold, so presses are ignored while the full map is open. The main group
  // below lacks the map condition and keeps managing the windows under the map.
  app.add_systems(engine::Update, {press_exit_buttons, press_repair_buttons, press_window_buttons})
      .in_set(WindowSystems::Buttons)
      .run_if(world_screen)
      .run_if(map_closed);
  // The chain keeps the listed order, and coming after Buttons lets a press take effect in the
  // windows in the same frame.
  app.add_systems(engine::Update, {dock_standalone_panes, manage_windows, read_vault_answers, show_repair_all_sum, show_repair_cursor,
                                   show_set_tooltip})
      .chain()
      .in_set(WindowSystems::Main)
      .after(WindowSystems::Buttons)
      .after(npc::talk_begins)  // a shop's list reads the partner's class the NPC talk found
      .run_if(world_screen);
  add_item_systems(app, world_screen);
  app.add_systems(engine::Startup, spawn_action_label_box);
  // Chained so that the labels are shown from this frame's update, and after Main so that they
  // follow the windows as just arranged.
  app.add_systems(engine::Update, {update_action_labels, show_action_labels})
      .chain()
      .after(WindowSystems::Main)
      .run_if(world_screen);
  app.add_systems(engine::Update, {press_slot_tabs, scroll_docked_grid}).after(WindowSystems::Main).run_if(world_screen);
  add_item_click_systems(app);
  register_panels(app);
  app.add_systems(engine::OnExit(screen::Screen::World), clear_windows_on_leave);
}

}  // namespace orv::windows
