#include "chatwin/lines/history_load.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "chatwin/desktop/placement.hpp"
#include "chatwin/input/opening.hpp"
#include "chatwin/lines/history_file.hpp"
#include "chatwin/lines/private_files.hpp"
#include "chatwin/lines/search.hpp"
#include "chatwin/log_target.hpp"
#include "chatwin/views.hpp"
#include "engine/log/log.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"
#include "ui/panes.hpp"

#include <array>

namespace orv::chatwin {
namespace {

constexpr std::uint64_t kPublicAgeSecs = 86'400;

}  // namespace

LoadedHistory parse_history(std::string_view text, std::optional<std::uint64_t> now) {
  LoadedHistory h;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    if (raw.empty()) continue;
    std::string repaired;
    std::string_view line = raw;
    if (!shell::is_utf8(raw)) {
      ++h.damaged;
      repaired = shell::to_utf8(shell::to_chars(raw));
      line = repaired;
    }
    const std::vector<std::string_view> f = split_fields(line, '\t');
    if (f[0] == "T") {
      if (f.size() >= 3 && f[2].size() > 1 && f[2][0] == 't') {
        ChatView v;
        v.kind = ChatView::Kind::Whisper;
        v.partner = std::string(f[2].substr(1));
        v.label = std::string(f[1]);
        h.views.push_back(std::move(v));
      }
    } else if (f[0] == "A") {
      h.current = f.size() >= 2 ? shell::parse_unsigned<std::size_t>(f[1]).value_or(0) : 0;
    } else if (f[0] == "O") {
      h.hidden = f.size() >= 2 ? channels_from_letters(f[1]) : std::vector<std::uint32_t>{};
    } else if (f[0] == "M") {
      if (f.size() >= 2) h.muted.emplace_back(f[1]);
    } else if (f[0] == "L") {
      if (auto l = read_history_line(line)) h.lines.push_back(std::move(*l));
      else ++h.damaged;
    } else {
      ++h.damaged;
    }
  }
  h.current = std::min(h.current, h.views.size() - 1);
  std::array<std::size_t, kBucketCount> counts{};
  for (const chat::ChatLine& l : h.lines) ++counts[line_bucket(l.channel)];
  std::vector<chat::ChatLine> kept;
  kept.reserve(h.lines.size());
  for (chat::ChatLine& l : h.lines) {
    const std::size_t b = line_bucket(l.channel);
    const bool old = is_global_channel(l.channel) && l.unix_secs != 0 && now && *now > l.unix_secs && *now - l.unix_secs > kPublicAgeSecs;
    if (counts[b] > kBucketCaps[b] || old) {
      --counts[b];
      continue;
    }
    kept.push_back(std::move(l));
  }
  h.lines = std::move(kept);
  return h;
}

namespace {

// A name beside the history that no file has yet: NAME.txt.unreadable (or .damaged), then -2,
// -3, ... A link there counts as taken, wherever it points.
std::optional<std::filesystem::path> free_aside_name(const std::filesystem::path& path, std::string_view kind) {
  for (int n = 1; n <= 99; ++n) {
    std::filesystem::path aside = path;
    aside += "." + std::string(kind) + (n == 1 ? std::string() : "-" + std::to_string(n));
    std::error_code ec;
    if (std::filesystem::symlink_status(aside, ec).type() == std::filesystem::file_type::not_found) return aside;
  }
  return std::nullopt;
}

// A history that is there but cannot be read is never written over. One over the size cap can
// never be read, so it moves aside and the character starts a new one; any other (no permission,
// a read error, no plain file) stays where it is, so it loads once it can be read again, and the
// character is not saved this run. True when the history may be written.
bool keep_unreadable_history(const std::filesystem::path& path, std::string_view hero, const std::string& why) {
  std::error_code ec;
  const bool oversize = std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > kMaxFileBytes;
  if (oversize) {
    if (const auto aside = free_aside_name(path, "unreadable")) {
      std::filesystem::rename(path, *aside, ec);
      if (!ec) {
        ORV_LOG(warn, kLog, "chat: history for {} not read ({}): kept as {}, a new one begins", hero, why, aside->filename().string());
        return true;
      }
    }
  }
  ORV_LOG(warn, kLog, "chat: history for {} not read ({}): the file stays as it is, not saved this run", hero, why);
  return false;
}

}  // namespace

void load_chat_history(engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  if (!stats || stats->name.empty() || stats->name == world.resource<ChatWin>().hero_name) return;
  const std::string hero = stats->name;
  const Folder* folder = world.get_resource<Folder>();
  FileText read;
  std::filesystem::path path;
  bool may_save = true;
  if (folder) {
    wait_for_history_writes(world);  // the last character's save on leaving, say
    path = chat_history_path(*folder, hero);
    read = read_private_text(path);
    if (read.unreadable) may_save = keep_unreadable_history(path, hero, *read.unreadable);
  }
  const std::optional<std::string>& text = read.text;
  LoadedHistory h = parse_history(text.value_or(std::string()), unix_now_secs());
  if (h.damaged > 0) {
    // The damaged file is kept beside the history, which the next save writes from what loaded;
    // a copy kept by an earlier load stays as it is.
    const std::optional<std::filesystem::path> copy = free_aside_name(path, "damaged");
    const std::optional<std::string> failed = copy ? write_private_file(*copy, *text) : "every name for it is taken";
    ORV_LOG(warn, kLog, "chat: history for {}: {} damaged lines, read as far as they go{}", hero, h.damaged,
            failed ? fmt::format(" (no copy kept: {})", *failed) : std::string(", the file kept as ") + copy->filename().string());
  }
  ChatWin win;
  win.hero_name = hero;
  win.history_unreadable = !may_save;
  win.views = std::move(h.views);
  for (chat::ChatLine& l : h.lines) win.lines.push_back(std::move(l));
  win.current = h.current;
  keep_thread_ceiling(win);  // a file from before the ceiling, or written by hand
  chat::ChatLog& log = world.resource_mut<chat::ChatLog>();
  log.ignored = h.muted;
  log.hidden_channels = h.hidden;
  ORV_LOG(info, kLog, "chat: history for {} loaded: {} lines, {} views, {} muted", hero, win.lines.size(), win.views.size(),
          h.muted.size());
  if (shell::switch_present("ORV_CHAT")) {
    const Place* place = world.get_resource<Place>();
    open_chat_window(world.resource_mut<ui::Panes>(), place ? *place : Place{});
  }
  if (auto wanted = shell::env_text("ORV_CHAT_VIEW")) {
    if (auto index = find_view_by_label(win, *wanted)) {
      select_view(win, *index);
      ORV_LOG(info, kLog, "chat: view {} open (ORV_CHAT_VIEW)", win.views[*index].label);
    }
  }
  world.insert_resource(std::move(win));
}

}  // namespace orv::chatwin
