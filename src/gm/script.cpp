/*
 * Plays the steps in ORV_GM, written as "seconds verb:argument" and separated by semicolons.
 * run_console_script takes at most one due step per run, and act_for turns it into acts, which go
 * out as messages for the same handling as clicks. A step is looked up against the console's state
 * at that moment, so its effect can depend on the steps before it. The parsers here are strict: a
 * bad argument yields no act and, for most verbs, a warning in the log.
 */
#include "gm/script.hpp"

#include "dev_core/acts_here.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "gm/command_table.hpp"
#include "gm/console.hpp"
#include "gm/helpers.hpp"
#include "gm/log_target.hpp"
#include "gm/systems.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"

#include <array>
#include <cctype>
#include <vector>

namespace orv::gm {
namespace {

struct ScriptState {
  // Index of the next step to run; it lives in the world between runs, so finished steps are not
  // repeated.
  std::size_t done = 0;
};

// Splits at semicolons, trims, and drops empty pieces: "1 open; ;2 tab:item" gives two steps. They
// are views into the script, which must stay alive while they are used.
std::vector<std::string_view> steps_of(std::string_view script) {
  std::vector<std::string_view> steps;
  std::size_t i = 0;
  while (i <= script.size()) {
    std::size_t j = script.find(';', i);
    if (j == std::string_view::npos) j = script.size();
    const std::string_view step = shell::trim(script.substr(i, j - i));
    if (!step.empty()) steps.push_back(step);
    i = j + 1;
  }
  return steps;
}

// Parses the size as an unsigned number and adds the sign afterwards in 64 bits, so -2147483648
// passes although its positive twin does not fit in 32 signed bits.
std::optional<std::int32_t> parse_i32(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
    // parse_unsigned accepts a leading "+", so without this test "-+5" would read as -5.
    if (!text.empty() && text.front() == '+') return std::nullopt;
  }
  const auto v = shell::parse_unsigned<std::uint32_t>(text);
  if (!v) return std::nullopt;
  const std::int64_t s = negative ? -std::int64_t{*v} : std::int64_t{*v};
  if (s < INT32_MIN || s > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(s);
}

// The keys a "set" step may write, besides the shared placeholder names.
constexpr std::array<std::string_view, 10> kFieldKeys = {"filter", "search", "char", "minutes", "level",
                                                         "pelk",   "x",      "y",    "dur",     "count"};

// There are three outcomes. A returned act is to be written; an empty result with understood still
// true means the step was dealt with here or through extra; reaching the end of the chain means
// the verb or its argument was not recognised. Branches rely on that fall-through when an argument
// does not fit.
std::optional<Act> act_for(engine::World& world, std::string_view verb, std::string_view arg, bool& understood,
                           std::vector<Act>& extra) {
  understood = true;
  const Console& console = world.resource<Console>();
  const auto* panes = world.get_resource<ui::Panes>();
  const bool open = panes && panes->is_open(kPane);
  if (verb == "tab") {
    if (auto t = tab_named(arg)) return Act{act::Tab{*t}};
  } else if (verb == "open" || verb == "close") {
    // Toggle flips the pane, so it is added only when the wanted state differs from the present
    // one: "open" on an open console adds none. It goes ahead of the tab act, so "open:item" opens
    // first and then changes tab.
    if ((verb == "open") != open) extra.push_back(act::Toggle{});
    if (auto t = tab_named(arg)) extra.push_back(act::Tab{*t});
    return std::nullopt;
  } else if (verb == "refresh") {
    return Act{act::Refresh{}};
  } else if (verb == "player") {
    return Act{act::PickPlayer{std::string(arg)}};
  } else if (verb == "act") {
    // The label is looked up among the buttons, then the presets, and "Move" comes last, so a
    // button wins over a preset of the same name. The acts carry the index found.
    const auto buttons = player_buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (shell::equals_ascii_ignoring_case(buttons[i].label, arg)) return Act{act::PlayerAction{static_cast<std::uint32_t>(i)}};
    const auto presets = value_presets();
    for (std::size_t i = 0; i < presets.size(); ++i)
      if (shell::equals_ascii_ignoring_case(presets[i].label, arg)) return Act{act::PlayerPreset{static_cast<std::uint32_t>(i)}};
    if (shell::equals_ascii_ignoring_case(arg, "Move")) return Act{act::MovePlayer{}};
  } else if (verb == "group") {
    const auto groups = command_groups();
    for (std::size_t i = 0; i < groups.size(); ++i)
      if (shell::starts_with_ascii_ignoring_case(groups[i].name, arg)) return Act{act::Group{static_cast<std::uint32_t>(i)}};
  } else if (verb == "cmd") {
    // Only the console's current group is searched, so a "group" step has to come before a "cmd"
    // step for another group. The cap keeps the index at 6 or below.
    const auto rows = command_groups()[std::min<std::size_t>(console.group, 6)].rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (shell::equals_ascii_ignoring_case(rows[i].label, arg)) return Act{act::Command{static_cast<std::uint32_t>(i)}};
  } else if (verb == "choose") {
    const std::size_t eq = arg.find('=');
    if (eq != std::string_view::npos) {
      // The act gets the name handed back by the lookup, not the slice of script text, which ends
      // with this run.
      const std::string_view name = shared_placeholder_name(arg.substr(0, eq));
      const auto row = shell::parse_unsigned<std::uint32_t>(arg.substr(eq + 1));
      if (!name.empty() && row) return Act{act::Choose{*row, name}};
    }
  } else if (verb == "set") {
    const std::size_t eq = arg.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view key = arg.substr(0, eq);
    // Fields are written directly, with no act, so only known keys are let through and a misspelt
    // one is reported.
    const bool known = std::ranges::find(kFieldKeys, key) != kFieldKeys.end() || !shared_placeholder_name(key).empty();
    if (known) world.init_resource<ui::Fields>().set(kPane, key, std::string(arg.substr(eq + 1)));
    else ORV_LOG(warn, kLog, "gm: no field {}", key);
    return std::nullopt;
  } else if (verb == "run") {
    return Act{act::SendCommand{}};
  } else if (verb == "item") {
    const std::size_t slash = arg.find('/');
    if (slash != std::string_view::npos) {
      // Expects "group/index", as in "7/12". A group above 255 or an index above 65535 does not
      // parse, and the step counts as not understood.
      const auto g = shell::parse_unsigned<std::uint8_t>(arg.substr(0, slash));
      const auto i = shell::parse_unsigned<std::uint16_t>(arg.substr(slash + 1));
      if (g && i) return Act{act::PickItem{*g, *i}};
    }
  } else if (verb == "level" || verb == "opt") {
    if (auto n = parse_i32(arg)) {
      const std::int64_t current = verb == "level" ? console.plan.level : console.plan.option;
      // The script names the level wanted, but the act carries a step. At level 9, "level:13"
      // becomes a step of 4, and apply_item_act then applies the limits. The difference is taken
      // in 64 bits so it cannot overflow.
      const auto by = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{*n} - current, INT32_MIN, INT32_MAX));
      if (verb == "level") return Act{act::LevelStep{by}};
      return Act{act::OptionStep{by}};
    }
  } else if (verb == "exc") {
    if (auto b = shell::parse_unsigned<std::uint8_t>(arg)) return Act{act::ToggleExcellent{*b}};
  } else if (verb == "luck") {
    return Act{act::ToggleLuck{}};
  } else if (verb == "skill") {
    return Act{act::ToggleSkill{}};
  } else if (verb == "anc") {
    return Act{act::NextAncient{}};
  } else if (verb == "to") {
    return Act{act::Target{static_cast<std::uint8_t>(arg == "picked" ? 1 : 0)}};
  } else if (verb == "create") {
    return Act{act::Create{}};
  } else if (verb == "preset") {
    const auto n = parse_u64_field(arg);
    if (const auto* v = std::get_if<std::uint64_t>(&n)) return Act{act::PickRecent{static_cast<std::size_t>(*v)}};
  }
  understood = false;
  return std::nullopt;
}

}  // namespace

