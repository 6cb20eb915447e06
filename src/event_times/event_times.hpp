#pragma once
// The event-times window (H): when Ombrath Court, Skarvane Keep and Zaldrin Castle open next,
// asked of the server (C1 05 91) and, without an answer within 3 s, taken from the built-in UTC
// timetable.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orv::event_times {

// A decoded answer: open now, opens in some minutes, or no schedule.
struct OpenState {
  enum class Kind : std::uint8_t { Now, In, NoSchedule };
  Kind kind = Kind::Now;
  std::uint32_t minutes = 0;
  friend bool operator==(const OpenState&, const OpenState&) = default;
};
// "Now", "In(90)", "NoSchedule".
std::string debug_form(const OpenState& state);

struct Slot {
  enum class State : std::uint8_t { Empty, Asked, Now, In, NoSchedule };
  State state = State::Empty;
  double at = 0.0;  // Asked: when the request went; In: the moment it opens (engine clock)
  friend bool operator==(const Slot&, const Slot&) = default;
};

// The slots in the fixed order Ombrath Court, Skarvane Keep, Zaldrin Castle.
struct Times {
  std::array<Slot, 3> slots{};
  friend bool operator==(const Times&, const Times&) = default;
};

inline constexpr std::array<const char*, 3> kEventNames{"Ombrath Court", "Skarvane Keep", "Zaldrin Castle"};

// The process-wide flag the events' state reads: set while any slot is asked.
bool answer_pending();
void set_answer_pending(bool pending);

// The level brackets of the requests: the thresholds the level exceeds (base classes 3 and 4 use
// the first lists).
std::uint8_t court_bracket(std::uint16_t level, std::uint32_t class_code);
std::uint8_t keep_bracket(std::uint16_t level, std::uint32_t class_code);

// The timetable's answer for slot i at `unix_now` (UTC seconds).
OpenState timetable_answer(std::size_t slot, std::int64_t unix_now);

// The status text of a slot and its colour's index (0 grey, 1 gold, 2 white) at engine time now.
struct Row {
  std::string name, status;
  std::uint8_t colour = 0;
  friend bool operator==(const Row&, const Row&) = default;
};
Row row_of(std::size_t slot, const Slot& s, double now);

void event_times_key(engine::World& world);
void event_times_answers(engine::World& world);
void event_times_timeout(engine::World& world);
void draw_event_times(engine::World& world);
void keep_pending_flag(engine::World& world);

struct EventTimesPlugin {
  void build(engine::App& app);
};

}  // namespace orv::event_times
