/*
 * Fetches the NPC and gate marks of the current map from the web front and puts them in force over
 * the marks file's. Picking selects the cached marks for the map or starts a worker to ask for
 * them; the worker answers through a channel, and reading drains it each frame, parses the text
 * and fills the cache. Served holds the cache, the maps already asked for and the retry times,
 * while MiniMap holds what is shown and a change counter that must rise with each switch. Leaving
 * the world clears the marks, so the next visit asks anew.
 */
#include "mapview/served_marks.hpp"

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "hud/bar/bar_readouts.hpp"
#include "i18n/text_table.hpp"
#include "net/server_address.hpp"
#include "settings/settings.hpp"
#include "shell/content.hpp"
#include "shell/utf8.hpp"
#include "ui/panes.hpp"
#include "web/web_jobs.hpp"
#include "web/lookup.hpp"
#include "world/terrain/terrain_map.hpp"


#include <algorithm>
#include <array>
#include <charconv>

namespace orv::mapview {
namespace {

// Gates whose target is one of these maps are left out unless the caller passes tier3.
constexpr std::array<std::uint16_t, 6> kTier3Maps = {51, 56, 57, 58, 62, 63};

// The whole field must be a number that fits T: "+5" gives 5, while "5x", an empty field or 70000
// for a 16-bit type gives nothing. The plus is stripped here because from_chars does not accept
// one.
template <class T>
std::optional<T> number(std::string_view s) {
  if (s.starts_with("+")) s.remove_prefix(1);
  T v{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// A name from the web front as a map label: control characters dropped (they would steer the
// label's layout) and at most kLabelChars characters. `cleaned` tells whether it had to change.
constexpr std::size_t kLabelChars = 64;
// The limit counts characters rather than bytes, so the cut never splits a UTF-8 sequence.
std::string label_text(std::string_view raw, bool& cleaned) {
  std::u32string kept;
  for (char32_t c : shell::to_chars(raw)) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
    kept.push_back(c);
  }
  if (kept.size() > kLabelChars) kept.resize(kLabelChars);
  std::string out = shell::to_utf8(kept);
  cleaned = out != raw;
  return out;
}

// Empty pieces are kept, so "a;;b" gives three and an empty string gives one. The field counts in
// the parser rely on this: an empty name still takes its place. The pieces are views into s.
std::vector<std::string_view> split(std::string_view s, char c) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t at = s.find(c);
    out.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return out;
    s.remove_prefix(at + 1);
  }
}

// Marks of content this service does not run: the setting's names, "; " between them.
bool not_run(std::string_view name) {
  for (std::string_view listed : split(settings::value("mapview.served_marks_not_run"), ';'))
    if (shell::trim_white_space(listed) == name && !name.empty()) return true;
  return false;
}

}  // namespace

std::vector<MapMark> parse_served_marks(std::string_view text, bool tier3) {
  std::vector<MapMark> marks;
  std::size_t cleaned = 0;
  for (std::string_view line : split(text, '\n')) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::vector<std::string_view> f = split(line, '\t');
    MapMark m;
    // The fields are kind, name, x, y and, for a gate, the target map. A gate line with x 10 and y
    // 20 is placed at (10.5, 20.5), the middle of its tile.
    if (f.size() == 5 && f[0] == "gate") {
      const std::optional<std::uint16_t> target = number<std::uint16_t>(f[4]);
      // A target that does not parse does not drop the gate; it keeps the served name and has no
      // target.
      if (target && !tier3 && std::find(kTier3Maps.begin(), kTier3Maps.end(), *target) != kTier3Maps.end()) continue;
      const std::string name = target ? hud::map_display_name(*target) : std::string();
      bool changed = false;
      m.name = !name.empty() ? i18n::fill_placeholders(i18n::tr("mapview.to_name"), {{"name", name}}) : label_text(f[1], changed);
      m.gate = true;
      m.target = target;
      cleaned += changed ? 1 : 0;
    } else if (f.size() == 4 && f[0] == "npc") {
      bool changed = false;
      m.name = label_text(f[1], changed);
      cleaned += changed ? 1 : 0;
    } else {
      continue;
    }
    const auto x = number<std::int32_t>(f[2]), y = number<std::int32_t>(f[3]);
    if (!x || !y) continue;
    // The name compared is the finished label, so a gate with a known target map is matched by its
    // translated text and not by the name on the line.
    if (not_run(m.name)) continue;
    m.pos = {static_cast<float>(*x) + 0.5f, static_cast<float>(*y) + 0.5f};
    marks.push_back(std::move(m));
  }
  if (cleaned != 0)
    ORV_LOG(warn, kLog, "mapview: {} served names held control characters or ran past {} characters; shown cleaned", cleaned,
            kLabelChars);
  return marks;
}

