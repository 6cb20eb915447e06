/*
 * Fetches the purge list on a worker thread and applies it in the world's own pass, with a channel
 * as the only link between the two. start_purge_fetch starts the worker, which parses the answer
 * and sends it; apply_purges takes the newest list and removes matching lines. Lines in memory are
 * checked against every record of each list, while the history files are rewritten only for ids
 * not yet in `applied`. That set is loaded when the first list arrives and saved after new ids
 * were handled.
 */
#include "chatwin/lines/purges.hpp"

#include "chatwin/chat_win.hpp"
#include "chatwin/desktop/placement.hpp"
#include "chatwin/lines/history_file.hpp"
#include "chatwin/lines/intake.hpp"
#include "chatwin/lines/private_files.hpp"
#include "chatwin/lines/search.hpp"
#include "chatwin/log_target.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "shell/text.hpp"
#include "shell/unicode.hpp"
#include "shell/utf8.hpp"
#include "web/front_request.hpp"

#include <algorithm>
#include <filesystem>

namespace orv::chatwin {
namespace {

// Gives a channel's name the form PurgeRecord::scope has, so the two can be compared directly.
std::string channel_word(std::uint32_t channel) {
  std::string name = shell::ascii_lower(channel_name(channel));
  if (!name.empty() && name[0] == '#') name.erase(0, 1);
  return name;
}

std::vector<std::filesystem::path> history_files(const Folder& folder) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  // A folder that cannot be opened sets `ec` and gives an empty loop, so there are simply no files
  // to purge. purged.txt lies in the same folder and must not be taken for a history.
  for (const auto& entry : std::filesystem::directory_iterator(folder.chat_dir(), ec)) {
    const std::filesystem::path& p = entry.path();
    if (p.extension() == ".txt" && p.filename() != "purged.txt") out.push_back(p);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The ids in purged.txt; none when it is there but cannot be read (then it is not written over).
std::optional<std::set<std::string>> read_applied(const Folder& folder) {
  std::set<std::string> ids;
  std::string_view text;
  const FileText file = read_private_text(purged_path(folder));
  if (file.unreadable) {
    ORV_LOG(warn, kLog, "chat: purged.txt not read ({}): kept as it is, not saved this run", *file.unreadable);
    return std::nullopt;
  }
  // A missing file leaves the text empty and returns an empty set, which differs from none: the
  // ids may then be saved.
  if (file.text) text = *file.text;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view id = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (id.ends_with('\r')) id.remove_suffix(1);
    if (!id.empty()) ids.emplace(id);
  }
  return ids;
}

// One history file rewritten without the record's lines: the lines dropped; none when the file
// could not be read or written (then it stays as it was).
std::size_t purge_file(const std::filesystem::path& path, const PurgeRecord& record) {
  const std::optional<std::string> text = read_small_text(path, "a chat history");
  if (!text) return 0;
  std::string out;
  out.reserve(text->size());
  std::size_t dropped = 0;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Only a line that parses and matches is dropped; one that read_history_line does not
    // understand is kept.
    if (auto l = read_history_line(line); l && purge_matches(record, *l)) {
      ++dropped;
      continue;
    }
    out.append(line).append("\n");
  }
  // write_private_file returns a value on failure, so a failed write counts as 0 lines. With
  // nothing dropped the file is not touched.
  if (dropped == 0 || write_private_file(path, out)) return 0;
  return dropped;
}

}  // namespace

Purges::Purges() : receiver_lock(std::make_unique<std::mutex>()) {
  auto [tx, rx] = engine::channel<PurgeList>();
  sender = std::move(tx);
  receiver = std::move(rx);
}

// Needs four fields, a non-empty id and two valid numbers. `p7`, `100`, `200`, `All`, `Bob, Eve`
// gives scope "all", names "bob" and "eve" and no text condition; fields past the sixth are
// ignored.
std::optional<PurgeRecord> parse_purge_line(std::string_view line) {
  const std::vector<std::string_view> raw = split_fields(line, '\t');
  if (raw.size() < 4) return std::nullopt;
  std::vector<std::string_view> f;
  for (std::string_view v : raw) f.push_back(shell::trim_white_space(v));
  PurgeRecord r;
  if (f[0].empty()) return std::nullopt;
  r.id = std::string(f[0]);
  const auto from = shell::parse_unsigned<std::uint64_t>(f[1]);
  const auto to = shell::parse_unsigned<std::uint64_t>(f[2]);
  if (!from || !to) return std::nullopt;
  r.from = *from;
  r.to = *to;
  r.scope = shell::unicode_lower(f[3]);
  if (f.size() > 4) {
    std::string_view names = f[4];
    for (;;) {
      const std::size_t comma = names.find(',');
      const std::string_view name = shell::trim_white_space(names.substr(0, comma));
      // Empty pieces are skipped: an empty name would match lines that have no sender.
      if (!name.empty()) r.names.push_back(shell::unicode_lower(name));
      if (comma == std::string_view::npos) break;
      names.remove_prefix(comma + 1);
    }
  }
  if (f.size() > 5) r.text = shell::unicode_lower(f[5]);
  return r;
}

PurgeList parse_purge_list(std::string_view answer) {
  PurgeList out;
  while (!answer.empty()) {
    const std::size_t end = answer.find('\n');
    std::string_view line = answer.substr(0, end);
    answer = end == std::string_view::npos ? std::string_view() : answer.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (auto r = parse_purge_line(line)) out.push_back(std::move(*r));
  }
  return out;
}

