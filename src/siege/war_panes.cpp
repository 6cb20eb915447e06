// The lever and catapult windows, the presses on every siege pane button, the windows' link to
// the NPC talk, and the castle gates in the world following War.
#include "actors/actor.hpp"
#include "actors/motion/frame_rules.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "item_info/game_text.hpp"
#include "net/server.hpp"
#include "npc/talk.hpp"
#include "npc/window_art.hpp"
#include "siege/log_target.hpp"
#include "siege/war_systems.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace orv::siege_war {
namespace {

using item_info::game_text;
using siege::kLog;

// Label colour of the fire button while no target is chosen.
constexpr engine::Color kOff = ui::rgb255(130, 130, 130);
constexpr std::uint16_t kGateClass = 277;

// One target button: x is counted from the window's left edge, y from the top, and text is the
// number of its label.
struct TargetSpot {
  float x = 0.0f, y = 0.0f;
  std::uint32_t text = 0;
};

void window_back(ui::Painter& p, float x, std::uint32_t title) {
  npc::message_back(p, {x, 0.0f, 190.0f, 429.0f}, "");
  p.text(game_text(title), {x, 12.0f, 190.0f}, ui::rgb255(255, 200, 0), ui::Justify::Centre, 6);
}

// Returns the button entity without any action. The caller attaches a Ctl to make it answer
// presses.
engine::Entity wide_button(ui::Painter& p, float x, float y, std::uint32_t label, engine::Color colour) {
  const engine::Entity node = npc::picture_button(p, "newui_btn_empty.OZT", {x, y, 108.0f, 29.0f}, ui::Source{0, 0, 108, 29}, 7);
  p.plain_text(game_text(label), {x, y + 8.0f, 108.0f}, colour, ui::Justify::Centre, 8);
  return node;
}

// A missing Panes resource counts as closed.
bool pane_open(const engine::World& world, std::string_view pane) {
  const auto* panes = world.get_resource<ui::Panes>();
  return panes && panes->is_open(pane);
}

}  // namespace

// Redraws only when the panes or War changed. War says which lever was granted and how its gate
// stands, so a gate packet arriving while the window is open updates the picture and the button.
void draw_lever_window(engine::World& world) {
  if (!world.resource_changed<ui::Panes>() && !world.resource_changed<War>()) return;
  ui::Painter p = ui::Painter::begin(world, npc::bold_font(world), kLeverPane);
  const auto* panes = world.get_resource<ui::Panes>();
  const War& war = world.resource<War>();
  const auto rect = panes ? panes->rect_of(kLeverPane) : std::nullopt;
  // Both are needed: the pane's place on screen and a granted lever. watch_siege_talk resets the
  // lever when the window closes.
  if (!rect || !war.lever) return;
  const float x = rect->x0;
  const auto it = war.gates.find(*war.lever);
  // A gate War has no word of is drawn as closed, in line with siege_buttons, which then asks to
  // open it.
  const bool open = it != war.gates.end() && it->second == 1;
  window_back(p, x, 1475);
  p.text(game_text(1476), {x, 50.0f, 190.0f}, engine::colors::white, ui::Justify::Centre, 7);
  p.text(game_text(1477), {x, 64.0f, 190.0f}, engine::colors::white, ui::Justify::Centre, 7);
  p.fill({x + 10.0f, 77.0f, 170.0f, 13.0f}, ui::rgb255(0, 0, 0, 153), 6);
  p.plain_text(game_text(1478), {x - 10.0f, 78.0f, 210.0f}, ui::rgb255(255, 210, 210), ui::Justify::Centre, 7);
  p.fill({x + 14.0f, 120.0f, 162.0f, 159.0f}, ui::rgb255(0, 0, 0, 128), 6);
  p.image_stretched(open ? "doorOP.OZJ" : "doorCL.OZJ", {x + 17.5f, 120.0f, 155.0f, 159.0f}, 7);
  const engine::Entity b = wide_button(p, x + 41.0f, 320.0f, open ? 1002 : 1479, engine::colors::white);
  // The Ctl is what siege_buttons looks for; its value is not used for the lever.
  p.commands.entity(b).insert(ui::Frames{108.0f, 29.0f}, Ctl{Ctl::Kind::Lever, 0});
}

