#pragma once
// The timed events' state (Ombrath Court, Skarvane Keep, Zaldrin Castle, the Nethrine gates and
// the Zozadurez's messages), driven entirely by the server's packets, and the components of the
// events' boxes and scenery.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orv::events {

// A row of the Ombrath Court ranking.
struct Row {
  std::string name;
  std::uint32_t score = 0, exp = 0, pelk = 0;
  friend bool operator==(const Row&, const Row&) = default;
};
// The Ombrath Court ranking; `my` is the hero's place.
struct CourtResult {
  std::uint8_t my = 0;
  std::vector<Row> rows;
  friend bool operator==(const CourtResult&, const CourtResult&) = default;
};
// A Skarvane Keep result, or a Zaldrin Castle result in that form (zc).
struct CastleResult {
  bool zc = false;
  bool won = false;
  std::int32_t score = 0;
  std::uint32_t exp = 0, pelk = 0;
  friend bool operator==(const CastleResult&, const CastleResult&) = default;
};
struct ZaldrinResult {
  bool won = false;
  std::uint32_t exp = 0, kills = 0, pk = 0;
  friend bool operator==(const ZaldrinResult&, const ZaldrinResult&) = default;
};
using EventResult = std::variant<CourtResult, CastleResult, ZaldrinResult>;

// "Court { my: 1, rows: [Row { name: \"A\", score: 2, exp: 3, pelk: 4 }] }" and the like: the
// form the log lines carry.
std::string debug_form(const EventResult& result);
std::string debug_form(const std::optional<EventResult>& result);

struct CastleTimer {
  std::uint16_t secs = 0;  // seconds left
  std::uint16_t total = 0;
  std::uint16_t count = 0;
  std::uint8_t state = 0;
  friend bool operator==(const CastleTimer&, const CastleTimer&) = default;
};

// A Nethrine gate seen in the viewport.
struct GateLabel {
  std::string text;
  float seen_at = 0.0f;
  std::uint16_t index = 0;  // the gate object's index (15 bits)
  bool fresh = false;       // the server flagged it as newly made
  friend bool operator==(const GateLabel&, const GateLabel&) = default;
};

// A statue's record: its name, when it came, the actor's index and whether it rises.
struct RiseRecord {
  std::string name;
  float received = 0.0f;
  std::uint16_t index = 0;
  bool rises = false;
  friend bool operator==(const RiseRecord&, const RiseRecord&) = default;
};

struct Events {
  std::vector<GateLabel> gate_labels;
  std::optional<EventResult> shown_result;    // the result whose box ("ev_result") is up
  std::optional<EventResult> pending_result;  // waiting until no message box is queued or shown
  std::optional<std::pair<std::uint8_t, float>> countdown;  // (kind, started)
  std::optional<std::uint16_t> event_map;  // the current map when it is an event map
  std::optional<std::uint16_t> last_map;   // the last map the server placed the hero on
  float shake_until = 0.0f;
  std::optional<CastleTimer> castle_timer;
  std::optional<std::pair<std::uint16_t, std::uint8_t>> weapon_carrier;  // (index, level)
  std::optional<std::uint8_t> entry_window;  // the entry box's window kind: 4 Ombrath Court, 6 Skarvane Keep
  std::optional<std::pair<std::uint8_t, std::uint8_t>> castle_armour;  // (bag slot, level)
  bool out_of_match = false;  // the hero died in the running Zaldrin Castle match
  std::uint8_t fallen_rings = 0;  // bit n: floor ring n + 1 fell
  std::uint8_t sky_bits = 0;      // the invasion sky's flags; bit 3 the golden dragons
  std::vector<RiseRecord> rises;  // the statues' records (no packet of the events names them yet)
  friend bool operator==(const Events&, const Events&) = default;
};

// The set of the events' packet handler; features that read what it stores order after it.
struct EventPackets {};

// The active bracket row of the entry box: a byte always 0 and the row's bracket index.
struct EnterButton {
  std::uint8_t zero = 0;
  std::uint8_t bracket = 0;
};

// A floor piece sinking out of sight: seconds since it began, and a flag.
struct Sink {
  float t = 0.0f;
  std::uint8_t flag = 0;
};

// A meteor or dragon of the sky show.
struct Flyer {
  bool bob = false;
  float angle = 0.0f;
  float vx = 0.0f, vy = 0.0f, vz = 0.0f;
  float life = 0.0f;
};

// The Zozadurez's weapon hung on its carrier.
struct Slung {};
// A statue that took its record.
struct Statue {};

// Map kinds.
bool is_court_map(std::uint16_t map);
bool is_keep_map(std::uint16_t map);
bool is_zaldrin_map(std::uint16_t map);
bool is_event_map(std::uint16_t map);

}  // namespace orv::events
