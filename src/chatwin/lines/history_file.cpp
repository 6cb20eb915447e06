/*
 * Turns the window's state into the text of a history file, writes that file and reads single
 * records back. A save starts in autosave_chat_history, reset_chat_window or
 * save_chat_history_on_exit, which build the whole text on the calling thread and hand it to the
 * HistoryWriter, or write it on the spot when there is none. The writer's thread sees only that
 * finished text, never ChatWin. Pending counts the saves handed over but not yet dealt with, and
 * wait_for_history_writes relies on that count before a file is read or the program ends.
 */
#include "chatwin/lines/history_file.hpp"

#include "chatwin/lines/private_files.hpp"
#include "chatwin/lines/purges.hpp"
#include "chatwin/log_target.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "safe/safe_area.hpp"
#include "shell/text.hpp"
#include "shell/unicode.hpp"
#include "shell/utf8.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace orv::chatwin {
namespace {

// Writes the separator and then the field, with tabs and line ends inside it turned into spaces,
// so a name or text can't split its record: "a", tab, "b" is stored as "a b". The search starts
// behind the separator, which must stay a tab.
void append_field(std::string& out, std::string_view field) {
  out += '\t';
  const std::size_t at = out.size();
  out.append(field);
  for (std::size_t i = out.find_first_of("\t\n\r", at); i != std::string::npos; i = out.find_first_of("\t\n\r", i + 1)) out[i] = ' ';
}

// Walks the decoded characters while i follows the matching place in the bytes. That holds as long
// as shell::to_chars gives one U+FFFD for each broken byte. "%" is itself escaped, so an escape
// can't be confused with a name that contains one: "A b" gives "A%20b", and "A%20b" gives
// "A%2520b".
std::string escaped(std::string_view bytes, bool everything) {
  std::string out;
  std::size_t i = 0;
  const std::u32string chars = shell::to_chars(bytes);
  for (char32_t c : chars) {
    std::string piece;
    shell::append_utf8(piece, c);
    // A broken byte came back as U+FFFD: write the byte itself.
    if (c == 0xFFFD && bytes.substr(i, piece.size()) != piece) piece = std::string(1, bytes[i]);
    const bool kept = !everything && (c == '_' || (c != 0xFFFD && shell::is_alphanumeric(c)));
    if (kept) out += piece;
    else
      for (unsigned char b : piece) out += fmt::format("%{:02X}", b);
    i += piece.size();
  }
  return out;
}

}  // namespace

std::string history_file_name(std::string_view hero) {
  std::string name = escaped(hero, false);
  // Compared without regard to case, since some file systems treat "Purged.txt" and "purged.txt"
  // as one file. The name "Purged" becomes "%50%75%72%67%65%64.txt".
  if (shell::ascii_lower(name) == "purged") name = escaped(hero, true);
  return name + ".txt";
}

std::filesystem::path chat_history_path(const Folder& folder, std::string_view hero) {
  return folder.chat_dir() / history_file_name(hero);
}

std::filesystem::path purged_path(const Folder& folder) { return folder.chat_dir() / "purged.txt"; }

std::string history_text(const ChatWin& win, const std::vector<std::string>& muted, const std::vector<std::uint32_t>& hidden) {
  std::string out;
  std::size_t bytes = 64;
  for (std::size_t i = 0; i < win.lines.size(); ++i) bytes += win.lines.record(i).size();
  out.reserve(bytes);
  for (const ChatView& v : win.views) {
    // Channel views are not written: parse_history starts from default_chat_tabs() and appends the
    // threads.
    if (!v.is_thread()) continue;
    out += 'T';
    append_field(out, v.label);
    append_field(out, "t" + v.partner);
    out += '\n';
  }
  // The index counts the channel views too, so it points at the same view after loading only while
  // those come first, in the order default_chat_tabs() gives.
  out += "A\t" + std::to_string(win.current) + '\n';
  out += "O\t";
  for (std::uint32_t c : hidden)
    if (c < kChannelCount) out += kChannelLetters[c];
  out += '\n';
  for (const std::string& m : muted) {
    out += 'M';
    append_field(out, m);
    out += '\n';
  }
  // Records are joined with nothing between them, so each has to bring its own line end, as those
  // from history_record do.
  for (std::size_t i = 0; i < win.lines.size(); ++i) out += win.lines.record(i);
  return out;
}

// Must stay in step with read_history_line, which takes the fields by position. A channel outside
// the known range is written with the first letter, because the letter field may not be empty.
std::string history_record(const chat::ChatLine& l) {
  std::string out = "L\t";
  out += kChannelLetters[l.channel < kChannelCount ? l.channel : 0];
  append_field(out, l.sender);
  append_field(out, l.peer);
  append_field(out, l.text);
  append_field(out, l.stamp);
  out += '\t' + std::to_string(l.unix_secs) + '\n';
  return out;
}