// Draws three target buttons and a fire button. Picking a target changes War, which brings about
// the next redraw with that button marked and the fire button live.
void draw_catapult_window(engine::World& world) {
  if (!world.resource_changed<ui::Panes>() && !world.resource_changed<War>()) return;
  ui::Painter p = ui::Painter::begin(world, npc::bold_font(world), kCatapultPane);
  const auto* panes = world.get_resource<ui::Panes>();
  const War& war = world.resource<War>();
  const auto rect = panes ? panes->rect_of(kCatapultPane) : std::nullopt;
  if (!rect || !war.catapult) return;
  const float x = rect->x0;
  const Catapult c = *war.catapult;
  window_back(p, x, c.kind == 1 ? 1400 : 1401);
  for (int i = 0; i < 3; ++i)
    p.text(game_text(1409 + i), {x, 50.0f + 14.0f * i, 190.0f}, engine::colors::white, ui::Justify::Centre, 7);
  p.fill({x + 14.0f, 120.0f, 162.0f, 100.0f}, ui::rgb255(0, 0, 0, 128), 6);
  const bool gate = c.kind == 1;
  const float w = gate ? 46.0f : 77.0f, h = gate ? 36.0f : 47.0f;
  // Kind 1 has its three targets in one row; other kinds have two above and one below, with larger
  // buttons.
  const std::array<TargetSpot, 3> spots =
      gate ? std::array<TargetSpot, 3>{{{22, 135, 1402}, {74, 135, 1403}, {126, 135, 1404}}}
           : std::array<TargetSpot, 3>{{{18, 125, 1406}, {97, 125, 1407}, {56, 179, 1408}}};
  // Targets count from 1, as 0 in the catapult means none; hence the n - 1 for the array.
  for (std::uint8_t n = 1; n <= 3; ++n) {
    const TargetSpot& s = spots[n - 1];
    // The chosen target uses the third row of the button picture. With h at 36 the source runs
    // from 72 to 108, otherwise from 0 to 36.
    const float row = c.target == n ? 2.0f * h : 0.0f;
    const engine::Entity node = npc::picture_button(p, gate ? "newui_Btn_gate.OZT" : "newui_Btn_round.OZT",
                                                    {x + s.x, s.y, w, h}, ui::Source{0.0f, row, w, row + h}, 7);
    p.commands.entity(node).insert(Ctl{Ctl::Kind::Target, n});
    p.plain_text(game_text(s.text), {x + s.x - 10.0f, s.y + h / 2.0f - 5.0f, w + 20.0f}, engine::colors::white,
                 ui::Justify::Centre, 8);
  }
  const engine::Entity fire = wide_button(p, x + 41.0f, 250.0f, 1499, c.target != 0 ? engine::colors::white : kOff);
  // Without a target the button gets no Ctl and loses its Interaction, so siege_buttons, whose
  // query asks for both, cannot match it.
  if (c.target != 0) p.commands.entity(fire).insert(ui::Frames{108.0f, 29.0f}, Ctl{Ctl::Kind::Fire, 0});
  else p.commands.push([fire](engine::World& w) { w.remove<engine::Interaction>(fire); });
}

