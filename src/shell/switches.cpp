/*
 * Turns environment variables into typed values. An accessor with a parser takes the raw text from
 * env_text, lends it to the parser through view and keeps the answer in a once cell of its own.
 * That an unset variable gave nothing is remembered in the same way, so changing a variable after
 * the first use has no effect there. switch_present, env_text and quiet_test_run hold no cell and
 * see the environment as it is at each call.
 */
#include "shell/switches.hpp"

#include "shell/text.hpp"

#include "engine/os/once_cell.hpp"

#include <cstdlib>

namespace orv::shell {
namespace {

// Lends the text without copying it. The accessors pass the temporary that env_text returns, which
// lives until the end of the whole expression, so a parser may read the view but must return a
// copy or a number, as parse_stage does.
std::optional<std::string_view> view(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return std::string_view(*text);
}

}  // namespace

bool switch_present(const char* name) { return std::getenv(name) != nullptr; }

bool quiet_test_run() {
  return (switch_present("ORV_OFFSCREEN") || switch_present("ORV_USER")) && !switch_present("ORV_CENSUS") &&
         !switch_present("ORV_TELEMETRY");
}

std::optional<std::string> env_text(const char* name) {
  const char* value = std::getenv(name);
  // Null is tested first because is_utf8 takes a string_view, which can't be built from a null
  // pointer.
  if (!value || !is_utf8(value)) return std::nullopt;
  return std::string(value);
}

// Compares whole pieces, so "a,bc" holds "bc" but not "b", and an item that itself contains a
// comma is never found. An empty list is one empty piece and therefore holds the empty item.
bool list_holds(std::string_view list, std::string_view item) {
  while (true) {
    const std::size_t comma = list.find(',');
    if (list.substr(0, comma) == item) return true;
    if (comma == std::string_view::npos) return false;
    list.remove_prefix(comma + 1);
  }
}

std::optional<std::string> parse_stage(std::optional<std::string_view> value) {
  if (!value || value->empty()) return std::nullopt;
  return std::string(*value);
}

const std::optional<std::string>& orv_stage() {
  static engine::OnceCell<std::optional<std::string>> cell;
  return cell.get_or_init([] { return parse_stage(view(env_text("ORV_STAGE"))); });
}

const std::optional<std::string>& orv_clerk_look() {
  static engine::OnceCell<std::optional<std::string>> cell;
  return cell.get_or_init([] { return env_text("ORV_CLERK_LOOK"); });
}

const std::optional<std::string>& orv_wear() {
  static engine::OnceCell<std::optional<std::string>> cell;
  return cell.get_or_init([] { return env_text("ORV_WEAR"); });
}

// "1.5, 2" gives the pair 1.5 and 2. With "1,2,3" the second side is "2,3", which is no number, so
// the whole value is dropped.
std::optional<std::pair<float, float>> parse_stall(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  auto comma = value->find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto x = parse_float(trim(value->substr(0, comma)));
  auto y = parse_float(trim(value->substr(comma + 1)));
  if (!x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

const std::optional<std::pair<float, float>>& orv_stall() {
  static engine::OnceCell<std::optional<std::pair<float, float>>> cell;
  return cell.get_or_init([] { return parse_stall(view(env_text("ORV_STALL"))); });
}

// An empty optional compares unequal to both words, which is how an unset variable ends up as 2.
std::uint8_t parse_windows_style(std::optional<std::string_view> value) {
  if (value == "original") return 0;
  if (value == "optimized") return 1;
  return 2;
}

std::uint8_t orv_windows() {
  static engine::OnceCell<std::uint8_t> cell;
  return cell.get_or_init([] { return parse_windows_style(view(env_text("ORV_WINDOWS"))); });
}

std::optional<float> parse_stuck_fake(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  return parse_float(*value);
}

const std::optional<float>& orv_stuck_fake() {
  static engine::OnceCell<std::optional<float>> cell;
  return cell.get_or_init([] { return parse_stuck_fake(view(env_text("ORV_STUCK_FAKE"))); });
}

std::optional<std::uint8_t> parse_mana_at(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  // Two limits apply: 200 fits the byte and is capped to 10 below, while 256 overflows it and
  // gives nothing, as if unset.
  auto number = parse_unsigned<std::uint8_t>(*value);
  if (!number) return std::nullopt;
  return *number > 10 ? std::uint8_t{10} : *number;
}

const std::optional<std::uint8_t>& orv_mana_at() {
  static engine::OnceCell<std::optional<std::uint8_t>> cell;
  return cell.get_or_init([] { return parse_mana_at(view(env_text("ORV_MANA_AT"))); });
}

PhoneSwitch orv_phone() {
  static engine::OnceCell<PhoneSwitch> cell;
  // Both flags come from one read, so they are opposites in the kept value.
  return cell.get_or_init([] {
    bool set = switch_present("ORV_PHONE");
    return PhoneSwitch{set, !set};
  });
}

bool orv_offscreen() {
  static engine::OnceCell<bool> cell;
  return cell.get_or_init([] { return switch_present("ORV_OFFSCREEN"); });
}

double parse_water_at(std::optional<std::string_view> value) {
  if (!value) return 0.0;
  return parse_double(*value).value_or(0.0);
}

double orv_water_at() {
  static engine::OnceCell<double> cell;
  return cell.get_or_init([] { return parse_water_at(view(env_text("ORV_WATER_AT"))); });
}

}  // namespace orv::shell