namespace {

void write_history(const std::filesystem::path& path, const std::string& text, std::string_view hero, std::size_t lines,
                   std::size_t views) {
  make_folder_private(path.parent_path());
  if (auto error = write_private_file(path, text)) {
    ORV_LOG(warn, kLog, "chat: history not saved: {}", *error);
    return;
  }
  ORV_LOG(info, kLog, "chat: history saved for {}: {} lines, {} views", hero, lines, views);
}

// Where the save goes: to the writer's thread when there is one.
void save_now_or_later(engine::World& world, const ChatWin& win, const Folder& folder) {
  // The references below need something that outlives the conditional when there is no ChatLog.
  static const std::vector<std::string> kNoNames;
  static const std::vector<std::uint32_t> kNoChannels;
  const chat::ChatLog* log = world.get_resource<chat::ChatLog>();
  const auto& muted = log ? log->ignored : kNoNames;
  const auto& hidden = log ? log->hidden_channels : kNoChannels;
  HistoryWriter* writer = world.get_resource_mut<HistoryWriter>();
  if (!writer) {
    save_chat_history(win, muted, hidden, folder);
    return;
  }
  HistorySave save{chat_history_path(folder, win.hero_name), history_text(win, muted, hidden), win.hero_name, win.lines.size(),
                   win.views.size()};
  {
    std::scoped_lock lock(writer->pending->lock);
    // Counted before the send: the writer could otherwise finish the job and subtract it first,
    // taking the unsigned count below zero, and a waiter could see 0 with a save still queued.
    ++writer->pending->count;
  }
  if (writer->jobs.send(std::move(save))) return;
  {
    std::scoped_lock lock(writer->pending->lock);
    --writer->pending->count;
  }
  // The queue did not take the job, so its count is given back and the file is written here. The
  // text is built afresh because save was moved from.
  save_chat_history(win, muted, hidden, folder);
}

}  // namespace

void save_chat_history(const ChatWin& win, const std::vector<std::string>& muted, const std::vector<std::uint32_t>& hidden,
                       const Folder& folder) {
  write_history(chat_history_path(folder, win.hero_name), history_text(win, muted, hidden), win.hero_name, win.lines.size(),
                win.views.size());
}

HistoryWriter::HistoryWriter() {
  auto [tx, rx] = engine::channel<HistorySave>();
  jobs = std::move(tx);
  auto queue = std::make_shared<engine::Receiver<HistorySave>>(std::move(rx));
  // The thread holds its own shared references to the queue and to Pending, so neither can go away
  // while it runs.
  worker = engine::start_worker("orv-chat-save", [queue, pending = pending](std::stop_token stop) {
    // A stop ends the wait only once nothing is queued: every save handed over is written. Saves
    // that queued up while the disk was busy are written once each file, the newest.
    for (auto job = queue->recv(stop); job.ok(); job = queue->recv(stop)) {
      // Gathers what is queued into one save per path. With two saves for one file and one for
      // another, the batch holds two entries, the count drops from 3 to 2 at the replacement, and
      // the last two are subtracted after the writes.
      std::vector<HistorySave> batch;
      batch.push_back(std::move(*job));
      for (auto more = queue->try_recv(); more.ok(); more = queue->try_recv()) {
        auto same = std::find_if(batch.begin(), batch.end(), [&](const HistorySave& s) { return s.path == more->path; });
        if (same == batch.end()) {
          batch.push_back(std::move(*more));
          continue;
        }
        *same = std::move(*more);
        std::scoped_lock lock(pending->lock);
        // No wake-up is needed here: the batch still holds at least one counted save, so the count
        // can't reach 0 yet.
        --pending->count;
      }
      // The lock is not held during the writes, so the frame loop can queue further saves while
      // the disk is busy.
      for (const HistorySave& save : batch) write_history(save.path, save.text, save.hero, save.lines, save.views);
      std::scoped_lock lock(pending->lock);
      // Subtracted only after the writes have been tried. A failed write is logged and counts as
      // dealt with, so it doesn't hold up a waiter.
      pending->count -= batch.size();
      pending->done.notify_all();
    }
  });
}

void wait_for_history_writes(engine::World& world) {
  const HistoryWriter* writer = world.get_resource<HistoryWriter>();
  if (!writer) return;
  std::unique_lock lock(writer->pending->lock);
  // After five seconds the caller goes on even if saves are still pending, so a stuck disk can't
  // hold it for good.
  writer->pending->done.wait_for(lock, std::chrono::seconds(5), [&] { return writer->pending->count == 0; });
}

