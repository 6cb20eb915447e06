/*
 * Turns the clock of each buff into what its icon shows. animate_buff_icons is the per-frame step:
 * it works out one TimerState per buff type, has announce_timer log what changed, tints the icons
 * and then hands the states to the child nodes. Those nodes come from build_timer_children, which
 * has to run on an icon beforehand with the same look. Icons and children are matched by buff type
 * alone, and a child whose type has no state gets the default one, which shows nothing.
 */
#include "hud/buffs/buff_timers.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "hud/buffs/buff_icons.hpp"
#include "hud/hud_types.hpp"
#include "hud/log_target.hpp"
#include "hud_core/buff_clocks.hpp"
#include "item_info/buff_effects.hpp"

#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>
#include <string>

namespace orv::hud {
namespace {

constexpr std::size_t kNumberSheet = 1;  // "newui_number1.OZT" in Sheets
// The digits stand side by side in one row from the left edge of the sheet, so digit 7 covers x
// 252 to 288.
constexpr float kDigitCellWidth = 36.0f, kDigitCellHeight = 42.0f;

engine::Color red_digit_colour() { return engine::Color::srgb(1.0f, 0.3f, 0.15f); }

// A type missing from the effect table is logged by its number, so the line still tells which buff
// it was.
std::string buff_log_name(std::uint8_t type) {
  const item_info::BuffEffect* row = item_info::buff_effect(type);
  return row ? row->name : std::to_string(type);
}

// Starts hidden, so nothing appears before animate_buff_icons has worked out a state for the node.
engine::Node timer_node(engine::Val left, engine::Val top, engine::Val width, engine::Val height) {
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  node.left = left;
  node.top = top;
  node.width = width;
  node.height = height;
  node.display = engine::Display::None;
  return node;
}

engine::ImageRect timer_digit_cell(std::uint32_t d) {
  const float x = kDigitCellWidth * static_cast<float>(d);
  return {{x, 0.0f}, {x + kDigitCellWidth, kDigitCellHeight}};
}

// What animate_buff_icons remembers of each buff type between frames.
struct BuffTimerMemory {
  // `start` tells one clock of a buff from the next; `low` is the value of the previous frame,
  // needed to notice the moment it flips.
  struct Seen {
    double start = 0.0;
    bool low = false;
  };
  std::map<std::uint8_t, Seen> seen;
  // Types whose last-hour line is already logged. A type leaves the set when it stops breathing,
  // so a renewed buff can be logged again.
  std::set<std::uint8_t> breathing;
};

// Logs changes rather than states: it is called every frame and compares with the memory before
// writing. The check for a new clock comes first, so a buff first seen with little time left gets
// its opening line and no extra "wearing out" line.
void announce_timer(BuffTimerMemory& memory, TimerLook look, std::uint8_t type, double start,
                    std::optional<std::uint32_t> duration, const TimerState& s) {
  if (s.breathing) {
    // insert reports true just for a type not yet in the set, which limits the line to one per
    // breathing spell.
    if (memory.breathing.insert(type).second)
      ORV_LOG(info, kLog, "buffs: {} in its last hour, icon breathes ({}s left)", buff_log_name(type),
              static_cast<std::int64_t>(s.secs_left));
  } else {
    memory.breathing.erase(type);
  }
  const auto it = memory.seen.find(type);
  // The exact comparison of doubles works because `start` is carried over from the clock, not
  // computed anew each frame.
  if (it == memory.seen.end() || it->second.start != start) {
    if (s.long_buff)
      ORV_LOG(info, kLog, "buffs: {} outlasts a logout, no timer ({}s left)", buff_log_name(type),
              duration ? std::to_string(*duration) : std::string("?"));
    else if (s.known)
      ORV_LOG(info, kLog, "buffs: {} ends at logout, {} timer, ends in {}s", buff_log_name(type),
              timer_look_name(look), static_cast<std::int64_t>(s.secs_left));
    else
      ORV_LOG(info, kLog, "buffs: {} has no known end, no timer", buff_log_name(type));
  } else if (s.low && !it->second.low && s.running) {
    ORV_LOG(info, kLog, "buffs: {} wearing out, {}s left", buff_log_name(type), static_cast<std::int64_t>(s.secs_left));
  } else if (!s.low && it->second.low) {
    // `low` drops back once the time is up, because buff_timer_state leaves it false for a timer
    // that no longer runs.
    ORV_LOG(info, kLog, "buffs: {} ran past its length, timer off", buff_log_name(type));
  }
  // Stored last, since the branches above need the values of the previous frame.
  memory.seen[type] = {start, s.low};
}

// Reads first and asks for write access just when the value differs, so an unchanged node is left
// untouched. An entity without a node is skipped.
void show_timer_child(engine::World& world, engine::Entity e, bool shown) {
  const engine::Node* node = world.get<engine::Node>(e);
  const engine::Display want = shown ? engine::Display::Flex : engine::Display::None;
  if (node && node->display != want) world.get_mut<engine::Node>(e)->display = want;
}

// A side passed as nullopt keeps its size: the bar's fill changes its width alone, the shade its
// height alone.
void size_timer_child(engine::World& world, engine::Entity e, std::optional<engine::Val> width, std::optional<engine::Val> height) {
  const engine::Node* node = world.get<engine::Node>(e);
  if (!node) return;
  if ((width && node->width != *width) || (height && node->height != *height)) {
    engine::Node next = *node;
    if (width) next.width = *width;
    if (height) next.height = *height;
    world.set_if_neq(e, next);
  }
}

}  // namespace

// An empty optional is unequal to every literal, so an unset variable falls through to the shade.
// The comparison is case-sensitive: "Bar" also gives the shade.
TimerLook parse_timer_look(std::optional<std::string_view> value) {
  if (value == "count") return TimerLook::Count;
  if (value == "blink") return TimerLook::Blink;
  if (value == "bar") return TimerLook::Bar;
  return TimerLook::Shade;
}

std::string_view timer_look_name(TimerLook look) {
  switch (look) {
    case TimerLook::Count: return "Count";
    case TimerLook::Blink: return "Blink";
    case TimerLook::Bar: return "Bar";
    case TimerLook::Shade: break;
  }
  return "Shade";
}

TimerLook timer_look() {
  // The static is initialised once, so the log line appears once and later changes to the
  // environment have no effect.
  static const TimerLook look = [] {
    const char* env = std::getenv("ORV_BUFF_TIMER");
    // getenv returns null for an unset variable, and a string_view must not be built from null.
    const TimerLook chosen = parse_timer_look(env ? std::optional<std::string_view>(env) : std::nullopt);
    ORV_LOG(info, kLog, "hud: buff timer look {}", timer_look_name(chosen));
    return chosen;
  }();
  return look;
}

// p1 has a period of 0.5 s and swings between 0.25 and 0.85, p2 takes 1.2 s between 0.55 and 1.0,
// and p3 takes 2.4 s between 0.7 and 1.0. All depend on engine time alone, so icons using the same
// pulse stay in step.
Pulses buff_pulses(double t) {
  const double a = 2.0 * std::numbers::pi * t;
  return {static_cast<float>(0.55 + 0.3 * std::cos(2.0 * a)), static_cast<float>(0.775 + 0.225 * std::cos(a / 1.2)),
          static_cast<float>(0.85 + 0.15 * std::cos(a / 2.4))};
}

TimerState buff_timer_state(TimerLook look, std::uint8_t type, double start, std::optional<std::uint32_t> duration,
                            double now, std::optional<std::uint8_t> kind) {
  TimerState s;
  s.known = duration.has_value();
  const std::uint32_t d = duration.value_or(0);
  s.long_buff = is_long_buff(type, s.known, d);
  // Goes negative once the buff has outlived its length; `running` and `breathing` both test for
  // that.
  s.secs_left = start + static_cast<double>(d) - now;
  const double r = s.secs_left;
  s.running = s.known && !s.long_buff && d != 0 && r > 0.0;
  if (s.running) {
    s.share_left = static_cast<float>(r / d);
    // A fifth of the length, held between 5 and 60 s: a 120 s buff is low from 24 s, a 10 s buff
    // from 5 s, a 600 s buff from 60 s. Count and Blink replace this with fixed limits.
    double threshold = std::min(60.0, std::max(5.0, d / 5.0));
    if (look == TimerLook::Count) threshold = 60.0;
    if (look == TimerLook::Blink) threshold = 10.0;
    s.low = r <= threshold;
    // Rounded up, so 59.2 s shows 60 and 0.3 s shows 1. As r is above 0 here, the count stays
    // within 1 to 60 and fits two digits.
    if (r <= 60.0) s.count = static_cast<std::uint32_t>(std::ceil(r));
    s.red_digits = r <= 10.0;
  }
  // Long buffs are never `running`, so they get no shade, bar or digits; this flag is their one
  // visible sign.
  s.breathing = s.long_buff && s.known && r > 0.0 && r <= 3600.0;
  const Pulses p = buff_pulses(now);
  switch (look) {
    case TimerLook::Blink: s.brightness = s.low ? p.p1 : s.breathing ? p.p3 : 1.0f; break;
    // && binds tighter than ?:, so the slow swing needs both `low` and kind 0, where a missing
    // kind counts as 0. A low buff of another kind keeps full brightness.
    case TimerLook::Bar: s.brightness = s.low && kind.value_or(0) == 0 ? p.p2 : s.breathing ? p.p3 : 1.0f; break;
    case TimerLook::Count:
    case TimerLook::Shade: s.brightness = s.breathing ? p.p3 : 1.0f; break;
  }
  return s;
}

void build_timer_children(engine::World& world, engine::Entity icon, std::uint8_t type, const Sheets& sheets,
                          TimerLook look) {
  using engine::Val;
  switch (look) {
    case TimerLook::Shade:
      // Begins at the top with no height; animate_buff_icons lets it grow downwards as time
      // passes.
      world.spawn(timer_node(Val::px(0), Val::px(0), Val::percent(100), Val::percent(0)),
                  engine::BackgroundColor{engine::Color::srgba(0.0f, 0.0f, 0.0f, 0.62f)},
                  TimerChild{TimerRole::Shade, 0, type}, engine::ChildOf{icon});
      break;
    case TimerLook::Bar: {
      // Top stays Auto so that the bottom offset set next pins the strip to the lower edge of the
      // icon.
      engine::Node back = timer_node(Val::px(0), Val::Auto, Val::percent(100), Val::percent(9));
      back.bottom = Val::px(0);
      const engine::Entity strip =
          world.spawn(back, engine::BackgroundColor{engine::Color::srgba(0.0f, 0.0f, 0.0f, 0.6f)},
                      TimerChild{TimerRole::BarBack, 0, type}, engine::ChildOf{icon});
      engine::Node fill = timer_node(Val::px(0), Val::px(0), Val::percent(100), Val::percent(100));
      // The fill is shown from the start because it sits inside the strip: showing or hiding the
      // strip is enough for both.
      fill.display = engine::Display::Flex;
      world.spawn(fill, engine::BackgroundColor{engine::Color::srgb(1.0f, 0.88f, 0.5f)},
                  TimerChild{TimerRole::Fill, 0, type}, engine::ChildOf{strip});
      break;
    }
    case TimerLook::Count: {
      engine::Node box = timer_node(Val::Auto, Val::Auto, Val::percent(100), Val::percent(40));
      box.right = Val::percent(2);
      box.bottom = Val::percent(1);
      // Packs the digits to the right, so a single digit stands in the corner.
      box.justify_content = engine::JustifyContent::FlexEnd;
      const engine::Entity count =
          world.spawn(box, TimerChild{TimerRole::CountBox, 0, type}, engine::ChildOf{icon});
      const engine::Handle<engine::Image>& sheet = sheets.images[kNumberSheet];
      for (std::uint8_t i = 0; i < 2; ++i) {
        engine::Node digit;
        digit.width = Val::percent(40);
        digit.height = Val::percent(100);
        digit.display = engine::Display::None;
        // The negative margin pulls the second digit over the edge of the first to close the gap
        // between the cells.
        if (i == 1) digit.margin.left = Val::percent(-8.4f);
        // A missing number sheet leaves the engine's default image, which draws white.
        world.spawn(digit, engine::ImageNode{sheet, engine::colors::white, timer_digit_cell(0)},
                    TimerChild{TimerRole::Digit, i, type}, engine::ChildOf{count});
      }
      break;
    }
    // Needs no children: the blink is the brightness put on the icon image itself.
    case TimerLook::Blink: break;
  }
}

void animate_buff_icons(engine::World& world) {
  const TimerLook look = timer_look();
  const BuffClock* clocks = world.get_resource<BuffClock>();
  const auto* time = world.get_resource<engine::Time>();
  const double now = time ? time->elapsed_secs_f64 : 0.0;
  BuffTimerMemory& memory = world.local<BuffTimerMemory>();

  std::map<std::uint8_t, TimerState> states;
  // Tints are gathered here and written after the loop, so no component is changed while the query
  // is being walked. The child list below is copied for the same reason.
  std::vector<std::pair<engine::Entity, engine::Color>> tints;
  for (auto [e, icon, image] : world.query<const BuffIcon, const engine::ImageNode>()) {
    TimerState s;
    const ClockEntry* clock = nullptr;
    if (clocks)
      if (const auto it = clocks->clocks.find(icon.buff_type); it != clocks->clocks.end()) clock = &it->second;
    // An icon without a clock keeps the default state: full brightness, no timer and no log line.
    if (clock) {
      const item_info::BuffEffect* row = item_info::buff_effect(icon.buff_type);
      s = buff_timer_state(look, icon.buff_type, clock->start, clock->duration, now,
                           row ? std::optional<std::uint8_t>(row->kind) : std::nullopt);
      announce_timer(memory, look, icon.buff_type, clock->start, clock->duration, s);
    }
    states[icon.buff_type] = s;
    const engine::Color want{s.brightness, s.brightness, s.brightness, 1.0f};
    if (image.color != want) tints.emplace_back(e, want);
  }
  for (auto [e, colour] : tints) world.get_mut<engine::ImageNode>(e)->color = colour;

  std::vector<std::pair<engine::Entity, TimerChild>> children;
  for (auto [e, child] : world.query<const TimerChild>()) children.emplace_back(e, child);
  for (const auto& [e, child] : children) {
    const auto it = states.find(child.buff_type);
    const TimerState s = it == states.end() ? TimerState{} : it->second;
    switch (child.role) {
      case TimerRole::BarBack: show_timer_child(world, e, s.running); break;
      // With 30 of 120 s left the fill is 25 percent wide, while the shade below would be 75
      // percent high.
      case TimerRole::Fill: size_timer_child(world, e, engine::Val::percent(s.share_left * 100.0f), std::nullopt); break;
      case TimerRole::Shade:
        size_timer_child(world, e, std::nullopt, engine::Val::percent((1.0f - s.share_left) * 100.0f));
        // A stopped timer has share 0 and so a full-height shade; hiding it here keeps the icon
        // from staying dark.
        show_timer_child(world, e, s.running);
        break;
      case TimerRole::CountBox: show_timer_child(world, e, s.count.has_value()); break;
      case TimerRole::Digit: {
        const std::string digits = s.count ? std::to_string(*s.count) : std::string();
        const bool shown = digits.size() > child.digit;
        show_timer_child(world, e, shown);
        // Leaves before the string is indexed: for "7" the second digit has no character to read.
        if (!shown) break;
        const std::uint32_t d = static_cast<std::uint32_t>(digits[child.digit] - '0');
        const engine::Color colour = s.red_digits ? red_digit_colour() : engine::colors::white;
        if (const engine::ImageNode* image = world.get<engine::ImageNode>(e)) {
          if (image->rect != timer_digit_cell(d) || image->color != colour) {
            engine::ImageNode next = *image;
            next.rect = timer_digit_cell(d);
            next.color = colour;
            world.set_if_neq(e, next);
          }
        }
        break;
      }
    }
  }
}

}  // namespace orv::hud
