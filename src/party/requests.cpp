/*
 * Turns keys, clicks and answers into the party's packets to the server. The systems read events
 * or interactions and send at once; none changes the party itself, which waits for what comes
 * back. The hooks at the end are driven by environment variables and feed the same paths: the
 * invitation is written as a social event for party_social, and the fake party arrives as raw
 * network events.
 */
#include "party/requests.hpp"

#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "combat_core/hovered.hpp"
#include "dev_core/acts_here.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "menu/key_block.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "net/wire.hpp"
#include "party/components.hpp"
#include "party/hero.hpp"
#include "party/log_target.hpp"
#include "party/messages.hpp"
#include "party_core/party.hpp"
#include "player_core/hero_control.hpp"
#include "shell/switches.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace orv::party {
namespace {

// Without a server resource the packet is dropped silently, so callers need no check. In the
// packets built here the second byte is the length of the whole packet, which must be kept right
// by hand.
void send(engine::World& world, std::vector<std::uint8_t> packet) {
  if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, std::move(packet));
}

// A hook's number of seconds, when the variable is set and reads as one.
std::optional<float> seconds_switch(const char* name) {
  const std::optional<std::string> text = shell::env_text(name);
  if (!text || text->empty()) return std::nullopt;
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The whole text must be a number: "5" and "2.5" are read, "5s" gives nothing.
  if (ec != std::errc{} || end != text->data() + text->size()) return std::nullopt;
  return value;
}

std::optional<unsigned> count_switch(const char* name) {
  std::optional<std::string> text = shell::env_text(name);
  if (!text) return std::nullopt;
  std::string_view v = *text;
  // from_chars takes no leading plus, so one is removed: "+3" reads as 3. A lone "+", an empty
  // text or "-1" gives nothing.
  if (v.starts_with('+')) v.remove_prefix(1);
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  if (v.empty() || ec != std::errc{} || end != v.data() + v.size()) return std::nullopt;
  return value;
}

// Lowest byte first: 100 becomes 64 00 00 00 in hexadecimal.
void push_le32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

void party_key(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (!keys || !keys->just_pressed(engine::KeyCode::KeyP)) return;
  // Typing in the chat line or a field holds P back, as it does G and F; an open NPC or trading
  // window does not.
  if (menu::hot_keys_held(world)) return;
  ui::Panes& panes = world.resource_mut<ui::Panes>();
  // P works as a toggle. When the pane was open it is closed and nothing is sent; only opening it
  // sends the 0x42 packet.
  if (panes.close("party")) return;
  panes.open_right("party");
  send(world, {0xC1, 0x03, 0x42});
}

void party_social(engine::World& world) {
  std::vector<ui::Social> mine;
  for (const ui::Social& s : world.read<ui::Social>())
    if (s.action == ui::SocialAction::Party || s.action == ui::SocialAction::Join) mine.push_back(s);
  for (const ui::Social& s : mine) {
    if (s.action == ui::SocialAction::Party) {
      ORV_LOG(info, kLog, "party: invite {}", s.index);
      // The index goes high byte first, unlike the 32-bit values of the list: 0x0123 is sent as 01
      // 23.
      send(world, {0xC1, 0x05, 0x40, static_cast<std::uint8_t>(s.index >> 8), static_cast<std::uint8_t>(s.index & 0xFF)});
    } else {
      // The name becomes part of a chat command, so it is checked before it is put in. A refused
      // name skips this request alone; the rest of the events are still handled.
      if (!net::command_safe_name(s.target, 10)) {
        ORV_LOG(info, kLog, "party: no join request: the name is no character's name");
        continue;
      }
      ORV_LOG(info, kLog, "party: asking {}'s party to join", s.target);
      if (const auto* server = world.get_resource<net::Server>())
        net::send_chat_line(*server, hero_name(world), fmt::format("/partyjoin {}", s.target));
    }
  }
}

void party_answer(engine::World& world) {
  std::vector<ui::Answer> mine;
  for (const ui::Answer& a : world.read<ui::Answer>())
    if (a.id == "party") mine.push_back(a);
  for (const ui::Answer& a : mine) {
    ORV_LOG(info, kLog, "party: {} {}", a.button == 1 ? "accept" : "refuse", a.value);
    // Button 1 accepts and any other button refuses. The question's value carries the player's
    // index in its low 16 bits.
    send(world, party_answer_packet(a.button == 1, static_cast<std::uint16_t>(a.value & 0xFFFF)));
  }
}

void party_kick(engine::World& world) {
  std::vector<std::uint8_t> numbers;
  // Only changed interactions are read, so holding the button down does not send a kick every
  // frame.
  for (auto [e, kick, interaction] :
       world.query<const Kick, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) numbers.push_back(kick.number);
  for (std::uint8_t n : numbers) {
    ORV_LOG(info, kLog, "party: kick {}", n);
    send(world, {0xC1, 0x04, 0x43, n});
  }
}