// Called each frame; it does nothing unless the map pane is open or the look-up is on.
void pick_served_marks(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  const auto* lookup = world.get_resource<web::Lookup>();
  const auto* terrain = world.get_resource<world::TerrainMap>();
  if (!terrain || !((panes && panes->is_open("map")) || (lookup && lookup->on))) return;
  const std::uint16_t d = terrain->record.map;
  Served& served = world.resource_mut<Served>();
  const MiniMap& mini = world.resource<MiniMap>();
  // On a map change the old map's marks must go at once. Without a cached list the served marks
  // are reset, and marks() falls back to the file's until an answer arrives.
  if (!mini.served_ready || mini.served_map != d) {
    MiniMap& m = world.resource_mut<MiniMap>();
    m.served_ready = true;
    m.served_map = d;
    if (auto it = served.cache.find(d); it != served.cache.end()) m.served_marks = it->second;
    else m.served_marks.reset();
    ++m.changes;
  }
  // A map stays in `asked` after a good answer and leaves it on a failure, so this test stops both
  // a second request in flight and a repeat of one that succeeded.
  if (served.cache.contains(d) || served.asked.contains(d)) return;
  const float now = world.resource<engine::Time>().elapsed_secs;
  if (auto it = served.retry_at.find(d); it != served.retry_at.end() && now < it->second) return;
  served.retry_at.erase(d);
  // Marked before the worker starts, so the next frame does not start another for the same map.
  served.asked.insert(d);
  const std::uint16_t world_no = net::world_offset();
  // The worker gets its own copies of the sender, the map and the world offset, and so needs no
  // access to the world from its thread.
  served.jobs.add(engine::start_worker("orv-map-marks", [out = served.sender, d, world_no](std::stop_token stop) {
    web::npc_list_job(out, d, world_no, std::move(stop));
  }));
}

void read_served_marks(engine::World& world) {
  std::vector<web::NpcListReply> answers;
  {
    // The lock covers just the draining; parsing and logging happen after it is released.
    Served& served = world.resource_mut<Served>();
    std::scoped_lock lock(*served.inbox_lock);
    for (auto got = served.inbox.try_recv(); got.ok(); got = served.inbox.try_recv()) answers.push_back(std::move(*got.value));
  }
  for (web::NpcListReply& a : answers) {
    Served& served = world.resource_mut<Served>();
    if (!a.result.text) {
      ORV_LOG(info, kLog, "mapview: map {} marks from vanilla's list: {}", a.map, a.result.error);
      // A request that fails at 12 s may be sent again from 17 s on, if the map is still wanted
      // then.
      served.asked.erase(a.map);
      served.retry_at[a.map] = world.resource<engine::Time>().elapsed_secs + kServedRetrySecs;
      continue;
    }
    std::vector<MapMark> marks = parse_served_marks(*a.result.text, shell::content_enabled(3));
    const auto gates = std::count_if(marks.begin(), marks.end(), [](const MapMark& m) { return m.gate; });
    ORV_LOG(info, kLog, "mapview: {} NPC marks from the server, {} warp marks (map {})", marks.size() - static_cast<std::size_t>(gates),
            gates, a.map);
    MiniMap& mini = world.resource_mut<MiniMap>();
    // An answer for a map the hero has since left goes to the cache alone and does not replace the
    // marks on show.
    if (mini.served_ready && mini.served_map == a.map) {
      mini.served_marks = marks;
      ++mini.changes;
    }
    served.cache.insert_or_assign(a.map, std::move(marks));
  }
}

void forget_served_marks(engine::World& world) {
  Served& served = world.resource_mut<Served>();
  served.cache.clear();
  served.asked.clear();
  served.retry_at.clear();
  MiniMap& mini = world.resource_mut<MiniMap>();
  // Clearing this makes the next pick choose the marks again even if the hero returns to the same
  // map.
  mini.served_ready = false;
  mini.served_marks.reset();
  ++mini.changes;
}

}  // namespace orv::mapview