// Turns presses into packets or changes in War. The query sees only interactions that changed, so
// holding a button down counts once. Presses are collected first, because handling them writes to
// the world.
void siege_buttons(engine::World& world) {
  std::vector<Ctl> pressed;
  for (auto [e, c, state] : world.query<const Ctl, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) pressed.push_back(c);
  const net::Server* server = world.get_resource<net::Server>();
  for (const Ctl& c : pressed) {
    // Taken mutably for each press, which lets the draw functions see War as changed and redraw.
    War& war = world.resource_mut<War>();
    switch (c.kind) {
      case Ctl::Kind::Lever: {
        // The lever may have been reset since the button was drawn; the press is then dropped.
        if (!war.lever) break;
        const auto it = war.gates.find(*war.lever);
        // Asks for the opposite of the known state: 1 recorded gives request 0, 0 gives 1, and an
        // unknown gate gives 1. The min keeps a larger recorded value from wrapping below zero.
        const std::uint8_t request = it == war.gates.end() ? 1 : static_cast<std::uint8_t>(1 - std::min<std::uint8_t>(it->second, 1));
        const std::uint16_t lever = *war.lever;
        // The lever index goes out high byte first: 0x0115 becomes 0x01, 0x15.
        const std::array<std::uint8_t, 7> packet{0xC1, 0x07, 0xB2, 0x12, request, static_cast<std::uint8_t>(lever >> 8),
                                                 static_cast<std::uint8_t>(lever)};
        send_war_packet(server, request == 1 ? "open the gate" : "close the gate", packet);
        // War's gate state is left alone here; it changes when the server's packet is applied. The
        // closed pane is then noticed by watch_siege_talk, which resets the lever and ends the
        // talk.
        world.resource_mut<ui::Panes>().close(kLeverPane);
        break;
      }
      case Ctl::Kind::Target:
        if (war.catapult) war.catapult->target = c.value;
        break;
      case Ctl::Kind::Fire: {
        // Checked again at the press, since both the catapult and its target can have been reset
        // after the button was drawn.
        if (!war.catapult || war.catapult->target == 0) break;
        // A copy, so the packet is built from fixed values; the index is split high byte first, as
        // for the lever.
        const Catapult k = *war.catapult;
        const std::array<std::uint8_t, 7> packet{0xC1, 0x07, 0xB7, 0x01, static_cast<std::uint8_t>(k.index >> 8),
                                                 static_cast<std::uint8_t>(k.index), k.target};
        send_war_packet(server, "fire the catapult", packet);
        world.resource_mut<ui::Panes>().close(kCatapultPane);
        break;
      }
      case Ctl::Kind::Zoom: war.zoom = war.zoom == 0 ? 1 : 0; break;
      // Steps down by 10 and goes back to the top once below 51. From 100 the values run 90, 80,
      // 70, 60, 50 and then 100 again.
      case Ctl::Kind::Clearness: war.clearness = war.clearness < 51 ? 100 : static_cast<std::uint8_t>(war.clearness - 10); break;
      case Ctl::Kind::Group:
        // Pressing the active group again leaves order mode; pressing another group stays in it
        // and switches over. The test reads the old order_group, so it must come before the
        // assignment below.
        war.order_mode = war.order_mode == 0 || war.order_group != c.value ? 1 : 0;
        war.order_group = c.value;
        // Choosing a group drops an order that was still waiting for its click.
        war.awaiting_click = 0;
        break;
      case Ctl::Kind::Order:
        war.awaiting_click = 1;
        war.order_kind = c.value;
        break;
      // A press on the map is not acted on here.
      case Ctl::Kind::Map: break;
    }
  }
}

