// The gateway dialog's buttons and refresh, the client's entry checks, and the enter request that
// waits for the machine's turn.
#include "actors/actor.hpp"
#include "actors/motion/frame_rules.hpp"
#include "assets/models/animated.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "items/item.hpp"
#include "net/server.hpp"
#include "npc/talk.hpp"
#include "player_core/hero_control.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "vhoskar/log_target.hpp"
#include "vhoskar/vhoskar.hpp"
#include "windows_core/open.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace orv::vhoskar {
namespace {

constexpr std::string_view kGatewayName = "Gateway Machine";
constexpr float kRefreshSecs = 2.0f;
// Both frames belong to the machine's action 1, its turn. The request goes out from this one on; a
// dead hero holds it back until kDeadGiveUpFrame, where the entry is dropped.
constexpr float kRequestFrame = 42.0f;
constexpr float kDeadGiveUpFrame = 50.0f;

const char* btn_name(Btn b) {
  switch (b) {
    case Btn::Refresh: return "Refresh";
    case Btn::Enter: return "Enter";
    case Btn::Close: return "Close";
  }
  return "?";
}

void send(const engine::World& world, net::Packet packet) {
  if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, std::move(packet));
}

// An open talk is ended through the NPC code, which also gets the window state; with none open,
// only the server is told, if there is one.
void end_talk(engine::World& world) {
  const auto* server = world.get_resource<net::Server>();
  auto* open = world.get_resource_mut<windows::Open>();
  if (open != nullptr && open->talk) {
    npc::end_npc_talk(*open, server);
  } else if (server != nullptr) {
    net::send_talk_end(*server);
  }
}

bool transformation_ring(const items::Item& item) {
  constexpr std::array<std::uint16_t, 8> kRings = {10, 39, 40, 41, 42, 68, 76, 122};
  return item.group == 13 && std::find(kRings.begin(), kRings.end(), item.index) != kRings.end();
}

struct Machine {
  engine::Entity entity;
  std::size_t action;
  float frame;
};

// Takes the first monster of the machine's class and copies its action and frame, so the result
// doesn't point into the model.
std::optional<Machine> find_machine(engine::World& world) {
  for (auto [e, actor, model] : world.query<const actors::Actor, const assets::Animated>())
    if (actor.is_monster() && actor.class_number == kMachineClass) return Machine{e, model.action, model.frame};
  return std::nullopt;
}

// Restarts action 1, the one run_enter_request looks for, on each machine of the class, at the
// model's present speed.
void start_turn(engine::World& world) {
  for (auto [e, actor, model] : world.query<const actors::Actor, assets::Animated>())
    if (actor.is_monster() && actor.class_number == kMachineClass) actors::restart_action(model, 1, model.speed, false);
}

void press_enter(engine::World& world, Vhoskar& v) {
  if (!v.info || !v.info->enter) return;
  const std::uint8_t state = v.info->state;
  // Emptied before the pane closes, so run_gateway_dialog doesn't take the shut pane for the
  // player's own closing and end the talk. The state was copied above because it is gone after
  // this.
  v.info.reset();
  world.resource_mut<ui::Panes>().close(kDialogPane);
  if (auto* open = world.get_resource_mut<windows::Open>()) open->talk.reset();
  std::optional<std::uint32_t> refused;
  // State 4 skips the client's checks. In the other states a missing inventory is refused with the
  // same text as having nothing worn.
  if (state != 4) {
    const auto* bag = world.get_resource<inventory::Inventory>();
    refused = bag != nullptr ? entry_refusal(*bag) : std::optional<std::uint32_t>(2176);
  }
  if (refused) {
    ORV_LOG(info, kLog, "vhoskar: Enter refused before asking: game text {}", *refused);
    world.resource_mut<ui::Asks>().tell(item_info::game_text(*refused));
    if (const auto* server = world.get_resource<net::Server>()) net::send_talk_end(*server);
    return;
  }
  // `enter` has three values: empty for no entry under way, false for a turn whose request still
  // has to go out, true once it is sent.
  v.enter = false;
  start_turn(world);
  ORV_LOG(info, kLog, "vhoskar: the machine turns");
}

}  // namespace

