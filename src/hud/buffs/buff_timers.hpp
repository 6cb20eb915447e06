#pragma once
// How a buff icon shows the time its buff has left, in the look chosen once per run by
// ORV_BUFF_TIMER: a shade growing over the icon (the default), a count of the last seconds, a
// blinking icon, or a small bar. Long buffs breathe in their last hour whatever the look.
#include "engine/core/color.hpp"
#include "engine/core/entity.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class World;
}

namespace orv::hud {

struct Sheets;

enum class TimerLook : std::uint8_t { Count, Shade, Blink, Bar };

// "count", "blink", "bar" exactly; anything else (or nothing) is the shade.
TimerLook parse_timer_look(std::optional<std::string_view> value);
// ORV_BUFF_TIMER, read at the first call and kept for the run.
TimerLook timer_look();
std::string_view timer_look_name(TimerLook look);

enum class TimerRole : std::uint8_t { BarBack, Fill, Shade, CountBox, Digit };

// A child a timer look adds to a buff icon.
struct TimerChild {
  TimerRole role = TimerRole::Shade;
  std::uint8_t digit = 0;  // the position, for digits
  std::uint8_t buff_type = 0;
};

// What an icon shows this frame, from its clock.
struct TimerState {
  bool running = false;
  float share_left = 0.0f;
  bool low = false;
  bool breathing = false;
  float brightness = 1.0f;
  std::optional<std::uint32_t> count;  // the seconds shown (at most two digits)
  bool red_digits = false;             // 10 s or less left
  double secs_left = 0.0;
  bool long_buff = false;
  bool known = false;
};

// The three pulses at engine time t: two beats a second, a slow swing, a slower breath.
struct Pulses {
  float p1 = 1.0f, p2 = 1.0f, p3 = 1.0f;
};
Pulses buff_pulses(double t);

// The state of an icon of `type` whose clock started at `start` with `duration`, at `now`;
// `kind` is the buff-effect kind (nothing when the table lacks the type).
TimerState buff_timer_state(TimerLook look, std::uint8_t type, double start, std::optional<std::uint32_t> duration,
                            double now, std::optional<std::uint8_t> kind);

// Adds the children of the current look to a freshly spawned icon node.
void build_timer_children(engine::World& world, engine::Entity icon, std::uint8_t type, const Sheets& sheets,
                          TimerLook look);

void animate_buff_icons(engine::World& world);

}  // namespace orv::hud
