#pragma once
// The NPC talk: the state this module keeps beside the windows' talk record, the one way a talk
// ends (with the close packet the open window asks for) and the level gate a click asks first.
#include "windows_core/open.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::chat {
struct ChatLog;
}
namespace orv::net {
struct Server;
}

namespace orv::npc {

using windows::kNoWindowKind;

// What the NPC windows drawn by this module keep between frames; it goes back to its start value
// whenever the hero walks off or the server moves him.
struct Talk {
  std::optional<std::uint64_t> soldier_pick;  // the soldier's option was picked with the key 1
  std::vector<std::uint64_t> jewel_kinds;     // Dannoch's combine menu, in button order
  std::vector<std::uint8_t> bundle_slots;     // Dannoch's disband menu, in button order
  std::optional<std::string> soldier_reply;   // the soldier's refusal
  struct Sollith {
    std::uint32_t registered = 0;
    std::uint16_t second = 0;
    friend bool operator==(const Sollith&, const Sollith&) = default;
  };
  std::optional<Sollith> sollith;           // the server's last Sollith answer
  std::optional<std::uint16_t> brennisk_box;  // the class whose box showed in this talk
  bool soldier_open = false;
  bool dannoch_open = false;
  friend bool operator==(const Talk&, const Talk&) = default;
};

// The talk's kind name for a window kind: "shop" (0), "vault" (2), "zaldrin" (the combination
// machine's kinds 3 and 17..19), "npc" for any other.
std::string_view window_kind_name(std::uint8_t kind);

// The close code of the talk (C1 03 code): 0x82 for the vault's kind 2, 0x87 for the machine's
// kinds 3 and 17..19 (0x31 when the partner's class is 226), 0x31 for every other kind, none
// received (255) included.
std::uint8_t talk_close_code(const windows::Open& open);

// Ends the talk: sends its close packet (dropped while offline), forgets the partner, its class
// and the window kind, and drops a vault, machine or shop window with it.
void end_npc_talk(windows::Open& open, const net::Server* server);

// Whether a click on an actor must not send its talk: the Zaldrin Goblin (class 238) turns heroes
// below level 10 away with game text 663 as a system notice.
bool zaldrin_goblin_gate(bool has_npc_class, std::uint16_t npc_class, std::uint16_t hero_level, chat::ChatLog* chat);

}  // namespace orv::npc
