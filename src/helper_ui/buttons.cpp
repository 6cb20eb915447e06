// The HUD's two helper buttons (settings, play; finger-sized click targets on a phone), Shift+Z,
// the level gate, the popup pane's place, the black text of the number boxes and the reset on
// leaving the world.
#include "canvas/canvas.hpp"
#include "canvas/on_top.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/visibility.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "helper_core/rules.hpp"
#include "helper_ui/helper_ui.hpp"
#include "helper_ui/window.hpp"
#include "hud/hud_layout.hpp"
#include "item_info/help_lines.hpp"
#include "menu/menu_options.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_state.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "ui/art.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/panes.hpp"
#include "ui/tooltip_placement.hpp"
#include "ui/window_env.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace orv::helper_ui {
namespace {

constexpr engine::Color kWarning = engine::Color::linear_rgba(1.0f, 0.4706f, 0.3137f, 1.0f);
// The index is shared with the buttons: 0 is settings and 1 is play at spawn. Entry 2 has no
// button of its own; helper_buttons swaps it in for entry 1 while the helper is on.
constexpr std::array<std::string_view, 3> kArt{"MacroUI/MacroUI_Setup.OZT", "MacroUI/MacroUI_Start.OZT",
                                               "MacroUI/MacroUI_Stop.OZT"};

// Slot 0 spans x 153 to 171 and slot 1 spans 171 to 189. The shared edge at 171 is the one
// phone_targets grows its squares from, so the two must move together.
canvas::Virt slot_of(std::uint8_t i) {
  const float x = 153.0f + 18.0f * i;
  return {x, 0.0f, x + 18.0f, 13.0f};
}

// A cell of the three-row button art, in texels (three per file pixel).
engine::ImageRect cell(float m) { return {{0.0f, 9.0f * m}, {162.0f, 9.0f * m + 117.0f}}; }

// Returns nothing when the gate is open. A running helper opens it at any level, so its settings
// stay reachable, and a world without Stats counts as level 0.
std::optional<std::string> gate_notice(engine::World& world) {
  if (world.resource<helper::Helper>().on) return std::nullopt;
  const auto* stats = world.get_resource<canvas::Stats>();
  const std::uint16_t level = stats ? stats->level : 0;
  if (level >= helper::kMinLevel) return std::nullopt;
  return helper::helper_level_notice(level, false);
}

// Kept between frames as the local state of helper_buttons: `last` lets a held press be told from
// a new one, and `layout` lets the placement be logged only when it changes.
struct ButtonMemory {
  std::array<engine::Interaction, 2> last{engine::Interaction::None, engine::Interaction::None};
  // Unset before the first frame; then nothing for the desktop or the phone's corner scale.
  std::optional<std::optional<float>> layout;
};

std::string rect_text(const canvas::Virt& r) { return fmt::format("({}, {}, {}, {})", r.x0, r.y0, r.x1, r.y1); }

}  // namespace

// The side is 48 divided by the corner scale, but never under the 18 units of a slot. At scale 2
// it is 24, giving settings 147 to 171 and play 171 to 195; at scale 4 the quotient 12 is raised
// to 18.
PhoneTargets phone_targets(float corner_scale) {
  const float r = std::max(48.0f / corner_scale, 18.0f);
  return {r, {171.0f - r, 0.0f, 171.0f, r}, {171.0f, 0.0f, 171.0f + r, r}};
}

// The end is at least 207 units before scaling, even where the play target stops sooner. At scale
// 2 the target ends at 195, so 207 wins and the result is the inset plus 414; at scale 1 it ends
// at 219, which wins.
float phone_corner_end(float inset_x, float corner_scale) {
  return inset_x + corner_scale * std::max(171.0f + phone_targets(corner_scale).finger, 207.0f);
}

// Closing is tested before the notice, so an open window can be shut even when the gate would
// refuse to open it. The popup pane goes with it. A refusal leaves the panes untouched and only
// logs and posts the notice.
void toggle_settings_window(engine::World& world, const std::optional<std::string>& notice) {
  ui::Panes& panes = world.resource_mut<ui::Panes>();
  if (panes.is_open(kPane)) {
    panes.close(kPane);
    panes.close(kPopupPane);
    return;
  }
  if (notice) {
    ORV_LOG(info, kLog, "helper: settings refused ({})", *notice);
    if (auto* chat = world.get_resource_mut<chat::ChatLog>()) chat::post_notice(*chat, *notice, kWarning);
    return;
  }
  panes.open_right(kPane);
  world.resource_mut<Ui>().refresh_fields = true;
}

