/*
 * Moves one character's party preferences between a text file, the Settings resource and the
 * server. load_party_settings fills the resource once the hero's name is known. rule_buttons turns
 * a press into a changed copy, which is saved, announced and put back as the resource.
 * new_party_rules applies the stored rules to a party the hero has just begun to lead. Two
 * commands are kept apart: /partyrules changes the present party, /partyprefs tells the server
 * what the hero prefers.
 */
#include "party/settings.hpp"

#include "canvas/canvas.hpp"
#include "dev_core/acts_here.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/os/files.hpp"
#include "engine/ui/interaction.hpp"
#include "net/server.hpp"
#include "party/components.hpp"
#include "party/log_target.hpp"
#include "party_core/rules_toggle.hpp"
#include "paths/folders.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "ui/panes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace orv::party {
namespace {

constexpr std::array<std::uint16_t, 8> kJoinSteps{0, 50, 100, 150, 200, 250, 300, 350};
constexpr std::array<std::uint16_t, 9> kMaxSteps{0, 50, 100, 150, 200, 250, 300, 350, 400};

// Zero is both "no limit" and the answer to bad input: "+150" gives 150, while an empty text,
// "150x", "-5" or "70000" gives 0.
std::uint16_t level_value(std::string_view v) {
  if (v.starts_with('+')) v.remove_prefix(1);
  std::uint32_t n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (v.empty() || ec != std::errc{} || end != v.data() + v.size() || n > 65535) return 0;
  return static_cast<std::uint16_t>(n);
}

AutoMode mode_value(std::string_view v) {
  if (v == "anyone") return AutoMode::Anyone;
  if (v == "friends") return AutoMode::Friends;
  return AutoMode::Ask;
}

std::string_view mode_word(AutoMode m) {
  switch (m) {
    case AutoMode::Anyone: return "anyone";
    case AutoMode::Friends: return "friends";
    case AutoMode::Ask: break;
  }
  return "ask";
}

std::string one_line(const Settings& s) {
  std::string text = settings_text(s);
  std::ranges::replace(text, '\n', ' ');
  return text;
}

void chat_command(engine::World& world, std::string_view line) {
  const auto* stats = world.get_resource<canvas::Stats>();
  if (const auto* server = world.get_resource<net::Server>()) net::send_chat_line(*server, stats ? stats->name : "", line);
}

constexpr std::size_t kMaxFileBytes = 64 * 1024;

// The text of a plain file. A link could point anywhere: the preferences are read only from a
// file of their own, at most 64 KiB.
std::optional<std::string> read_text(const std::filesystem::path& path) {
  std::error_code ec;
  // symlink_status looks at the entry itself, so a link fails this test even when its target is a
  // plain file. A missing path fails it too, and ec keeps that from throwing.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) return std::nullopt;
  auto text = engine::os::read_text_file(path.string(), kMaxFileBytes);
  if (!text) return std::nullopt;
  return std::move(*text);
}

// Written whole through a temporary file of its own that is renamed over the old one, so a
// failed write never leaves half a file. Something standing at the path that cannot be read (a
// link, a file too large or not ours to read) is the player's and is never written over.
std::optional<std::string> save(const Settings& s) {
  if (!paths::create_user_dir()) return "the user folder cannot be made";
  const std::filesystem::path path = settings_path(s.name);
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)) && !read_text(path))
    return fmt::format("{} cannot be read, so it is kept as it is", path.string());
  if (auto written = engine::os::write_file_atomic(path.string(), settings_text(s)); !written)
    return fmt::format("{}: {}", path.string(), written.error);
  return std::nullopt;
}

// Finds the first allowed step after current and wraps to 0 when none is left; 0 itself is never
// put to allowed. A value outside the table, such as 175 from an edited file, counts as the first
// entry, so the search begins at 50.
template <std::size_t N>
std::uint16_t next_step(const std::array<std::uint16_t, N>& steps, std::uint16_t current, auto allowed) {
  auto at = std::ranges::find(steps, current);
  if (at == steps.end()) at = steps.begin();
  for (auto it = at + 1; it != steps.end(); ++it)
    if (allowed(*it)) return *it;
  return 0;
}

}  // namespace

std::string file_safe_name(std::string_view name) {
  std::string out;
  for (const char c : name) {
    // Without the cast, bytes above 127 could be negative and would not print as two hex digits.
    // The '%' is escaped as well (%25), so two different names never share a result: "a b" becomes
    // "a%20b".
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-')
      out += c;
    else out += fmt::format("%{:02X}", u);
  }
  return out;
}

