#pragma once
// The castle siege outside the battle: the Guardsman's, the Senior's and the Tulvarach windows,
// their requests and the server's answers. Nothing of a talk with the siege NPCs survives into
// the next visit to the world: leaving the world screen resets it.
#include "engine/core/app.hpp"
#include "trade_core/prices.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv::net {
struct Server;
}

namespace orv::siege {

inline constexpr std::uint32_t kGate = 277;
inline constexpr std::uint32_t kStatue = 283;
// The maximum life steps of the improvements.
inline constexpr std::array<std::uint32_t, 4> kGateLife{1900000, 2500000, 3500000, 5200000};
inline constexpr std::array<std::uint32_t, 4> kStatueLife{1500000, 2200000, 3400000, 5000000};
inline constexpr std::string_view kGuardPane = "siege_guard";
inline constexpr std::string_view kSeniorPane = "siege_senior";
inline constexpr std::string_view kTrialsPane = "siege_trials";

// Amounts shown to the player: a comma between every group of three digits.
inline std::string with_thousands(std::uint64_t value) { return trade::format_thousands(value); }

struct Taxes {
  std::uint8_t rate1 = 0, rate2 = 0;
  std::uint64_t treasury = 0;
  friend bool operator==(const Taxes&, const Taxes&) = default;
};

// A gate (277) or a guardian statue (283).
struct Npc {
  std::uint32_t number = 0, index = 0, def = 0, regen = 0, max = 0, hp = 0;
  bool alive = false;
  friend bool operator==(const Npc&, const Npc&) = default;
};

struct Date {
  std::uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
  friend bool operator==(const Date&, const Date&) = default;
};

struct Status {
  std::uint8_t state = 0;  // the castle's siege period
  Date start, end, siege;
  std::string owner, master;
  std::uint32_t left = 0;  // seconds left of the period when sent
  friend bool operator==(const Status&, const Status&) = default;
};

struct RegisteredGuild {
  std::string name;
  std::uint32_t marks = 0;
  bool giving_up = false;
  friend bool operator==(const RegisteredGuild&, const RegisteredGuild&) = default;
};

struct SideGuild {
  std::uint8_t side = 0;
  bool involved = false;
  std::string name;
  std::uint32_t score = 0;
  friend bool operator==(const SideGuild&, const SideGuild&) = default;
};

struct Sides {
  std::uint8_t result = 0;
  std::vector<SideGuild> guilds;
  friend bool operator==(const Sides&, const Sides&) = default;
};

struct Registration {
  std::uint32_t marks = 0;
  bool registered = false;
  bool giving_up = false;
  friend bool operator==(const Registration&, const Registration&) = default;
};

// The Tulvarach entry settings. role 0 no access, 1 an outsider, 2 free entry, other the castle's side.
struct HuntInfo {
  std::uint32_t price = 0, max = 0, unit = 0, fee = 0;
  std::uint8_t role = 0;
  bool is_public = false;
  friend bool operator==(const HuntInfo&, const HuntInfo&) = default;
};

struct Siege {
  std::optional<Taxes> taxes;
  std::vector<RegisteredGuild> registered;
  std::vector<Npc> gates;
  std::vector<Npc> statues;
  std::optional<Status> status;
  float status_at = 0.0f;
  std::optional<Sides> sides;
  std::optional<Registration> registration;
  std::size_t gate_pick = 0;
  std::size_t statue_pick = 0;
  std::optional<HuntInfo> hunt;
  std::uint8_t pending_rate1 = 0, pending_rate2 = 0;
  bool guard_asked = false;
  std::uint8_t notice_rate = 0;
  std::uint8_t guard_tab = 0;
  std::uint8_t senior_tab = 0;  // 0 gates, 1 statues, 2 taxes
  friend bool operator==(const Siege&, const Siege&) = default;
};

// Whether the castle throne seats the hero.
struct Throne {
  bool seated = false;
};

// The castle's tax rate of the last tax notice of type 2, read by the shop panels and the prices.
std::uint8_t notice_tax_rate();
void set_notice_tax_rate(std::uint8_t rate);

// The clickable nodes of the three windows.
namespace ctl {
struct GuardTab { std::uint8_t tab = 0; };
struct SeniorTab { std::uint8_t tab = 0; };
struct Announce {};
struct RegisterMark {};
struct GiveUp {};
struct Gate { std::size_t index = 0; };
struct Statue { std::size_t index = 0; };
struct Buy {};
struct Repair {};
struct Improve { std::uint8_t kind = 0; };  // 1 defence, 2 regeneration, 3 maximum life
struct Tax { std::uint8_t which = 0; std::int8_t step = 0; };
struct ApplyTax {};
struct Withdraw {};
struct Enter {};
struct Public {};
struct Fee { std::int8_t step = 0; };
struct SetFee {};
}  // namespace ctl
using Ctl = std::variant<ctl::GuardTab, ctl::SeniorTab, ctl::Announce, ctl::RegisterMark, ctl::GiveUp, ctl::Gate, ctl::Statue,
                         ctl::Buy, ctl::Repair, ctl::Improve, ctl::Tax, ctl::ApplyTax, ctl::Withdraw, ctl::Enter, ctl::Public,
                         ctl::Fee, ctl::SetFee>;
std::string ctl_text(const Ctl& c);

// Logs the request with its label and first bytes; sends it only while the session is online.
void send_siege_packet(const net::Server* server, std::string_view label, std::span<const std::uint8_t> bytes);

// The selected gate or statue of the Senior's window; none on the taxes tab or past the list.
const Npc* selected_npc(const Siege& s);
// The level an improvement would raise from, or none when it is not possible now.
std::optional<std::uint32_t> improve_level(const Npc& npc, std::uint8_t kind);
// What repairing costs.
std::uint64_t repair_cost(const Npc& npc);
// The bag position (slot − 12) of the first mark item, if any; and how many marks the bag holds
// (each stack counts its size).
struct MarkCount {
  std::optional<std::uint8_t> first;
  std::uint32_t count = 0;
};
MarkCount count_siege_marks(const engine::World& world);
// A typed amount: trimmed, commas removed, decimal with an optional "+"; anything else 0.
std::uint32_t read_amount(std::string_view text);

struct SiegePlugin {
  void build(engine::App& app);
};

// On leaving the world screen: Siege back to its defaults, the tax notice rate to 0.
void reset_siege(engine::World& world);

// The seven chained systems.
void read_siege_answers(engine::World& world);
void open_siege_window(engine::World& world);
void siege_clicks(engine::World& world);
void siege_ask_answers(engine::World& world);
void watch_castle_talk(engine::World& world);
void watch_throne(engine::World& world);
void draw_siege_windows(engine::World& world);

}  // namespace orv::siege