// Each button is two entities on the same slot: a picture, and above it an invisible click target.
// Keeping them apart lets helper_buttons enlarge the target on a phone without stretching the
// icon. If the art can't be loaded, neither is spawned for that index.
void spawn_helper_buttons(engine::World& world) {
  for (std::uint8_t i = 0; i < 2; ++i) {
    const auto art = ui::interface_art(world, kArt[i]);
    if (!art) continue;
    engine::Node node;
    node.position_type = engine::PositionType::Absolute;
    engine::ImageNode image;
    image.image = art->image;
    image.rect = cell(0);
    world.spawn(node, image, canvas::HudPart{}, slot_of(i), canvas::PinCorner{}, CornerArt{i}, engine::GlobalZIndex{4},
                engine::Visibility::Hidden);
    const engine::Entity click = world.spawn(node, canvas::HudPart{}, slot_of(i), canvas::PinCorner{}, engine::Button{},
                                             Corner{i}, engine::GlobalZIndex{5}, engine::Visibility::Hidden);
    if (shell::switch_present("ORV_TARGETS"))
      world.insert(click, engine::Outline{engine::Val::px(1), engine::Val::px(0), engine::Color::srgba(1.0f, 0.2f, 0.8f, 1.0f)});
  }
}

// Reads the targets first, collecting presses and new rects, then applies them, and last repaints
// the pictures. The gate is evaluated once at the top, so a press and the look of the buttons in
// one frame agree on it.
void helper_buttons(engine::World& world) {
  const std::optional<std::string> notice = gate_notice(world);
  const bool open_gate = !notice;
  ButtonMemory& memory = world.local<ButtonMemory>();
  // A phone gets square targets a finger wide over the same icons.
  const std::optional<float> phone = hud::small_touch_screen(world);
  // The outer optional is empty on the first run, so the layout is logged then even on a desktop,
  // where `phone` itself is empty.
  if (!memory.layout || *memory.layout != phone) {
    memory.layout = phone;
    if (phone) {
      const PhoneTargets t = phone_targets(*phone);
      ORV_LOG(info, kLog, "helper_ui: phone buttons at corner scale {:.2f}, icons in their slots, finger targets {} and {}, the corner ends at {:.0f} px",
              *phone, rect_text(t.settings), rect_text(t.play), phone_corner_end(ui::inset_offset(ui::placement_env()).left, *phone));
    } else {
      ORV_LOG(info, kLog, "helper_ui: buttons in their slots");
    }
  }
  std::array<std::uint8_t, 2> state{};
  std::vector<std::uint8_t> pressed;
  std::vector<std::pair<engine::Entity, canvas::Virt>> moved;
  for (auto [e, corner, interaction, rect] : world.query<const Corner, const engine::Interaction, const canvas::Virt>()) {
    // The index addresses two-element arrays below, so anything above 1 has to be skipped here.
    if (corner.index > 1) continue;
    canvas::Virt want = slot_of(corner.index);
    if (phone) want = corner.index == 0 ? phone_targets(*phone).settings : phone_targets(*phone).play;
    if (!(want == rect)) moved.emplace_back(e, want);
    const bool hovered = interaction == engine::Interaction::Hovered && !phone;
    // Picks the art row: 0 idle, 1 hovered, 2 pressed. A closed gate holds it at 0 whatever the
    // pointer does, and hover is ignored on a phone.
    state[corner.index] = !open_gate ? 0 : interaction == engine::Interaction::Pressed ? 2 : hovered ? 1 : 0;
    // Only the change into Pressed counts, so holding a button down acts once. `last` must be
    // updated after this test, or no press would ever be seen as new.
    if (interaction == engine::Interaction::Pressed && memory.last[corner.index] != engine::Interaction::Pressed)
      pressed.push_back(corner.index);
    memory.last[corner.index] = interaction;
  }
  for (const auto& [e, rect] : moved) world.insert(e, rect);
  // The notice reaches only the settings toggle. The play message is written whatever the gate
  // says; here the gate affects just that button's look.
  for (std::uint8_t i : pressed) {
    if (i == 1) {
      world.write(helper::Play{});
      ORV_LOG(info, kLog, "helper: play button");
    } else {
      toggle_settings_window(world, notice);
      ORV_LOG(info, kLog, "helper: settings button");
    }
  }
  const helper::Helper& h = world.resource<helper::Helper>();
  const auto stop_art = ui::interface_art(world, h.on ? kArt[2] : kArt[1]);
  for (auto [e, art, image] : world.query<const CornerArt, engine::ImageNode>()) {
    if (art.index > 1) continue;
    engine::ImageNode next = image;
    if (art.index == 1 && stop_art) next.image = stop_art->image;
    // A paused helper shows the third row of the play art, offset 26, the same row as a press.
    // Otherwise the offset is 13 times the state, so hovering gives 13, which `cell` turns into
    // texel row 117.
    const float m = art.index == 1 && h.on && h.pause_until ? 26.0f : 13.0f * state[art.index];
    next.rect = cell(m);
    next.color = open_gate ? engine::colors::white : engine::Color::linear_rgba(0.7f, 0.7f, 0.7f, 1.0f);
    // Compared before assigning, so a frame in which nothing changed doesn't write to the
    // component.
    if (!(next == image)) image = next;
  }
}