// Both ends of the time range are included, and a line without a time (0) is never purged. Scope
// "all" spares whispers; they go only when the scope is their own channel's word. Names and text
// must both match where both are given.
bool purge_matches(const PurgeRecord& r, const chat::ChatLine& line) {
  if (line.unix_secs == 0 || line.unix_secs < r.from || line.unix_secs > r.to) return false;
  if (r.scope == "all") {
    if (line.channel == kWhisper) return false;
  } else if (r.scope != channel_word(line.channel)) {
    return false;
  }
  if (r.names.empty() && r.text.empty()) return true;
  const std::string text = shell::unicode_lower(line.text);
  if (!r.names.empty()) {
    const std::string sender = shell::unicode_lower(line.sender);
    const bool named = std::any_of(r.names.begin(), r.names.end(), [&](const std::string& n) {
      // A name counts as sender or as the first word of the text, which catches lines about a
      // player. "bob" matches "bob left" but not "bobby left", because a space has to follow.
      return n == sender || (text.size() > n.size() && text.starts_with(n) && text[n.size()] == ' ');
    });
    if (!named) return false;
  }
  return r.text.empty() || text.find(r.text) != std::string::npos;
}

void purge_list_job(engine::Sender<PurgeList> out, std::stop_token stop) {
  const web::FrontOutcome answer = web::front_request("GET", "/chat-purge", {}, stop, web::FrontTrust::Secure);
  // On any failure nothing is sent, so apply_purges sees no list at all rather than an empty one.
  if (!answer.reply) {
    ORV_LOG(info, kLog, "chat: purge list: {}", answer.error);
    return;
  }
  if (answer.reply->status != 200) {
    ORV_LOG(info, kLog, "chat: purge list: HTTP {}", answer.reply->status);
    return;
  }
  (void)out.send(parse_purge_list(answer.reply->text));
}

void start_purge_fetch(engine::World& world) {
  if (world.resource<ChatWin>().hero_name.empty()) return;
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  const Purges& purges = world.resource<Purges>();
  // `requested` is 0 until the first fetch, which therefore starts at once. The time is taken at
  // the start, so a failed fetch waits the full period too.
  if (purges.requested != 0 && now - purges.requested_at < kPurgePeriodSecs) return;
  Purges& p = world.resource_mut<Purges>();
  p.requested = 1;
  p.requested_at = now;
  // The worker gets its own copy of the sender and does not touch the world.
  p.jobs.add(engine::start_worker("orv-chat-purge", [out = p.sender](std::stop_token stop) { purge_list_job(out, stop); }));
}

void apply_purges(engine::World& world) {
  std::optional<PurgeList> newest;
  {
    Purges& p = world.resource_mut<Purges>();
    std::scoped_lock lock(*p.receiver_lock);
    // Empties the channel and keeps the last list; older ones waiting there are superseded.
    for (auto got = p.receiver.try_recv(); got.ok(); got = p.receiver.try_recv()) newest = std::move(*got.value);
  }
  if (!newest) return;
  const Folder* folder = world.get_resource<Folder>();
  Purges& purges = world.resource_mut<Purges>();
  if (!purges.applied) {
    std::optional<std::set<std::string>> read = folder ? read_applied(*folder) : std::set<std::string>{};
    purges.applied_unreadable = !read;
    purges.applied = read.value_or(std::set<std::string>{});
  }
  const PurgeList& list = *newest;
  const bool any_new = std::any_of(list.begin(), list.end(), [&](const PurgeRecord& r) { return !purges.applied->contains(r.id); });
  // Saves handed over before this list came are on disk first, so none of them brings a purged line back.
  if (any_new) wait_for_history_writes(world);
  // Listed after the wait, so a history file those saves have just created is included.
  const std::vector<std::filesystem::path> files = any_new && folder ? history_files(*folder) : std::vector<std::filesystem::path>{};
  ChatWin& win = world.resource_mut<ChatWin>();
  chat::ChatLog* log = world.get_resource_mut<chat::ChatLog>();
  const Intake* intake = world.get_resource<Intake>();
  std::vector<std::string> fresh;
  for (const PurgeRecord& r : list) {
    const auto matches = [&](const chat::ChatLine& l) { return purge_matches(r, l); };
    // Runs for known purges too, since a matching line can still enter memory after its purge was
    // first applied.
    std::size_t total = win.lines.erase_if(matches);
    if (log) total += log->lines.erase_unseen_if(intake ? intake->cursor : chat::LineCursor{}, matches);
    // `applied` grows only after the loop, so two records sharing an id within one list are both
    // applied to the files.
    const bool is_new = !purges.applied->contains(r.id);
    if (is_new) {
      // A file that could not be read or rewritten keeps its lines; the purge counts as applied.
      for (const auto& file : files) total += purge_file(file, r);
      fresh.push_back(r.id);
    }
    if (total > 0 || is_new) ORV_LOG(info, kLog, "chat: purge {} removed {} lines", r.id, total);
    if (total > 0) {
      win.save_needed = true;
      win.dirty = true;
    }
  }
  limit_unread(win);
  if (win.save_needed) {
    // The view may now be scrolled past what is left: at 12 with 5 lines remaining it goes back to
    // 4, and with none to 0.
    const std::size_t shown = visible_count(win, unix_now_secs());
    win.scroll_lines = std::min<std::uint64_t>(win.scroll_lines, shown > 0 ? shown - 1 : 0);
  }
  if (fresh.empty()) return;
  // Done even when the ids cannot be saved, so the files are not gone through again for them
  // during this run.
  for (std::string& id : fresh) purges.applied->insert(std::move(id));
  // A purged.txt that could not be read is not written over: the ids stay in memory only, as
  // when it cannot be written.
  if (!folder || purges.applied_unreadable) return;
  // The file is replaced as a whole, so it is built from the full set, one id per line, not just
  // from the fresh ones.
  std::string text;
  for (const std::string& id : *purges.applied) text += id + "\n";
  (void)write_private_file(purged_path(*folder), text);
}

}  // namespace orv::chatwin
