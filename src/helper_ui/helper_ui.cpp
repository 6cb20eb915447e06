/*
 * Turns the helper window's environment values, actions and running costs into settings and text.
 * open_helper_on_enter is the one function here that touches the world: it runs the two small
 * parsers over environment values, then opens the pane and fills in Ui. The rest work from their
 * arguments alone and keep no state. action_text relies on flag_text for the flag it may carry,
 * and helper_cost_lines builds both of its lines from a single per-minute cost.
 */
#include "helper_ui/helper_ui.hpp"

#include "canvas/text_metrics.hpp"
#include "helper_core/rules.hpp"
#include "i18n/text_table.hpp"
#include "player_core/skill_kinds.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "ui/panes.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace orv::helper_ui {

bool open_asks_for_helper(std::optional<std::string_view> value) { return value && shell::list_holds(*value, "helper"); }

// A missing or unreadable value gives nothing, so the caller keeps its current tab. A number past
// the last tab is lowered to it: "7" gives 2.
std::optional<std::uint8_t> parse_helper_tab(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  const std::optional<std::uint8_t> n = shell::parse_unsigned<std::uint8_t>(*value);
  if (!n) return std::nullopt;
  return std::min<std::uint8_t>(*n, 2);
}

// Opens the pane directly, without the level gate that the button and the shortcut pass through.
void open_helper_on_enter(engine::World& world) {
  if (!open_asks_for_helper(shell::env_text("ORV_OPEN"))) return;
  if (ui::Panes* panes = world.get_resource_mut<ui::Panes>()) panes->open_right(kPane);
  Ui& ui = world.resource_mut<Ui>();
  if (const std::optional<std::uint8_t> tab = parse_helper_tab(shell::env_text("ORV_HELPER_TAB"))) ui.tab = *tab;
  ui.refresh_fields = true;
}

std::string flag_text(const Flag& f) {
  // Indexed by the numeric value of FlagKey, so the names must stay in the enum's order; the same
  // holds for ActionKind in action_text.
  static constexpr std::array<const char*, 21> kNames{"Potion", "Heal", "Home", "Delay", "Cond", "Combo", "Swing",
                                                      "PartyBuff", "PartyHeal", "Row", "Tick", "BuffSummon", "AutoSummon",
                                                      "Repair", "PickAll", "Jewel", "Set", "Pelk", "Exc", "Extra", "Raven"};
  const char* name = kNames[static_cast<std::size_t>(f.key)];
  switch (f.key) {
    case FlagKey::Delay:
    case FlagKey::Cond:
    case FlagKey::Row: return fmt::format("{}({})", name, f.a);
    case FlagKey::Tick: return fmt::format("{}({}, {})", name, f.a, f.b);
    default: return name;
  }
}

std::string action_text(const Action& a) {
  static constexpr std::array<const char*, 24> kNames{"Tab", "Hunt", "Pick", "Roam", "Stack", "Mode", "Flag", "Slot",
                                                      "Choose", "Setting", "Attacking", "Ee", "More", "Save", "Reset",
                                                      "Close", "Add", "Delete", "Row", "Scroll", "Recast", "SetHome",
                                                      "Play", "Raven"};
  const char* name = kNames[static_cast<std::size_t>(a.kind)];
  switch (a.kind) {
    // The flag's own text is nested, for example Flag(Tick(1, 2)).
    case ActionKind::Flag: return fmt::format("Flag({})", flag_text(a.flag));
    case ActionKind::Slot:
    case ActionKind::Setting:
    case ActionKind::Attacking:
    case ActionKind::More: return fmt::format("{}({}, {})", name, a.a, a.b);
    case ActionKind::Save:
    case ActionKind::Reset:
    case ActionKind::Close:
    case ActionKind::Add:
    case ActionKind::Delete:
    case ActionKind::SetHome:
    case ActionKind::Play: return name;
    default: return fmt::format("{}({})", name, a.a);
  }
}

std::string group_thousands(std::uint64_t n) { return shell::grouped_digits(n); }

// `running` is in seconds, and the rate steps up with each full hour until the fourth. At level
// 200, price 10 and under an hour, 100 * 200 * 20 * 10 / 10000 gives 40 a minute, or 32 for a
// golden member; fractions are dropped.
std::pair<std::string, std::string> helper_cost_lines(std::uint16_t level, const helper::Setup& s, bool golden,
                                                      std::uint32_t running) {
  static constexpr std::array<std::uint64_t, 5> kSteps{20, 25, 30, 40, 50};
  const std::uint64_t t = kSteps[std::min<std::uint32_t>(running / 3600, 4)];
  const std::uint64_t price = helper::helper_price(s);
  // Fault mended: the cost stays in 64 bits all the way to the text.
  const std::uint64_t cost = (golden ? 80u : 100u) * std::uint64_t{level} * t * price / 10000;
  std::string first = i18n::fill_placeholders(
      i18n::tr("helper_ui.costs_cost_pelk_per_minute"),
      {{"cost", group_thousands(cost)}, {"golden", golden ? std::string(i18n::tr("helper_ui.golden_member_20")) : std::string()}});
  const std::string hour = group_thousands(60 * cost);
  // From 14400 seconds the top step is reached, so no rise is announced. Before that the minutes
  // left are rounded up: 61 seconds to go shows 2, and 60 shows 1.
  std::string second = running >= 14400
                           ? i18n::fill_placeholders(i18n::tr("helper_ui.about_cost_an_hour"), {{"cost", hour}})
                           : i18n::fill_placeholders(i18n::tr("helper_ui.about_cost_an_hour_rises"),
                                                     {{"cost", hour}, {"m", (3659 - running % 3600) / 60}});
  return {std::move(first), std::move(second)};
}

// The advances count in thousandths of the text size, so a sum of 5000 at size 10 is 50 units
// wide.
float label_width(std::string_view text, float size) {
  return static_cast<float>(canvas::advance_sum(text, canvas::WrapFont::Regular)) * 10.0f / 1000.0f * size / 10.0f;
}

}  // namespace orv::helper_ui