// Invites one player, once the set time has come. The hovered player goes first, otherwise the
// nearest one is taken. With no player in view the hook stays armed and tries again next frame.
void party_invite_hook(engine::World& world) {
  bool& fired = world.local<bool>();
  if (fired) return;
  const std::optional<float> at = seconds_switch("ORV_PARTY_INVITE");
  if (!at || now_secs(world) < *at || !dev::acts_here(world, "ORV_PARTY_INVITE")) return;
  std::optional<std::uint16_t> target;
  if (const auto* hovered = world.get_resource<combat::Hovered>(); hovered && hovered->entity)
    if (const auto* a = world.get<actors::Actor>(*hovered->entity); a && a->kind == actors::ActorKind::Player)
      target = a->index;
  if (!target) {
    std::optional<player::Tile> hero;
    for (auto [e, p] : world.query<const player::Player>()) hero = p.tile;
    std::int32_t best = std::numeric_limits<std::int32_t>::max();
    for (auto [e, a] : world.query<const actors::Actor>()) {
      if (a.kind != actors::ActorKind::Player) continue;
      // The distance is the larger of the two tile differences: 3 across and 5 down count as 5.
      // With no hero tile all distances are 0, and the first player found is kept.
      const std::int32_t d = hero ? std::max(std::abs(a.tile.first - hero->first), std::abs(a.tile.second - hero->second)) : 0;
      if (d < best) {
        best = d;
        target = a.index;
      }
    }
  }
  if (!target) return;
  fired = true;
  // Goes through party_social like an ordinary invitation. That system stands earlier in the
  // chain, so it handles the event on a later run.
  world.write(ui::Social{ui::SocialAction::Party, {}, *target});
}

void party_leave_hook(engine::World& world) {
  bool& fired = world.local<bool>();
  if (fired) return;
  const std::optional<float> at = seconds_switch("ORV_PARTY_LEAVE");
  if (!at || now_secs(world) < *at || !dev::acts_here(world, "ORV_PARTY_LEAVE")) return;
  // Set before the party is looked at, so there is a single attempt: with no party at that moment
  // the hook does not wait for one, unlike the invitation.
  fired = true;
  const auto* party = world.get_resource<Party>();
  if (!party) return;
  const std::string hero = hero_name(world);
  const auto own = std::ranges::find(party->members, hero, &PartyMember::name);
  if (own == party->members.end()) return;
  ORV_LOG(info, kLog, "party: ORV_PARTY_LEAVE: leaving a party of {}", party->members.size());
  // Leaving is a kick of the hero's own number.
  send(world, {0xC1, 0x04, 0x43, own->number});
}

// Builds a member list and a health update. A member takes 24 bytes: 10 of name, 6 single bytes
// and two 32-bit values. Five members give 24 * 5 + 5 = 125, which fits the length byte, and the
// clamp also keeps kT's index in range.
std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> fake_party_packets(std::string_view name, unsigned n,
                                                                                   std::uint8_t c) {
  n = std::clamp(n, 2u, 5u);
  constexpr std::uint8_t kT[] = {10, 7, 4, 1, 9};
  // Falls by one with each count and wraps from 0 to 10: member 1 has 7 at count 0, 0 at count 7
  // and 10 at count 8. The added 11 keeps the sum from going below zero.
  const auto tenths = [&](unsigned g) { return static_cast<std::uint8_t>((kT[g] + 11 - (c % 11)) % 11); };
  std::vector<std::uint8_t> list{0xC1, static_cast<std::uint8_t>(24 * n + 5), 0x42, 0x01, static_cast<std::uint8_t>(n)};
  for (unsigned g = 0; g < n; ++g) {
    const std::string member = g == 0 ? std::string(name) : fmt::format("Partner{}", g);
    const std::vector<std::uint8_t> padded = net::zero_padded(member, 10);
    list.insert(list.end(), padded.begin(), padded.end());
    list.insert(list.end(), {static_cast<std::uint8_t>(g), 0, 130, 125, 0, 0});
    push_le32(list, g == 0 ? 100u : tenths(g) * 10u);
    push_le32(list, 100);
  }
  std::vector<std::uint8_t> health{0xC1, static_cast<std::uint8_t>(n + 4), 0x44, static_cast<std::uint8_t>(n), 10};
  // The member's number is in the high four bits and the tenths in the low four: member 2 with 4
  // tenths is 0x24. The leading 10 is member 0 with a full bar.
  for (unsigned g = 1; g < n; ++g) health.push_back(static_cast<std::uint8_t>(g * 16 + tenths(g)));
  return {std::move(list), std::move(health)};
}

// Sends the list once, then a health update every two seconds. Without a hero name it waits,
// unless ORV_MAP is set, when a made-up name stands in.
void fake_party_hook(engine::World& world) {
  struct Fake {
    bool started = false;
    float last = 0.0f;
    std::uint8_t counter = 0;
  };
  Fake& fake = world.local<Fake>();
  const std::optional<unsigned> n = count_switch("ORV_FAKE_PARTY");
  if (!n) return;
  std::string name = hero_name(world);
  if (name.empty()) {
    if (!shell::switch_present("ORV_MAP")) return;
    name = "Hero";
  }
  const float now = now_secs(world);
  if (!fake.started) {
    ORV_LOG(info, kLog, "party: fake party of {} (ORV_FAKE_PARTY)", std::clamp(*n, 2u, 5u));
    world.write(net::NetEvent{net::Raw{fake_party_packets(name, *n, 0).first}});
    fake.started = true;
    fake.last = now;
    fake.counter = 0;
    return;
  }
  if (now < fake.last + 2.0f) return;
  // Raised before use, so the first update already differs from the list, which was built with
  // count 0.
  ++fake.counter;
  world.write(net::NetEvent{net::Raw{fake_party_packets(name, *n, fake.counter).second}});
  fake.last = now;
}

}  // namespace orv::party