// The pieces point into text, which must outlive them. Empty pieces are kept: "a,,b" split at ","
// gives "a", "" and "b", and a separator at the end adds one empty piece.
std::vector<std::string_view> split_fields(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t at = text.find(sep);
    out.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return out;
    text.remove_prefix(at + 1);
  }
}

// A letter's place in kChannelLetters is the channel's number, the reverse of how history_text
// writes the O record. Repeated letters give repeated channels.
std::vector<std::uint32_t> channels_from_letters(std::string_view letters) {
  std::vector<std::uint32_t> out;
  for (char c : letters)
    if (const std::size_t at = kChannelLetters.find(c); at != std::string_view::npos) out.push_back(static_cast<std::uint32_t>(at));
  return out;
}

// Cuts at the first four tabs after "L" and leaves the stamp and time together in the fifth field.
// The letter, sender and extra text must each end in a tab; a record that stops after the text is
// accepted with an empty stamp and time 0. An empty or unknown letter gives nullopt, which
// parse_history counts as damage.
std::optional<chat::ChatLine> read_history_line(std::string_view record) {
  if (!record.starts_with("L\t")) return std::nullopt;
  std::string_view rest = record.substr(2);
  std::string_view fields[5];
  for (int i = 0; i < 4; ++i) {
    const std::size_t tab = rest.find('\t');
    if (tab == std::string_view::npos) {
      if (i < 3) return std::nullopt;
      fields[i] = rest;  // the text, ended by the line's end
      rest = {};
      break;
    }
    fields[i] = rest.substr(0, tab);
    rest = rest.substr(tab + 1);
    if (i == 3) fields[4] = rest;
  }
  if (fields[0].empty()) return std::nullopt;
  const std::size_t channel = kChannelLetters.find(fields[0][0]);
  if (channel == std::string_view::npos) return std::nullopt;
  chat::ChatLine line;
  line.channel = static_cast<std::uint32_t>(channel);
  line.sender = std::string(fields[1]);
  line.peer = std::string(fields[2]);
  line.text = std::string(fields[3]);
  std::string_view stamp_and_time = fields[4];
  const std::size_t tab = stamp_and_time.find('\t');
  line.stamp = std::string(stamp_and_time.substr(0, tab));
  if (tab != std::string_view::npos)
    line.unix_secs = shell::parse_unsigned<std::uint64_t>(stamp_and_time.substr(tab + 1)).value_or(0);
  return line;
}

namespace {

// All three must hold: something changed, there is a name to derive the file from, and the file on
// disk is not one that failed to load and must be kept.
bool history_to_save(const ChatWin& win) { return win.save_needed && !win.hero_name.empty() && !win.history_unreadable; }

}  // namespace

void autosave_chat_history(engine::World& world) {
  const ChatWin& win = world.resource<ChatWin>();
  if (!history_to_save(win)) return;
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  float& last = world.local<float>();  // the clock of the last write, 0 before the first
  // A burst of System notices is written once per 5 s; every other line at once.
  const bool system_newest = !win.lines.empty() && win.lines.back().channel == kSystem;
  // Returning with save_needed still set only puts the write off: after a write at 20 s, a System
  // line at 23 s waits until the clock reaches 25 s, unless another kind of line becomes the
  // newest before that.
  if (system_newest && now - last < kSystemWriteSecs) return;
  last = now;
  world.resource_mut<ChatWin>().save_needed = false;
  if (const Folder* folder = world.get_resource<Folder>()) save_now_or_later(world, win, *folder);
}

// The order matters: the save reads both the window and the ChatLog's lists, so it comes before
// they are reset. The fresh ChatWin has no hero name, which makes load_chat_history read the file
// again even when the same character returns.
void reset_chat_window(engine::World& world) {
  safe::set_split_column_width(0.0f);
  if (Purges* purges = world.get_resource_mut<Purges>()) purges->requested = 0;
  const ChatWin& win = world.resource<ChatWin>();
  if (history_to_save(win))
    if (const Folder* folder = world.get_resource<Folder>()) save_now_or_later(world, win, *folder);
  world.insert_resource(ChatWin{});
  chat::ChatLog* log = world.get_resource_mut<chat::ChatLog>();
  if (log) {
    log->ignored.clear();
    log->hidden_channels = {kSystem};
  }
}

void save_chat_history_on_exit(engine::World& world) {
  const ChatWin* win = world.get_resource<ChatWin>();
  const Folder* folder = world.get_resource<Folder>();
  if (win && folder && history_to_save(*win)) {
    // Cleared so that a second call on the way out does not save again.
    world.resource_mut<ChatWin>().save_needed = false;
    save_now_or_later(world, *win, *folder);
  }
  // Waits even when there was nothing new to save, since an earlier autosave may still be queued.
  wait_for_history_writes(world);  // on disk before the process ends
}

}  // namespace orv::chatwin