std::filesystem::path settings_path(std::string_view name) {
  return paths::user_dir() / fmt::format("party-{}.txt", file_safe_name(name));
}

// Only keys found in the text are changed, so one text can be laid over another. A repeated key
// takes its last value and an unknown one is passed over.
void parse_settings(Settings& s, std::string_view text) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
    const std::string_view token = shell::trim(text.substr(start, end - start));
    start = end + 1;
    const std::size_t eq = token.find('=');
    if (token.empty() || eq == std::string_view::npos) continue;
    const std::string_view key = token.substr(0, eq), value = token.substr(eq + 1);
    if (key == "pelk") s.pelk_shared = value == "shared";
    else if (key == "join") s.join_on = value == "on";
    else if (key == "requests") s.auto_requests = mode_value(value);
    else if (key == "invites") s.auto_invites = mode_value(value);
    else if (key == "level") s.join_level = level_value(value);
    else if (key == "max") s.max_level = level_value(value);
  }
  // An upper limit below the lower one is raised to it: level=200 max=100 ends as 200 and 200.
  // Zero is exempt because it means no upper limit.
  if (s.max_level != 0 && s.max_level < s.join_level) s.max_level = s.join_level;
}

std::string settings_text(const Settings& s) {
  return fmt::format("pelk={}\njoin={}\nrequests={}\ninvites={}\nlevel={}\nmax={}\n", s.pelk_shared ? "shared" : "picker",
                     s.join_on ? "on" : "off", mode_word(s.auto_requests), mode_word(s.auto_invites), s.join_level,
                     s.max_level);
}

std::vector<std::string> rule_lines(bool old_pelk, bool old_join, bool new_pelk, bool new_join) {
  std::vector<std::string> lines;
  if (old_pelk != new_pelk) lines.push_back(fmt::format("/partyrules pelk {}", new_pelk ? "shared" : "picker"));
  if (old_join != new_join) lines.push_back(fmt::format("/partyrules join {}", new_join ? "on" : "off"));
  return lines;
}

std::string prefs_line(const Settings& s) {
  return fmt::format("/partyprefs pelk {} join {}", s.pelk_shared ? "shared" : "picker", s.join_on ? "on" : "off");
}

// With max 200 the clicks go 0, 50, 100, 150, 200 and back to 0, so a click never takes the join
// level past the maximum.
std::uint16_t next_join_level(std::uint16_t join, std::uint16_t max) {
  return next_step(kJoinSteps, join, [max](std::uint16_t v) { return max == 0 || v <= max; });
}

// With join 150 the clicks go 0, 150, 200 and on to 400, then back to 0; steps below join are
// skipped.
std::uint16_t next_max_level(std::uint16_t join, std::uint16_t max) {
  return next_step(kMaxSteps, max, [join](std::uint16_t v) { return v >= join; });
}

void load_party_settings(engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  if (!stats || stats->name.empty()) return;
  const auto* current = world.get_resource<Settings>();
  // Loads once per character: a matching name ends the run, and a new name replaces the resource.
  if (current && current->name == stats->name) return;
  Settings s;
  s.name = stats->name;
  // The shared older file is read only when the character's own cannot be. Its result is not
  // written here; save runs only after a change by button.
  if (const auto text = read_text(settings_path(s.name))) {
    parse_settings(s, *text);
  } else if (const auto legacy = read_text(paths::user_dir() / "party-auto-accept.txt"); legacy && shell::trim(*legacy) == "on") {
    s.join_on = true;
    s.auto_requests = AutoMode::Anyone;
  }
  if (const auto set = shell::env_text("ORV_PARTY_SET"); set && dev::acts_here(world, "ORV_PARTY_SET")) parse_settings(s, *set);
  ORV_LOG(info, kLog, "party: settings {} for {}", one_line(s), s.name);
  if (s.pelk_shared || s.join_on) chat_command(world, prefs_line(s));
  world.insert_resource(std::move(s));
}

