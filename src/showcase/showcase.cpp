/*
 * Holds the showcase's settings, tips and start and end rules. loader.txt is parsed into a
 * LoaderConfig that keeps a default wherever a line gives nothing usable, and initial_showcase
 * combines it with the seed and the current Hold into the starting state. After that, the run
 * conditions read the resource: showcase_active gates the running systems, and showcase_over asks
 * for a fresh Hold at each call, so a finished download or update can let the showcase end.
 */
#include "showcase/showcase.hpp"
#include "update/events.hpp"

#include "engine/core/time.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <span>
#include <chrono>
#include <cmath>

namespace orv::showcase {
namespace {

constexpr std::string_view kDesktopTips[] = {
    "Press Z to start the Helper, and Z again to stop it.",
    "Lost far from town? M lists every map you can warp to. Click one and you are there.",
    "D opens the Command Window: party, guild, trade and the rest as buttons.",
    "Enter opens the chat line. Start with ~ to talk to your party, or @ for your guild.",
    "F1 lists every key and chat command.",
    "Save a line with /1 hello, then Alt and 1 say it for you.",
    "Hold Ctrl and click to attack a player. Press N, then click anything to look it up.",
    "Open the map with Tab, then Ctrl and click a spot: your party sees a ping where to meet.",
};
constexpr std::string_view kTouchTips[] = {
    "Drag a finger on the world to walk. Lift it to stop.",
    "Tap the coordinates in the top left to open the Move list and warp to another map.",
    "Tap another player to trade, invite them to your party, whisper or add them as a friend.",
    "Drag from the skill button toward the target to aim, then lift your finger to cast.",
    "The Map button under the coordinates shows where you are. The Chat button sits over your potion slots.",
    "Phone getting warm? Menu, then Option: a lower frame rate and 3D resolution keep it cool.",
    "Open the map and tap a spot to ping it: your party sees where to meet.",
    "The PvE / PvP switch keeps you from hitting a player by mistake.",
};
constexpr std::string_view kCommonTips[] = {
    "Trading and personal stores open at level 6.",
    "Global chat opens at level 10. Start a line with /post and the whole server hears you.",
    "Think before you spend stat points. A Stat Reset from the Tarn Gold shop takes them back, but only once every 3 days.",
    "Not sure what an item or monster does? Look up in the Command Window opens its wiki page.",
    "From level 20 the Helper hunts, drinks potions and picks up drops for you. It costs Pelk by the minute.",
    "Keep some Pelk back for potions before you spend it all on gear.",
    "A plain click never hits another player unless they have turned outlaw.",
    "From level 60 a ship sails from Quellmira's pier to the island of Seravond.",
    "The Golden Tarn roams the new lands at random times, and the whole server can join the hunt.",
    "Golden invasions come with no warning. Whoever is out hunting finds them first.",
    "The Zezu Diri, Glacier Colossus, Aurora Queen and Frost Dragon wait in the new lands. Bring a party.",
    "A Lunethe's summons fight beside her, follow her to every map and grow stronger with her buffs.",
    "Golden Member gives every character on your account 35% more experience, 15% more drops and a gold crown by their name.",
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A whole word as a finite number. Not-a-number and infinities are refused: they would survive
// the clamps and wreck the camera.
std::optional<float> number(std::string_view word) {
  // strtof needs a terminated string, which a view does not promise, hence the copy. Comparing end
  // with the full length refuses words such as "12x".
  std::string text(word);
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// from_chars takes no leading plus, so one is stripped here: "+205" gives 205. A minus sign,
// trailing characters or a value beyond 32 bits gives nothing.
std::optional<std::uint32_t> coordinate(std::string_view s) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::uint32_t v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// Words that are not numbers are passed over, so "zoom about 900" still yields 900.
std::optional<float> first_number(std::span<const std::string_view> values) {
  for (std::string_view v : values) {
    if (auto n = number(v)) return n;
  }
  return std::nullopt;
}

}  // namespace

// Lines are applied in order, so a repeated key overrides the earlier one, and unknown keys are
// ignored.
LoaderConfig parse_loader_config(std::string_view text) {
  LoaderConfig config;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The last line may lack a newline; text then becomes empty and the loop ends after this line.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Without a '#' find returns npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    const std::vector<std::string_view> words = shell::words(line);
    if (words.empty()) continue;
    const std::string_view key = words[0];
    const std::span<const std::string_view> values(words.data() + 1, words.size() - 1);
    if (key == "zoom") {
      if (auto n = first_number(values)) config.zoom = *n;
      // A number out of range is pulled to the nearest limit rather than dropped: "zoom 50"
      // becomes 300.
      config.zoom = std::clamp(config.zoom, 300.0f, 3000.0f);
    } else if (key == "rise") {
      if (auto n = first_number(values)) config.rise = *n;
      config.rise = std::clamp(config.rise, 0.0f, 1500.0f);
    } else if (key == "lift") {
      if (auto n = first_number(values)) config.lift = *n;
    } else if (key == "fade") {
      std::vector<float> n;
      for (std::string_view v : values) {
        if (auto x = number(v)) n.push_back(*x);
      }
      // Exactly three readable numbers are needed, otherwise the earlier fade stays whole. The two
      // radii are taken as given.
      if (n.size() == 3) config.fade = {n[0], n[1], std::clamp(n[2], 0.0f, 99.0f)};
    } else if (key == "spots") {
      std::vector<std::pair<std::uint32_t, std::uint32_t>> spots;
      for (std::string_view v : values) {
        // Both halves of a pair must sit in one word, as in "205,128"; a half that cannot be read
        // drops that pair alone.
        const std::size_t comma = v.find(',');
        if (comma == std::string_view::npos) continue;
        auto x = coordinate(v.substr(0, comma));
        auto y = coordinate(v.substr(comma + 1));
        if (x && y) spots.emplace_back(*x, *y);
      }
      // The list is replaced only by a non-empty one. initial_showcase takes a remainder by its
      // size, which must not be zero.
      if (!spots.empty()) config.spots = std::move(spots);
    }
  }
  return config;
}

LoaderConfig read_loader_config() {
  const paths::FileBytes file = paths::resolve_data_file(paths::data_dir() / "loader.txt");
  if (!file.ok()) return {};
  return parse_loader_config(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
}

std::string describe(const LoaderConfig& c) {
  std::string spots;
  for (const auto& [x, y] : c.spots) spots += fmt::format(" {},{}", x, y);
  return fmt::format("zoom {} rise {} lift {} fade {} {} {} spots{}", c.zoom, c.rise, c.lift, c.fade[0], c.fade[1],
                     c.fade[2], spots);
}

std::uint32_t wall_clock_seed() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  if (since.count() < 0) return 0;
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  // The cast keeps the low 32 bits, so the seed runs through its whole range about every 4.3
  // seconds.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(nanos));
}

std::vector<std::string_view> tips(bool phone) {
  std::vector<std::string_view> list;
  if (phone) {
    list.assign(std::begin(kTouchTips), std::end(kTouchTips));
  } else {
    list.assign(std::begin(kDesktopTips), std::end(kDesktopTips));
  }
  list.insert(list.end(), std::begin(kCommonTips), std::end(kCommonTips));
  return list;
}

std::string_view tip_for(std::uint32_t seed, bool phone) {
  const auto list = tips(phone);
  // The lowest three bits are dropped before the remainder. With 21 tips, seed 200 gives 25 % 21 =
  // 4, the fifth tip.
  return list[(seed >> 3) % list.size()];
}

// A running update holds the showcase for its first five seconds only, while a download or the
// switch holds it for as long as it lasts.
bool held(const Hold& h) { return h.switch_set || h.downloading || (h.update_running && h.update_age_secs < 5.0f); }

Hold current_hold() {
  Hold hold{shell::switch_present("ORV_SHOWCASE")};
  hold.downloading = update::update_fetching().load();
  hold.update_running = update::update_running().load();
  // Without a recorded start the age stays 0, so a running update then counts as just started and
  // holds.
  if (auto start = update::last_update_start())
    hold.update_age_secs = std::chrono::duration<float>(std::chrono::steady_clock::now() - *start).count();
  return hold;
}

Showcase initial_showcase(std::uint32_t seed, bool timed, const Hold& hold, LoaderConfig config, bool phone) {
  Showcase s;
  s.timed = timed;
  s.config = std::move(config);
  s.tip = std::string(tip_for(seed, phone));
  s.active = held(hold) || timed;
  // Setting the lowest bit keeps the state from being zero, a value the generator in draw could
  // not leave.
  s.random_state = seed | 1u;
  // Reduced to a valid index into spots: seed 6 with the four default spots gives 7 % 4 = 3.
  s.spot_counter = static_cast<std::uint32_t>((seed | 1u) % s.config.spots.size());
  return s;
}

bool over(const Showcase& s, bool is_held, float now) {
  // A hold outweighs the clock. An untimed showcase ends as soon as the hold is gone; a timed one
  // also needs end_at to be set and reached, so it keeps running while end_at is empty.
  return s.active && !is_held && (!s.timed || (s.end_at && *s.end_at <= now));
}

bool showcase_active(engine::World& world) {
  const Showcase* s = world.get_resource<Showcase>();
  return s && s->active;
}

bool showcase_over(engine::World& world) {
  const Showcase* s = world.get_resource<Showcase>();
  // The null check comes first, so Time is read only when a Showcase exists.
  return s && over(*s, held(current_hold()), world.resource<engine::Time>().elapsed_secs);
}

}  // namespace orv::showcase
