/*
 * Runs the look-up mode of the wiki: while it is armed, a left click opens the page of whatever
 * lies under the pointer. The whole mode is one flag in web::Lookup, which the toggle, Escape, a
 * right click, a finished look-up and leaving the world all change through set_armed. Clicks are
 * resolved by pick_under_pointer, which asks the interface first and the world last. The click and
 * Escape systems run before the interface's focus step so they can consume the input, and the
 * toggle runs after it so it can see pressed buttons. The toggle also brings the eye cursor in
 * line with the flag.
 */
#include "wiki/look_up.hpp"

#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "combat_core/hovered.hpp"
#include "drops/drop_systems.hpp"
#include "player_core/hero_control.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "menu/menu_options.hpp"
#include "web/item_page.hpp"
#include "windows_core/records.hpp"
#include "wiki/hide_hero.hpp"
#include "wiki/log_target.hpp"
#include "wiki/look_up_hint.hpp"
#include "wiki/pane_guides.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "windows_core/open.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window.hpp"
#include "i18n/text_table.hpp"
#include "player/records.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "ui/ui_plugin.hpp"
#include "web/lookup.hpp"
#include "web/under.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orv::wiki {
namespace {

constexpr std::string_view kEye = "CursorEye.ozt";
const engine::Color kGold = engine::Color::linear_rgba(1.0f, 210.0f / 255.0f, 100.0f / 255.0f, 1.0f);

// A missing resource reads as off, so callers need no check of their own.
bool armed(const engine::World& world) {
  const auto* lookup = world.get_resource<web::Lookup>();
  return lookup && lookup->on;
}

void set_armed(engine::World& world, bool on) {
  web::Lookup& lookup = world.init_resource<web::Lookup>();
  if (lookup.on != on) lookup.on = on;
}

// While any of these is set, letters and Escape belong to the text being entered, so the look-up's
// keys do nothing.
bool typing(const engine::World& world) {
  const auto* t = world.get_resource<canvas::Typing>();
  return t && (t->chat_typing || t->in_field || t->ui_input);
}

std::optional<glm::vec2> pointer(engine::World& world) {
  for (auto [e, window] : world.query<const engine::Window>(engine::With<engine::PrimaryWindow>{}))
    return window.cursor_position;
  return std::nullopt;
}

chat::ChatLog& chat_log(engine::World& world) { return world.init_resource<chat::ChatLog>(); }

// The last click that found nothing, in window coordinates. An empty `at` means that no first
// click is waiting for its second.
struct BareClick {
  std::optional<glm::vec2> at;
  float time = 0.0f;
};

bool game_menu_open(const engine::World& world) {
  const auto* menu = world.get_resource<menu::MenuOptions>();
  return menu && menu->menu_open;
}

// Whether a button with the marker turned pressed since this system last ran.
template <class Marker>
bool button_pressed(engine::World& world) {
  // The change filter makes a held button count once: it stays Pressed, but its component no
  // longer changes.
  for (auto [e, interaction] : world.query<const engine::Interaction>(engine::With<Marker>{}, engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) return true;
  return false;
}

// A hot spot's page is offered when its item kind is shown on the wiki; every other target has one.
bool spot_has_page(const WikiTarget& target) {
  // The three item targets differ in level and detail, but the test needs only group and index.
  if (const auto* p = std::get_if<ItemPage>(&target)) return web::item_kind_has_page(p->group, p->index);
  if (const auto* p = std::get_if<ItemLevelPage>(&target)) return web::item_kind_has_page(p->group, p->index);
  if (const auto* p = std::get_if<ItemOfPage>(&target)) return web::item_kind_has_page(p->item.group, p->item.index);
  return true;
}

}  // namespace

// Tries the sources in a fixed order and returns the first match: hot spots, item pictures, panes
// and docked windows, then the world. A window therefore hides what lies behind it, provided one
// of the first three sources knows it. The interface picks set named_elsewhere themselves; a world
// pick is returned as world_pick_of made it.
std::optional<WikiPick> pick_under_pointer(engine::World& world, ui::CanvasPoint at) {
  if (const auto* under = world.get_resource<web::Under>())
    if (const web::Spot* spot = under->last()) {
      WikiPick pick;
      pick.label = spot->label;
      pick.target = spot->target;
      pick.rect = spot->rect;
      pick.has_page = spot_has_page(spot->target);
      pick.named_elsewhere = true;
      return pick;
    }
  // An item picture another window drew this frame; the gold shop's pictures name its guide for
  // an item whose page is not there.
  if (const auto* pictures = world.get_resource<windows::Pictures>())
    for (const windows::Picture& picture : pictures->entries) {
      // Edges count as inside. Where pictures overlap, the first in the list wins.
      if (!(picture.x0 <= at.x && at.x <= picture.x1 && picture.y0 <= at.y && at.y <= picture.y1)) continue;
      WikiPick pick = item_pick(picture.item);
      if (picture.pane == "cashshop" || picture.pane == "cashshop_box") {
        // Replaces the target item_pick chose and marks the page as present, so a shop picture
        // does not end in the "no page" notice.
        pick.target = item_wiki_target(picture.item, true);
        pick.has_page = true;
      }
      pick.rect = {picture.x0, picture.y0, picture.x1, picture.y1};
      pick.named_elsewhere = true;
      return pick;
    }
  // The guide page of the pane or docked window there.
  const auto* panes = world.get_resource<ui::Panes>();
  const auto* open = world.get_resource<windows::Open>();
  if (panes || open) {
    // Empty defaults let the search run when only one of the two resources exists.
    const ui::Panes no_panes;
    const windows::Open closed;
    if (std::optional<PaneSpot> pane = pane_spot_at(panes ? *panes : no_panes, open ? *open : closed, at.x, at.y)) {
      WikiPick pick;
      pick.label = std::move(pane->label);
      pick.target = std::move(pane->target);
      pick.rect = {pane->rect.x0, pane->rect.y0, pane->rect.x1, pane->rect.y1};
      pick.has_page = true;
      pick.named_elsewhere = true;
      return pick;
    }
  }
  // Reached only when no interface source matched. Without a ray or a hit there is no pick at all,
  // which look_up_click treats as bare ground.
  const std::optional<GameRay> ray = pointer_ray(world);
  const std::optional<WorldHit> hit = ray ? world_under_ray(world, *ray) : std::nullopt;
  if (!hit) return std::nullopt;
  return world_pick_of(world, *hit);
}

void toggle_look_up(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (button_pressed<web::WikiButton>(world)) {
    // Opening the wiki's home page ends an armed look-up, so the next click is an ordinary one.
    set_armed(world, false);
    open_wiki_target(HomePage{}, "", chat_log(world));
  }
  // The typing and menu conditions hold for the N key only; the on-screen button toggles
  // regardless of them.
  const bool key = keys && keys->just_pressed(engine::KeyCode::KeyN) && !typing(world) && !game_menu_open(world);
  if (key || button_pressed<web::LookUpButton>(world)) {
    const bool now = !armed(world);
    set_armed(world, now);
    ORV_LOG(info, kLog, "wiki: look-up {}", now ? "armed" : "off");
    if (now)
      chat::post_notice(chat_log(world),
                        shell::switch_present("ORV_PHONE")
                            ? "Tap an item, monster, NPC or player to open its wiki page. Double-tap bare ground to cancel."
                            : "Click an item, monster, NPC or player to open its wiki page. Double-click bare ground to cancel.",
                        kGold);
  }
  // Read after the toggle, so a right click in the same frame as the arming cancels it again.
  if (armed(world) && mouse && mouse->just_pressed(engine::MouseButton::Right)) {
    set_armed(world, false);
    ORV_LOG(info, kLog, "wiki: look-up cancelled");
  }
  // The cursor is derived from the flag on each run instead of being set wherever the flag
  // changes. A look-up ended by a click or by Escape earlier in the frame thus loses its eye here.
  // Only the eye is ever removed; another file's override stays while the mode is off.
  const auto* cursor = world.get_resource<ui::CursorOverride>();
  const bool eye = cursor && cursor->file == std::optional<std::string_view>(kEye);
  if (armed(world) && !eye) world.init_resource<ui::CursorOverride>().file = kEye;
  if (!armed(world) && eye) world.resource_mut<ui::CursorOverride>().file.reset();
}

void cancel_look_up_on_escape(engine::World& world) {
  auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  // When the mode is off the key press is left alone, so Escape keeps its usual meaning for other
  // systems.
  if (!keys || !keys->just_pressed(engine::KeyCode::Escape) || typing(world) || !armed(world)) return;
  set_armed(world, false);
  // Consumes the press, so that systems reading it later in the frame do not also act on the
  // Escape that ended the mode.
  world.resource_mut<engine::ButtonInput<engine::KeyCode>>().clear_just_pressed(engine::KeyCode::Escape);
  ORV_LOG(info, kLog, "wiki: look-up cancelled");
}

void look_up_click(engine::World& world) {
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (!armed(world) || !mouse || !mouse->just_pressed(engine::MouseButton::Left)) return;
  // Two positions of the same pointer are needed: the canvas one finds the pick, the window one
  // measures the distance between bare clicks. If either is missing, the click is left unconsumed.
  const auto at = pointer(world);
  const std::optional<ui::CanvasPoint> canvas = ui::pointer_canvas_pos(world);
  if (!at || !canvas) return;
  const std::optional<WikiPick> pick = pick_under_pointer(world, *canvas);
  const auto* over = world.get_resource<windows::PointerOverUi>();
  // Over the interface only an interface pick is acted on. With no pick, or with one from the
  // world behind the window, the click is not consumed and the mode stays armed.
  if (over && over->value && !(pick && !pick->in_world)) return;  // the click goes on to the window

  // From here on the look-up owns the click, whatever it finds. Clearing the button and marking
  // the hero's press as taken keep the same click from also being used as an ordinary one.
  world.resource_mut<engine::ButtonInput<engine::MouseButton>>().clear_just_pressed(engine::MouseButton::Left);
  if (auto* press = world.get_resource_mut<player::Press>()) press->taken = true;
  if (pick && pick->in_world && !pick->label.empty())
    ORV_LOG(info, kLog, "wiki: look up picked {} at {},{}", pick->label, pick->tile.x, pick->tile.y);

  // A player is answered with a message asking for the player card, not with a page. This comes
  // before the page test, so has_page plays no part for players.
  if (pick && pick->target && std::holds_alternative<PlayerPage>(*pick->target)) {
    set_armed(world, false);
    world.write(OpenPlayerCard{std::get<PlayerPage>(*pick->target).index});
    return;
  }
  // The mode is disarmed before the page opens, so one arming serves one look-up.
  if (pick && pick->target && pick->has_page) {
    set_armed(world, false);
    open_wiki_target(*pick->target, pick->label, chat_log(world));
    return;
  }
  // A thing with a name but no page also ends the mode; only clicks on nothing leave it armed.
  if (pick && !pick->label.empty()) {
    set_armed(world, false);
    ORV_LOG(info, kLog, "wiki: {} has no page", pick->label);
    chat::post_notice(chat_log(world), i18n::fill_placeholders(i18n::tr("wiki.name_has_no_wiki_page"), {{"name", pick->label}}),
                      kGold);
    return;
  }
  // Bare ground: a second click close by and soon after ends the mode.
  BareClick& last = world.local<BareClick>();
  // Without a Time resource every click is at 0, and distance alone decides whether two make a
  // pair.
  const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
  const std::optional<glm::vec2> before = last.at;
  // Cleared before the test so that a finished pair leaves nothing behind, and a later click
  // starts a new pair.
  last.at.reset();
  // Clicks at 10.0 and 10.3 seconds, 30 units apart, cancel the mode. At 10.0 and 10.6 they do
  // not, and the second becomes the new first click.
  if (before && now - last.time <= 0.45f && std::hypot(before->x - at->x, before->y - at->y) <= 40.0f) {
    set_armed(world, false);
    ORV_LOG(info, kLog, "wiki: look-up cancelled (double tap on empty ground)");
    return;
  }
  last = {*at, now};
  ORV_LOG(info, kLog, "wiki: nothing to look up there");
  chat::post_notice(chat_log(world), std::string(i18n::tr("wiki.nothing_to_look_up_there")), kGold);
}

// Clean-up on leaving the world. The toggle runs only in the world, so the eye cursor would stay
// on the next screen if it were not taken off here.
void end_look_up(engine::World& world) {
  set_armed(world, false);
  if (auto* cursor = world.get_resource<ui::CursorOverride>(); cursor && cursor->file == std::optional<std::string_view>(kEye))
    world.resource_mut<ui::CursorOverride>().file.reset();
  despawn_look_up_hint(world);
}

void WikiPlugin::build(engine::App& app) {
  // Creates the flag and the hot-spot list up front, with the look-up off and no spot under the
  // pointer.
  app.init_resource<web::Lookup>();
  app.init_resource<web::Under>();
  app.add_message<OpenPlayerCard>();
  app.add_message<web::OpenWikiTarget>();
  // After the frame's clicks, so a page asked for opens in the frame of its button.
  app.add_systems(engine::PostUpdate, open_asked_wiki_targets);
  const auto in_world = screen::in_screen(screen::Screen::World);
  // Chained so that Escape goes first: pressed in the same frame as a click, it disarms the mode
  // and the click is not looked up. Running before the focus step means a consumed click is
  // already cleared when the interface reads its input.
  app.add_systems(engine::PreUpdate, {cancel_look_up_on_escape, look_up_click})
      .chain()
      .after(engine::InputSystems{})
      .before(engine::UiSystems::Focus)
      .run_if(in_world);
  // Right after the interface's focus step, while the buttons it just pressed still stand: their
  // owners' painters may build them anew later in the frame.
  app.add_systems(engine::PreUpdate, toggle_look_up).after(engine::UiSystems::Focus).run_if(in_world);
  app.add_systems(engine::Update, show_look_up_hint).run_if(in_world);
  // Placed after the ground-item hover, so it sees that system's result for this frame, and before
  // the hero's input, which can then see what it feeds.
  app.add_systems(engine::Update, feed_look_up_hover).after(drops::hover_ground_item).before(player::HeroInput{}).run_if(in_world);
  // Has no screen condition, unlike the systems above, so the switch works on every screen.
  app.add_systems(engine::Update, hide_hero_and_hud).run_if(hide_hero_wanted);
  // Pairs with end_look_up below: the hint is spawned on entering the world and despawned on
  // leaving it.
  app.add_systems(engine::OnEnter(screen::Screen::World), spawn_look_up_hint);
  app.add_systems(engine::OnExit(screen::Screen::World), end_look_up);
}

}  // namespace orv::wiki