// Works on one tip box that is spawned at the first hover and then reused. ButtonTip remembers
// which button it describes, so text and place are worked out only when the hovered button
// changes.
void helper_button_tips(engine::World& world) {
  std::optional<engine::Entity> node;
  for (auto [e, tip] : world.query<const ButtonTip>()) node = e;
  const auto window = ui::primary_window_metrics(world);
  const ui::PlacementEnv env = ui::placement_env();
  // A phone shows no hover, so no tips either.
  std::optional<std::pair<std::uint8_t, canvas::Virt>> hovered;
  // `hovered` can be set only when the window metrics exist, which is what makes the later
  // dereference of `window` valid.
  if (window && !ui::small_touch(*window, env))
    for (auto [e, corner, interaction, rect] : world.query<const Corner, const engine::Interaction, const canvas::Virt>())
      if (interaction != engine::Interaction::None) {
        hovered = std::pair{corner.index, rect};
        break;
      }
  const std::optional<std::uint8_t> button = hovered ? std::optional(hovered->first) : std::nullopt;
  // With no box and no hover both sides are empty, so nothing is spawned until a button is first
  // pointed at.
  if (button == (node ? world.get<ButtonTip>(*node)->button : std::nullopt)) return;
  if (!node) {
    node = item_info::spawn_item_tip_box(world);
    world.insert(*node, ButtonTip{});
  }
  world.get_mut<ButtonTip>(*node)->button = button;
  if (!hovered) {
    engine::Node hidden = *world.get<engine::Node>(*node);
    hidden.display = engine::Display::None;
    world.set_if_neq(*node, hidden);
    return;
  }
  std::vector<item_info::DescLine> lines;
  if (hovered->first == 1) lines.push_back({"Z: start or stop the helper", 0, 0});
  lines.push_back({"Shift+Z: settings", 0, 0});
  float width = 0.0f;
  for (const item_info::DescLine& l : lines) width = std::max(width, label_width(l.text, 10.0f));
  // Each line takes 11 units: the play tip has two lines and is 22 high, the settings tip has one
  // and is 11.
  const float height = 11.0f * static_cast<float>(lines.size());
  const canvas::Virt& r = hovered->second;
  const ui::TooltipPlace place =
      ui::place_tooltip({r.x0, r.y0, r.x1, r.y1}, ui::tooltip_layout(*window, env), r.y1 + 4.0f, width + 4.0f, height);
  item_info::show_item_tip_box(world, *node, place.x, place.y, place.scale, lines);
  ORV_LOG(info, kLog, "chat: helper tip on the {} button", hovered->first == 1 ? "start/stop" : "settings");
}

// Forgetting the button matters as much as hiding the box. If it were kept, pointing at the same
// button after returning to the world would match the remembered value and helper_button_tips
// would return without showing anything.
void hide_button_tip(engine::World& world) {
  std::vector<engine::Entity> tips;
  for (auto [e, tip] : world.query<ButtonTip>()) {
    tip.button.reset();
    tips.push_back(e);
  }
  for (const engine::Entity e : tips) {
    const engine::Node* node = world.get<engine::Node>(e);
    if (!node) continue;
    engine::Node hidden = *node;
    hidden.display = engine::Display::None;
    world.set_if_neq(e, hidden);
  }
}