// The order of the tests decides the error: nothing at all is Empty, a lone "+" or any other
// character is InvalidDigit. Once only digits are left, a failed parse means the number does not
// fit, so 18446744073709551616 gives TooLarge.
std::variant<std::uint64_t, U64Error> parse_u64_field(std::string_view text) {
  if (text.empty()) return U64Error::Empty;
  std::string_view digits = text.front() == '+' ? text.substr(1) : text;
  if (digits.empty()) return U64Error::InvalidDigit;
  for (char c : digits)
    if (c < '0' || c > '9') return U64Error::InvalidDigit;
  const auto v = shell::parse_unsigned<std::uint64_t>(digits);
  if (!v) return U64Error::TooLarge;
  return *v;
}

std::optional<std::uint32_t> tab_named(std::string_view argument) {
  if (argument.empty()) return std::nullopt;
  const std::string arg = shell::ascii_lower(argument);
  constexpr std::string_view kLabels[] = {"players", "commands", "item maker"};
  constexpr std::string_view kWords[] = {"players", "commands", "item"};
  // Either side may be the shorter one: "it" matches because "item maker" begins with it, and
  // "items" because it begins with "item". Both give tab 2.
  for (std::uint32_t i = 0; i < 3; ++i)
    if (kLabels[i].starts_with(arg) || std::string_view(arg).starts_with(kWords[i])) return i;
  return std::nullopt;
}

void run_console_script(engine::World& world) {
  const std::optional<std::string> script = shell::env_text("ORV_GM");
  if (!script) return;
  ScriptState& state = world.local<ScriptState>();
  // The script acts as the hero and sends commands.
  if (!dev::acts_here(world, "ORV_GM")) return;
  const std::vector<std::string_view> steps = steps_of(*script);
  if (state.done >= steps.size()) return;
  // Steps are taken in the order written, not sorted by time, so one that is not yet due holds
  // back those after it.
  const std::string_view step = steps[state.done];
  const std::size_t space = step.find(' ');
  if (space == std::string_view::npos) return;
  const float now = console_now(world);
  if (auto due = shell::parse_float(step.substr(0, space)); due && *due > now) return;
  // Counted before the step is interpreted, so one that is not understood is logged once and not
  // tried again.
  ++state.done;
  ORV_LOG(info, kLog, "gm: dev step {}", step);
  const std::string_view action = shell::trim(step.substr(space + 1));
  const std::size_t colon = action.find(':');
  const std::string_view verb = action.substr(0, colon);
  // Only the first colon separates verb and argument; later ones stay in the argument. Without a
  // colon the whole action is the verb.
  const std::string_view arg = colon == std::string_view::npos ? std::string_view() : action.substr(colon + 1);
  bool understood = true;
  std::vector<Act> acts;
  if (auto a = act_for(world, verb, arg, understood, acts)) acts.insert(acts.begin(), std::move(*a));
  if (!understood) ORV_LOG(warn, kLog, "gm: dev step not understood: {}", step);
  for (Act& a : acts) world.write(std::move(a));
}

}  // namespace orv::gm