// Ties the two windows to the NPC talk in both directions: when the talk ends the windows close,
// and when the window closes the talk is ended. In either case the lever and catapult in War are
// reset.
void watch_siege_talk(engine::World& world) {
  // Whether a window was open when the last call finished; it lets this system tell a change from
  // a steady state.
  bool& was_open = world.local<bool>();
  const bool open_now = pane_open(world, kLeverPane) || pane_open(world, kCatapultPane);
  const auto* open = world.get_resource<windows::Open>();
  const bool talking = open && open->talk;
  if (open_now) {
    // Asks for was_open as well, so a window first seen in this call is not closed at once; it is
    // judged against the talk from the next call on.
    if (was_open && !talking) {
      ORV_LOG(info, kLog, "siege_war: the talk ended, the window closes");
      auto& panes = world.resource_mut<ui::Panes>();
      panes.close(kLeverPane);
      panes.close(kCatapultPane);
      War& war = world.resource_mut<War>();
      war.lever.reset();
      war.catapult.reset();
    }
  } else if (was_open) {
    War& war = world.resource_mut<War>();
    war.lever.reset();
    war.catapult.reset();
    // The talk is ended only if it is still going on; otherwise resetting War is enough.
    if (talking) {
      ORV_LOG(info, kLog, "siege_war: window closed, the talk ends");
      npc::end_npc_talk(world.resource_mut<windows::Open>(), world.get_resource<net::Server>());
    }
  }
  // Asked anew, because the panes may have been closed above. Storing open_now would make the next
  // call see a second closing and end a talk begun in between.
  was_open = pane_open(world, kLeverPane) || pane_open(world, kCatapultPane);
}

// Compares each gate's wanted state with the one last applied and moves only the gates that
// differ. A gate seen for the first time has no entry and so counts as a change, whichever way it
// stands.
void animate_gates(engine::World& world) {
  // Keyed by actor index and kept between calls. Without it each call would restart the door's
  // movement and its sound.
  auto& applied = world.local<std::unordered_map<std::uint16_t, std::uint8_t>>();
  const War& war = world.resource<War>();
  const auto* buffs = world.get_resource<effects::Buffs>();
  struct Change {
    engine::Entity entity;
    std::uint16_t index;
    std::uint8_t state;
    glm::vec3 at;
  };
  std::vector<Change> changes;
  for (auto [e, actor, t] : world.query<const actors::Actor, const engine::Transform>()) {
    if (!actor.is_monster() || actor.class_number != kGateClass || actor.dying) continue;
    std::uint8_t state = 0;
    // A state reported by packet wins. Only for a gate War does not know is buff 13 taken as the
    // sign that it is open; with neither, the gate is closed.
    if (const auto it = war.gates.find(actor.index); it != war.gates.end()) {
      state = it->second;
    } else if (buffs) {
      state = buffs->has(actor.index, 13) ? 1 : 0;
    }
    const auto seen = applied.find(actor.index);
    // Recorded while scanning, though the change itself is carried out after the query, when
    // components can be written.
    if (seen != applied.end() && seen->second == state) continue;
    applied[actor.index] = state;
    changes.push_back({e, actor.index, state, t.translation});
  }
  for (const Change& c : changes) {
    ORV_LOG(info, kLog, "siege_war: gate {} {}", c.index, c.state == 1 ? "opens" : "closes");
    // The actor holds the open action, so its standing rule does not swing the gate shut again
    // once the opening has played; closing lets it stand.
    auto* actor = world.get_mut<actors::Actor>(c.entity);
    // Actor and model are each checked for null, so a gate without a model still gets its action
    // and its sound.
    auto* model = world.get_mut<assets::Animated>(c.entity);
    if (c.state == 1) {
      if (actor) {
        actor->acting = 1;
        actor->gesture = 1;
      }
      if (model) actors::restart_action(*model, 1, model->speed, false);
    } else {
      if (actor) actor->acting = 0;
      // Closing goes back to the actor's own idle action, or to action 0 if the actor is gone.
      const std::uint64_t standing = actor ? actor->idle.action : 0;
      // A model already in its standing action is left running, so a gate first seen closed does
      // not jump back to the start of it.
      if (model && model->action != standing) actors::restart_action(*model, standing, model->speed, true);
    }
    // Sent for opening and closing alike, at the position copied during the scan.
    world.write(audio::SfxAt{"Sound/BattleCastle/oCDoorMove.wav", c.at});
  }
}

}  // namespace orv::siege_war