// Handles the shortcut first, then brings the popup state into line with the panes, so a window
// closed in this call loses its popup and picker in the same call.
void settings_key_and_popup(engine::World& world) {
  if (const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>()) {
    const bool shift = keys->pressed(engine::KeyCode::ShiftLeft) || keys->pressed(engine::KeyCode::ShiftRight);
    const auto* typing = world.get_resource<canvas::Typing>();
    const bool typing_now = typing && (typing->chat_typing || typing->in_field || typing->npc_window);
    const auto* menu = world.get_resource<menu::MenuOptions>();
    // The shortcut is ignored while the player is typing, has an NPC window open or has the menu
    // up, so a capital Z in chat doesn't open the settings.
    if (shift && keys->just_pressed(engine::KeyCode::KeyZ) && !typing_now && !(menu && menu->menu_open)) {
      std::optional<std::string> notice;
      if (!world.resource<helper::Helper>().on) {
        const auto* stats = world.get_resource<canvas::Stats>();
        notice = helper::helper_level_notice(stats ? stats->level : 0, false);
      }
      toggle_settings_window(world, notice);
    }
  }
  const ui::Panes& view = world.resource<ui::Panes>();
  const Ui& ui_view = world.resource<Ui>();
  const bool window = view.is_open(kPane), popup = view.is_open(kPopupPane);
  if (!window && (popup || ui_view.picker)) {
    world.resource_mut<ui::Panes>().close(kPopupPane);
    Ui& ui = world.resource_mut<Ui>();
    ui.popup.reset();
    ui.picker.reset();
  }
  // Asks the panes again instead of using `popup`, because the block above may just have closed
  // the pane.
  if (ui_view.popup && !world.resource<ui::Panes>().is_open(kPopupPane)) world.resource_mut<Ui>().popup.reset();
  if (window && popup) {
    const canvas::Virt w = *view.rect_of(kPane);
    const canvas::Virt p = *view.rect_of(kPopupPane);
    // In the wide layout the popup covers the window's own span. Otherwise it sits 190 units wide
    // against the window's left edge: a window at x 450 puts it at 260 to 450.
    const bool wide = ui_view.wide.has_value();
    const float left = wide ? w.x0 : w.x0 - 190.0f, width = wide ? w.width() : 190.0f;
    // Reopened only when its place differs, so a popup already in position is left alone.
    if (p.x0 != left || p.width() != width || p.y0 != 0.0f || p.height() != 429.0f)
      world.resource_mut<ui::Panes>().open(kPopupPane, left, 0.0f, width, 429.0f);
  }
}

// Visits only boxes whose child list has just changed, which catches text nodes that were newly
// put in.
void dark_text(engine::World& world) {
  std::vector<engine::Entity> boxes;
  for (auto [e, dark] : world.query<const Dark>(engine::Changed<engine::Children>{})) boxes.push_back(e);
  for (engine::Entity box : boxes) {
    const auto* children = world.get<engine::Children>(box);
    if (!children) continue;
    for (engine::Entity child : children->entities)
      if (world.has<engine::TextColor>(child)) world.set_if_neq(child, engine::TextColor{engine::colors::black});
  }
}

void reset_window_state(engine::World& world) { world.insert_resource(Ui{}); }

void HelperUiPlugin::build(engine::App& app) {
  app.init_resource<Ui>();
  // The helper's records the window edits and shows (the helper's plugin registers them first).
  app.init_resource<helper::Setup>();
  app.init_resource<helper::Helper>();
  app.init_resource<ui::Panes>();
  app.add_message<helper::Play>();
  app.add_systems(engine::Startup, spawn_helper_buttons);
  app.add_systems(engine::OnEnter(screen::Screen::Playing), open_helper_on_enter);
  const auto in_world = engine::in_state(screen::Screen::World);
  app.add_systems(engine::Update, apply_settings_env).run_if(in_world);
  // Chained because later steps use what earlier ones settle: panes and popup come first, clicks
  // are handled before the window is drawn, and dark_text runs last so it can colour the text
  // nodes drawing may have replaced.
  app.add_systems(engine::Update, {settings_key_and_popup, fit_wide_panel, helper_buttons, settings_clicks, percent_slider_press,
                                   helper_field_enter, sync_number_fields, auto_save_settings, draw_settings_window, dark_text})
      .chain()
      .run_if(in_world);
  app.add_systems(engine::Update, helper_button_tips).after(helper_buttons).run_if(in_world);
  // The tip system runs only in the world, so a tip still showing at the exit has to be hidden
  // here.
  app.add_systems(engine::OnExit(screen::Screen::World), {reset_window_state, hide_button_tip});
}

}  // namespace orv::helper_ui
