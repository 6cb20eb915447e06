/*
 * Runs the full map's keyboard handling and hover label, and registers the map's resources and
 * systems. The toggle runs in PreUpdate and swallows the key state while the pane is open, so
 * later systems find no key pressed; the modifiers therefore live in MapKeys, fed from the raw key
 * events. The label system runs in Update, picks one text from the markers and the close button,
 * then moves and fills a single label node.
 */
#include "mapview/mapview.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/input/events.hpp"
#include "pings/marks.hpp"
#include "engine/core/visibility.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "item_info/game_text.hpp"
#include "mapview/map_draw.hpp"
#include "mapview/map_input.hpp"
#include "mapview/map_picture.hpp"
#include "mapview/party_refresh.hpp"
#include "mapview/served_marks.hpp"
#include "menu/menu_options.hpp"
#include "screen/screen.hpp"
#include "shell/utf8.hpp"
#include "siege_war/siege_war.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "ui/ui_plugin.hpp"
#include "ui/window_env.hpp"
#include "world/world_state.hpp"

#include <algorithm>
#include <optional>

namespace orv::mapview {

// Ten characters give a width of 56, so a label centred at 320 spans 292 to 348. The inner max
// keeps the clamp's upper bound from falling below its lower one when the text is wider than 640.
LabelBox map_label_box(std::size_t chars, float centre_x, float ref_y) {
  const float w = 5.0f * static_cast<float>(chars) + 6.0f;
  // A label wider than the canvas starts at its left edge.
  const float x0 = std::clamp(centre_x - w / 2.0f, 0.0f, std::max(640.0f - w, 0.0f));
  return {x0, ref_y - 14.0f, x0 + w, ref_y - 2.0f};
}

void map_tab_toggle(engine::World& world) {
  // The modifiers followed from the key events.
  {
    using engine::KeyCode;
    std::vector<engine::KeyboardInput> events;
    for (const engine::KeyboardInput& k : world.read<engine::KeyboardInput>()) events.push_back(k);
    MapKeys& held = world.resource_mut<MapKeys>();
    // This runs ahead of the early returns below, so a modifier pressed or released while the
    // player types is still followed. Events are taken in order, and the last one for a modifier
    // decides its state.
    for (const engine::KeyboardInput& k : events) {
      const bool down = k.state == engine::ButtonState::Pressed;
      if (k.key_code == KeyCode::ControlLeft || k.key_code == KeyCode::ControlRight) held.ctrl = down;
      if (k.key_code == KeyCode::ShiftLeft || k.key_code == KeyCode::ShiftRight) held.shift = down;
    }
  }
  // Tab and Escape belong to a text field, an NPC window or a question that holds the input, so
  // the map neither opens nor closes then.
  const canvas::Typing* typing = world.get_resource<canvas::Typing>();
  if (typing && (typing->chat_typing || typing->in_field || typing->npc_window)) return;
  if (const ui::Asks* asks = world.get_resource<ui::Asks>(); asks && asks->holds_input()) return;
  auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const ui::Panes* panes = world.get_resource<ui::Panes>();
  if (!keys || !panes) return;
  // The closing press is wiped together with the rest, so the Escape that closes the map does not
  // also reach the game in this frame.
  if (panes->is_open("map")) {
    if (keys->just_pressed(engine::KeyCode::Tab) || keys->just_pressed(engine::KeyCode::Escape))
      world.resource_mut<ui::Panes>().close("map");
    // While the map is up no other system sees a key: pressed, just pressed or just released.
    world.resource_mut<engine::ButtonInput<engine::KeyCode>>().reset_all();
    return;
  }
  if (!keys->just_pressed(engine::KeyCode::Tab)) return;
  if (const menu::MenuOptions* options = world.get_resource<menu::MenuOptions>(); options && options->options_open) return;
  if (const world::Undrawn* undrawn = world.get_resource<world::Undrawn>(); undrawn && undrawn->flag != 0) return;
  if (siege_war::siege_on_field()) return;
  // The pane's middle is (320, 215), the point where whole_map_view puts the map's centre tile.
  world.resource_mut<ui::Panes>().open("map", 0, 0, 640, 430);
  // Opening takes away just the Tab press; the other keys stay visible until the next run finds
  // the pane open.
  world.resource_mut<engine::ButtonInput<engine::KeyCode>>().clear_just_pressed(engine::KeyCode::Tab);
}

void map_hover_label(engine::World& world) {
  // Without a pointer the point is (-1, -1), which lies outside every rectangle that stays on the
  // canvas.
  const ui::CanvasPoint p = ui::pointer_canvas_pos(world).value_or(ui::CanvasPoint{-1.0f, -1.0f});
  auto inside = [&](const canvas::Virt& r) { return r.x0 <= p.x && p.x <= r.x1 && r.y0 <= p.y && p.y <= r.y1; };

  struct Candidate {
    std::string text;
    float centre_x, ref_y;
  };
  std::optional<Candidate> candidate;
  for (auto [e, pin, rect, visibility] : world.query<const Pin, const canvas::Virt, engine::Maybe<const engine::Visibility>>()) {
    if (visibility && *visibility == engine::Visibility::Hidden) continue;
    // Listed markers (3) and flags that are pins (5 with flag set) get no hover label. Where
    // markers overlap, the last one the query yields wins.
    if (!inside(rect) || pin.kind == 3 || (pin.kind == 5 && pin.flag != 0)) continue;
    candidate = Candidate{pin.label, (rect.x0 + rect.x1) / 2.0f, rect.y0};
  }

  std::optional<engine::Entity> art_node;
  for (auto [e, art, image] : world.query<const MapCloseArt, const engine::ImageNode>()) art_node = e;
  // The button is looked at after the markers, so its label replaces theirs when both are under
  // the pointer.
  for (auto [e, close, interaction, rect] : world.query<const MapClose, const engine::Interaction, const canvas::Virt>()) {
    const bool lit = interaction != engine::Interaction::None;
    // The picture holds three pixels per canvas unit: the plain frame covers rows 0 to 87, the lit
    // one rows 87 to 174.
    const float f = lit ? 29.0f : 0.0f;
    if (art_node) {
      const engine::ImageRect want{{0.0f, 3.0f * f}, {108.0f, 3.0f * f + 87.0f}};
      const engine::ImageNode* image = world.get<engine::ImageNode>(*art_node);
      if (image->rect != want) world.get_mut<engine::ImageNode>(*art_node)->rect = want;
    }
    // The label box ends 2 above its reference point and starts 14 above it. With y1 + 16 it
    // therefore lies 2 to 14 units below the button, while a marker's label, given y0, sits above
    // the marker.
    if (lit) candidate = Candidate{item_info::game_text(1002), (rect.x0 + rect.x1) / 2.0f, rect.y1 + 16.0f};
  }

  auto label_found = world.single<const canvas::Virt>(engine::With<MapLabel>{});
  if (!label_found) return;
  const engine::Entity label = std::get<0>(*label_found);
  // The node is read first and written only when the display differs, so an unchanged frame leaves
  // it untouched.
  auto show = [&](bool on) {
    const engine::Node* node = world.get<engine::Node>(label);
    const engine::Display want = on ? engine::Display::Flex : engine::Display::None;
    if (node && node->display != want) world.get_mut<engine::Node>(label)->display = want;
  };
  if (!candidate) return show(false);
  show(!candidate->text.empty());
  const LabelBox box = map_label_box(shell::to_chars(candidate->text).size(), candidate->centre_x, candidate->ref_y);
  world.set_if_neq(label, canvas::Virt{box.x0, box.y0, box.x1, box.y1});
  if (const engine::Children* children = world.get<engine::Children>(label); children && !children->empty()) {
    const engine::Entity first = (*children)[0];
    if (const engine::Text* text = world.get<engine::Text>(first); text && text->text != candidate->text)
      world.get_mut<engine::Text>(first)->text = candidate->text;
  }
}

void MapViewPlugin::build(engine::App& app) {
  // Only in the world: on the login and selection screens Tab belongs to their own forms.
  const auto in_world = engine::in_state(screen::Screen::Playing);
  // Early, so the keys it takes from an open map are gone before the game's systems read them.
  app.add_systems(engine::PreUpdate, map_tab_toggle).after(engine::InputSystems{}).after(ui::Grant{}).run_if(in_world);
  // The systems fetch View, MapKeys, Served and MiniMap without testing that they exist, so these
  // must be registered before the first run.
  app.init_resource<View>();
  app.init_resource<MapKeys>();
  app.init_resource<Served>();
  app.init_resource<MiniMap>();
  app.init_resource<pings::Marks>();
  app.add_message<pings::Place>();
  app.add_message<chat::Said>();
  app.add_message<engine::MouseWheel>();
  app.add_message<engine::KeyboardInput>();
  app.add_systems(engine::Update, {make_map_picture, draw_roam_overlay, pick_served_marks, read_served_marks, draw_map_view, map_view_input,
                                   place_map_markers, map_hover_label, refresh_party_on_map})
      .run_if(in_world);
  app.add_systems(engine::OnExit(screen::Screen::Playing), forget_served_marks);
}

}  // namespace orv::mapview