// The first failing check picks the text, so the order decides what the player reads. Wings with
// durability left but no key ring give 2172; worn-out wings without a usable mount give 2176, even
// if the key ring is missing too. Empty means the client sees no reason to refuse.
std::optional<std::uint32_t> entry_refusal(const inventory::Inventory& bag) {
  auto worn = [&](std::uint8_t slot) -> const items::Item* {
    const auto it = bag.items.find(slot);
    return it != bag.items.end() ? &it->second : nullptr;
  };
  bool any = false;
  for (std::uint8_t slot = 0; slot < 12; ++slot) any = any || worn(slot) != nullptr;
  if (!any) return 2176;
  const items::Item* pet = worn(8);
  if (pet != nullptr && pet->group == 13 && pet->index == 2) return 569;
  for (std::uint8_t slot : {std::uint8_t{10}, std::uint8_t{11}})
    if (const items::Item* ring = worn(slot); ring != nullptr && transformation_ring(*ring)) return 2175;
  const items::Item* wings = worn(7);
  // Durability 0 counts as not having the item, for wings and mounts alike; one of the two is
  // enough.
  const bool can_fly = wings != nullptr && wings->durability != 0;
  const bool can_ride = pet != nullptr && pet->group == 13 && (pet->index == 3 || pet->index == 4 || pet->index == 37) &&
                        pet->durability != 0;
  if (!can_fly && !can_ride) return 2176;
  auto is_key_ring = [](const items::Item* item) { return item != nullptr && item->group == 13 && item->index == 38; };
  if (!is_key_ring(worn(10)) && !is_key_ring(worn(11))) return 2172;
  return std::nullopt;
}

void run_gateway_dialog(engine::World& world) {
  Vhoskar& v = world.resource_mut<Vhoskar>();
  if (!v.info) return;
  const float now = world.resource<engine::Time>().elapsed_secs;
  auto& panes = world.resource_mut<ui::Panes>();
  // The pane was shut from elsewhere while the dialog still had its info, so the talk has to be
  // ended here.
  if (!panes.is_open(kDialogPane)) {
    ORV_LOG(info, kLog, "vhoskar: dialog closed");
    v.info.reset();
    end_talk(world);
    return;
  }
  // No end_talk on this path: the open talk now belongs to the other NPC, and ending it would cut
  // that one off.
  if (const auto* open = world.get_resource<windows::Open>(); open != nullptr && open->talk && open->talk->name != kGatewayName) {
    ORV_LOG(info, kLog, "vhoskar: another NPC's talk replaces the dialog");
    v.info.reset();
    panes.close(kDialogPane);
    return;
  }
  // The time is set on sending, not on an answer, so a silent server gets about one request every
  // two seconds. The Refresh button restarts the same wait.
  if (now - v.info_at > kRefreshSecs) {
    v.info_at = now;
    send(world, {0xC1, 0x04, 0xD1, 0x00});
  }
  // Gathered first, so the handlers, which close panes and change the dialog, don't run inside the
  // query.
  std::vector<Btn> pressed;
  for (auto [e, btn, state] : world.query<const Btn, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) pressed.push_back(btn);
  for (const Btn b : pressed) {
    // Close, or an Enter that goes through, empties the info, and further presses from the same
    // frame are dropped.
    if (!v.info) break;
    ORV_LOG(info, kLog, "vhoskar: {} pressed", btn_name(b));
    switch (b) {
      case Btn::Refresh:
        v.info_at = now;
        send(world, {0xC1, 0x04, 0xD1, 0x00});
        break;
      case Btn::Enter: press_enter(world, v); break;
      case Btn::Close:
        v.info.reset();
        world.resource_mut<ui::Panes>().close(kDialogPane);
        end_talk(world);
        break;
    }
  }
}

// Moves `enter` from false to true by sending the request, then to empty when the turn is over. At
// frame 41 it waits, at 42 it sends, and later frames of the turn do nothing, so one turn sends
// one request.
void run_enter_request(engine::World& world) {
  Vhoskar& v = world.resource_mut<Vhoskar>();
  if (!v.enter) return;
  std::size_t heroes = 0;
  bool dead = false;
  for (auto [e, hero] : world.query<const player::Player>()) {
    ++heroes;
    dead = hero.dead;
  }
  // Without exactly one hero nothing is decided, and the pending state is kept for a later frame.
  if (heroes != 1) return;
  const std::optional<Machine> machine = find_machine(world);
  if (!machine || machine->action != 1) {
    // With no machine turning there is no frame to wait for: a request already sent means the turn
    // is over, and a pending one goes out at once.
    if (*v.enter) {
      v.enter.reset();  // the turn is over
      return;
    }
    ORV_LOG(info, kLog, "vhoskar: enter request (the machine isn't turning in view)");
  } else {
    if (*v.enter || machine->frame < kRequestFrame) return;
    if (dead) {
      // Between frames 42 and 50 a dead hero only waits, so one alive again by then still enters.
      // From 50 on the talk is ended and the entry forgotten.
      if (machine->frame < kDeadGiveUpFrame) return;
      ORV_LOG(info, kLog, "vhoskar: the turn ended without an enter, talk closed");
      if (const auto* server = world.get_resource<net::Server>()) net::send_talk_end(*server);
      v.enter.reset();
      return;
    }
    ORV_LOG(info, kLog, "vhoskar: enter request at frame {}", machine->frame);
  }
  send(world, {0xC1, 0x04, 0xD1, 0x01});
  v.enter = true;
}

}  // namespace orv::vhoskar
