// The quest packets from the server (C1 01 as far as quests read it, A0..A4) and the proceed
// request the client sends.
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/log/log.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "orv/text.hpp"
#include "quest/log_target.hpp"
#include "quest/quest_systems.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"
#include "windows_core/records.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <string_view>

namespace orv::quest {
namespace {

// Must be the same text as kNpcWindowPane in the window's code, which looks the pane up by it.
constexpr std::string_view kNpcWindow = "quest npc";

// Each byte holds four states of two bits, the lowest pair first. Byte 0x1B gives 3, 2, 1, 0 for i
// = 0 to 3. The caller must make sure that `at` lies inside the bytes.
std::uint8_t packed_state(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t i) {
  return static_cast<std::uint8_t>((bytes[at] >> (2 * (i % 4))) & 3);
}

// The mask keeps the index within the four words.
std::string state_word(std::optional<std::uint8_t> s) {
  static constexpr const char* kWords[] = {"undefined", "active", "complete", "inactive"};
  return s ? std::string(kWords[*s & 3]) : std::string("none");
}

// The four states of q's group from one packed byte.
void set_group(Quests& q, std::uint8_t quest, std::uint8_t packed) {
  // Groups start at multiples of four: quest 6 gives first = 4, so the byte sets quests 4 to 7.
  const std::size_t first = quest / 4u * 4u;
  // The list only grows here, and quests not heard of before get state 0.
  if (q.states.size() < first + 4) q.states.resize(first + 4, 0);
  for (std::size_t i = 0; i < 4; ++i) q.states[first + i] = static_cast<std::uint8_t>((packed >> (2 * i)) & 3);
}

void open_npc_window(engine::World& world, Quests& q, std::uint8_t quest, bool refused) {
  q.npc_window_open = true;
  q.npc_quest = quest;
  // With the page reset, quest_answers chooses a fitting one on its next run.
  q.dialog.reset();
  q.refused = refused;
  if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->open_right(kNpcWindow);
}

bool starts_with_bytes(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// Reads an NPC's refusal from its spoken text. Anything but a known refusal from one of three NPC
// classes, during an open talk, is left alone.
void refusal(engine::World& world, std::span<const std::uint8_t> p) {
  const auto* open = world.get_resource<windows::Open>();
  if (p.size() < 6 || !open || !open->talk) return;
  // The index has 15 bits, high byte first, and the top bit is masked off: 0x82 0x05 gives 0x0205,
  // which is 517.
  const auto index = static_cast<std::uint16_t>((p[3] & 0x7F) << 8 | p[4]);
  const std::string text = orv::lossy_utf8(orv::until_nul(p.subspan(5)));
  // Stays 0 when the speaker is unknown or no monster, and 0 matches none of the classes tested
  // below.
  std::uint16_t npc_class = 0;
  if (const auto* registry = world.get_resource<actors::Actors>())
    if (const auto entity = registry->find(index))
      if (const auto* actor = world.get<actors::Actor>(*entity); actor && actor->is_monster()) npc_class = actor->class_number;
  const bool refusing = starts_with_bytes(text, "I have no quests for you") || starts_with_bytes(text, "I have nothing to do for you");
  if (!refusing || (npc_class != 229 && npc_class != 235 && npc_class != 406)) return;
  Quests& q = world.resource_mut<Quests>();
  const std::vector<QuestDef>& table = quest_table();
  const std::vector<std::size_t> offered = quests_for_npc(table, 0, table.size(), npc_class, hero_facts(world, q).class_index);
  if (offered.empty()) return;
  // Shows the first quest not yet complete, or the last one when all are. Of 2, 5 and 9 with only
  // 2 complete, it is 5. A quest without a stored state counts as not complete.
  std::size_t shown = offered.back();
  for (std::size_t n : offered)
    if (state_of(q.states, n) != kComplete) {
      shown = n;
      break;
    }
  ORV_LOG(info, kLog, "quests: refused by npc {} ({}), showing quest {}", npc_class, text, shown);
  open_npc_window(world, q, static_cast<std::uint8_t>(shown), true);
}

// Replaces the whole list. p[3] is the number of states, packed four to a byte from offset 4, so
// ten states take three bytes. States the packet is too short to hold stay 0.
void all_states(engine::World& world, std::span<const std::uint8_t> p) {
  Quests& q = world.resource_mut<Quests>();
  const std::size_t n = p[3];
  q.states.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i)
    if (4 + i / 4 < p.size()) q.states[i] = packed_state(p, 4 + i / 4, i);
  ORV_LOG(info, kLog, "quests: {}", fmt::join(quest_state_labels(q.states, 0), " "));
}

// Needs five bytes, which quest_packets checks before the call.
void window_packet(engine::World& world, std::span<const std::uint8_t> p) {
  Quests& q = world.resource_mut<Quests>();
  const std::uint8_t quest = p[3];
  // The state must be stored before the window opens, since the page is chosen from it.
  set_group(q, quest, p[4]);
  const std::vector<QuestDef>& table = quest_table();
  ORV_LOG(info, kLog, "quests: window for quest {} of npc {} (state {})", quest, quest < table.size() ? table[quest].npc : 0,
          state_word(state_of(q.states, quest)));
  q.highest_quest = std::max(q.highest_quest, quest);
  open_npc_window(world, q, quest, false);
}

void result_packet(engine::World& world, std::span<const std::uint8_t> p) {
  const std::uint8_t quest = p[3];
  ORV_LOG(info, kLog, "quests: set quest {} -> result {}", quest, p[4]);
  // A result other than 0 is a failure: the player gets a notice and the stored states stay as
  // they were.
  if (p[4] != 0) {
    if (auto* chat = world.get_resource_mut<chat::ChatLog>())
      chat::post_notice(*chat, item_info::game_text(930), ui::rgb255(255, 80, 80));
    return;
  }
  Quests& q = world.resource_mut<Quests>();
  set_group(q, quest, p[5]);
  q.highest_quest = std::max(q.highest_quest, quest);
  // An open window turns to this quest and gets a new page, as the old one belongs to the state
  // before.
  if (q.npc_window_open) {
    q.npc_quest = quest;
    q.dialog.reset();
  }
}

// The reward of A3 is the hero's own when its 15-bit index, read high byte first as the speech
// packet's, names the hero (the index the server gives the hero, 512).
void reward_packet(engine::World& world, std::span<const std::uint8_t> p) {
  const auto index = static_cast<std::uint16_t>((p[3] & 0x7F) << 8 | p[4]);
  const bool ours = index == net::kHeroIndex;
  const std::uint8_t type = p[5], count = p[6];
  ORV_LOG(info, kLog, "quests: reward {} x{} for {}", type, count, ours ? "us" : "someone");
  if (!ours) return;
  // For these types the count is a number of points to add.
  if (type == 200 || type == 202) {
    if (auto* stats = world.get_resource_mut<canvas::Stats>()) stats->free_points = static_cast<std::uint16_t>(stats->free_points + count);
  } else if (type == 201 || type == 204) {
    const auto* stats = world.get_resource<canvas::Stats>();
    const std::string name = stats ? stats->name : std::string();
    // For these types the count carries a class code above its lowest three bits: 40 / 8 gives 5.
    const auto code = static_cast<std::uint8_t>(count / 8);
    // The class code stored for the hero's name, the name added when it is missing.
    set_named_value(world.init_resource<windows::Hero>().classes, name, code, &windows::Hero::Character::name,
                    &windows::Hero::Character::class_code);
    ORV_LOG(info, kLog, "quests: class changed to {}", code);
  }
}

void kills_packet(engine::World& world, std::span<const std::uint8_t> p) {
  // The fifth pair fills bytes 40 to 47, hence 48. A packet that fails the test leaves the old
  // kills in place.
  if (p.size() < 48 || p[3] != 0) return;  // the five pairs must all be there
  Quests& q = world.resource_mut<Quests>();
  // The packet replaces the list; pairs whose monster is 0 are left out by nonzero_pairs.
  q.kills.clear();
  for (const auto& [monster, kills] : nonzero_pairs(p, 0, 5))
    q.kills.emplace_back(static_cast<std::uint32_t>(monster), static_cast<std::uint32_t>(kills));
  ORV_LOG(info, kLog, "quests: kills {} for quest {}", q.kills, p[5]);
}

}  // namespace

// The states and kills are views into `quests`, not copies, so the result must not be used after
// those lists change or are gone. Without stats the level, pelk and class index stay 0.
HeroFacts hero_facts(const engine::World& world, const Quests& quests) {
  HeroFacts f;
  f.states = quests.states;
  f.kills = quests.kills;
  f.inventory = world.get_resource<inventory::Inventory>();
  const auto* stats = world.get_resource<canvas::Stats>();
  static const windows::Hero kNoHero;
  const auto* hero = world.get_resource<windows::Hero>();
  if (stats) {
    f.level = stats->level;
    f.pelk = stats->pelk;
    f.class_index = windows::hero_class_code(hero ? *hero : kNoHero, stats->name, stats->class_code) / 4u;
  }
  return f;
}

// Changes no quest state itself; the new state comes with the server's A2 answer in result_packet.
// The second byte, 5, is the packet's length. Without a server nothing is sent.
void send_proceed(engine::World& world, std::uint8_t quest) {
  ORV_LOG(info, kLog, "quests: A2 {} 1", quest);
  if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, net::Packet{0xC1, 0x05, 0xA2, quest, 0x01});
}

// The frames are copied out first, because the handlers change the world the events are read from.
// Only C1 frames of at least four bytes pass, so p[2] and p[3] can be read in each handler.
void quest_packets(engine::World& world) {
  std::vector<std::vector<std::uint8_t>> frames;
  for (const net::NetEvent& e : world.read<net::NetEvent>())
    if (const auto* raw = std::get_if<net::Raw>(&e); raw && raw->bytes.size() >= 4 && raw->bytes[0] == 0xC1)
      frames.push_back(raw->bytes);
  for (const std::vector<std::uint8_t>& p : frames) {
    // The size tests match the highest byte each handler reads; refusal, all_states and
    // kills_packet test the rest themselves.
    switch (p[2]) {
      case 0x01: refusal(world, p); break;
      case 0xA0: all_states(world, p); break;
      case 0xA1:
        if (p.size() >= 5) window_packet(world, p);
        break;
      case 0xA2:
        if (p.size() >= 6) result_packet(world, p);
        break;
      case 0xA3:
        if (p.size() >= 7) reward_packet(world, p);
        break;
      case 0xA4: kills_packet(world, p); break;
      default: break;
    }
  }
}

}  // namespace orv::quest