void rule_buttons(engine::World& world) {
  std::vector<RuleBtn> pressed;
  for (auto [e, button, interaction] :
       world.query<const RuleBtn, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) pressed.push_back(button);
  for (const RuleBtn& b : pressed) {
    if (b.kind == RuleBtn::Kind::Window) {
      toggle_party_rules(world.resource_mut<ui::Panes>(), "party");
      continue;
    }
    if (b.kind == RuleBtn::Kind::MakeLeader) {
      ORV_LOG(info, kLog, "party: /partylead {}", b.name);
      chat_command(world, fmt::format("/partylead {}", b.name));
      continue;
    }
    const Party& party = world.resource<Party>();
    const Rules& rules = world.resource<Rules>();
    // Read again for each press, so a second one in the same run builds on the first.
    const Settings old = world.resource<Settings>();
    const std::string hero = world.get_resource<canvas::Stats>() ? world.resource<canvas::Stats>().name : "";
    const bool solo = party.members.empty();
    const bool leader = !solo && we_lead(party, hero);
    // Alone, the hero's stored choice counts; in a party, the party's rules do. draw_party_rules
    // picks the same way, so a press flips the value on show.
    bool pelk = solo ? old.pelk_shared : rules.pelk_shared;
    bool join = solo ? old.join_on : rules.join_on;
    Settings next = old;
    switch (b.kind) {
      case RuleBtn::Kind::PelkRule: pelk = !pelk; break;
      case RuleBtn::Kind::Join: join = !join; break;
      case RuleBtn::Kind::Requests:
        next.auto_requests = static_cast<AutoMode>((static_cast<int>(old.auto_requests) + 1) % 3);
        // Accepting requests automatically needs requests to be let in. Going back to Ask leaves
        // join as it is.
        if (next.auto_requests != AutoMode::Ask) join = true;
        break;
      case RuleBtn::Kind::Invites:
        next.auto_invites = static_cast<AutoMode>((static_cast<int>(old.auto_invites) + 1) % 3);
        break;
      case RuleBtn::Kind::JoinLevel: next.join_level = next_join_level(old.join_level, old.max_level); break;
      case RuleBtn::Kind::MaxLevel: next.max_level = next_max_level(old.join_level, old.max_level); break;
      default: break;
    }
    // A member who does not lead keeps the stored pelk and join, whatever the party's rules are;
    // mode and level changes still count.
    if (leader || solo) {
      if (leader)
        for (const std::string& line : rule_lines(rules.pelk_shared, rules.join_on, pelk, join)) {
          ORV_LOG(info, kLog, "party: {}", line);
          chat_command(world, line);
        }
      next.pelk_shared = pelk;
      next.join_on = join;
    }
    // A press can change the party alone: with picker stored and shared in force, the leader's
    // press sends "/partyrules pelk picker" and leaves nothing to save.
    if (next == old) continue;
    ORV_LOG(info, kLog, "party: settings {}", one_line(next));
    if (const auto failed = save(next)) ORV_LOG(warn, kLog, "party: settings not saved: {}", *failed);
    if (next.pelk_shared != old.pelk_shared || next.join_on != old.join_on) chat_command(world, prefs_line(next));
    world.insert_resource(std::move(next));
  }
  // Checked on every call, press or not: the rules window closes once neither the party nor the
  // command window is open.
  if (const auto* panes = world.get_resource<ui::Panes>();
      panes && panes->is_open("party_rules") && !panes->is_open("party") && !panes->is_open("command"))
    world.resource_mut<ui::Panes>().close("party_rules");
}

void new_party_rules(engine::World& world) {
  struct Timer {
    bool had_party = false;
    bool armed = false;
    float deadline = 0.0f;
  };
  Timer& t = world.local<Timer>();
  const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
  const Party& party = world.resource<Party>();
  const std::string hero = world.get_resource<canvas::Stats>() ? world.resource<canvas::Stats>().name : "";
  const bool lead = we_lead(party, hero);
  // Only a party that starts with the hero in the lead arms the timer; receiving the lead later
  // does not, as had_party is true by then.
  if (lead && !t.had_party) {
    t.armed = true;
    t.deadline = now + 2.0f;
  }
  // Must follow the test above, which needs the previous run's value.
  t.had_party = !party.members.empty();
  if (!t.armed || now < t.deadline) return;
  // Disarmed before the lead is checked, so if the lead is lost during the two seconds, nothing is
  // sent later.
  t.armed = false;
  if (!lead) return;
  const Rules& rules = world.resource<Rules>();
  const Settings& s = world.resource<Settings>();
  for (const std::string& line : rule_lines(rules.pelk_shared, rules.join_on, s.pelk_shared, s.join_on)) {
    ORV_LOG(info, kLog, "party: our rules for the new party: {}", line);
    chat_command(world, line);
  }
}

}  // namespace orv::party
