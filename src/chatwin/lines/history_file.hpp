#pragma once
// The per-character chat history: in the folder chat of the per-user folder, one file per
// character holding its whisper threads, the shown view, the channels kept out of the bottom-left
// chat, the muted names and every line of the window. TAB-separated records, one a line:
// T label t+partner; A index; O channel letters; M name; L letter sender extra text stamp time.
#include "chat/chat_log.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/desktop/placement.hpp"
#include "engine/core/world.hpp"
#include "engine/os/channel.hpp"
#include "engine/os/thread.hpp"

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::chatwin {

// The file's name for a character: its letters, digits and "_" as they are, with every other
// byte written %XX, so two names never share a file; a name that would give "purged.txt" (the
// list of purges beside the histories) is written %XX throughout.
std::string history_file_name(std::string_view hero);
std::filesystem::path chat_history_path(const Folder& folder, std::string_view hero);
std::filesystem::path purged_path(const Folder& folder);

// The whole file's text.
std::string history_text(const ChatWin& win, const std::vector<std::string>& muted, const std::vector<std::uint32_t>& hidden);
// Writes it ("chat: history not saved: ..." when it cannot).
void save_chat_history(const ChatWin& win, const std::vector<std::string>& muted, const std::vector<std::uint32_t>& hidden,
                       const Folder& folder);

// The thread that writes the history files off the frame loop, in the order they were handed
// over; it finishes what it was given before it ends (when the resource goes). Without it the
// saves are written where they are asked for.
struct HistorySave {
  std::filesystem::path path;
  std::string text;
  std::string hero;  // for the log line, with the counts
  std::size_t lines = 0, views = 0;
};
struct HistoryWriter {
  struct Pending {
    std::mutex lock;
    std::condition_variable done;
    std::size_t count = 0;
  };
  HistoryWriter();
  std::shared_ptr<Pending> pending = std::make_shared<Pending>();
  engine::Sender<HistorySave> jobs;
  engine::Worker worker;
};
// Waits (a few seconds at most) until every save handed to the writer is on disk: before a
// history file is read or rewritten here.
void wait_for_history_writes(engine::World& world);

// The least time between two writes of the history while its newest line is a System line.
inline constexpr float kSystemWriteSecs = 5.0f;

// One L record: the channel by its letter, sender, extra text and text (each may be empty), the
// stamp and the time (unsigned decimal, "+" allowed; missing or unreadable gives 0).
std::optional<chat::ChatLine> read_history_line(std::string_view record);
// The pieces of the text between `sep`s (an empty text gives one empty piece).
std::vector<std::string_view> split_fields(std::string_view text, char sep);

// The channels of the letters, in order; other characters skipped.
std::vector<std::uint32_t> channels_from_letters(std::string_view letters);

// In the window's main chain: writes the file after a change, at once, or at most every 5 s while
// the newest line is a System line. A history that could not be read is never written.
void autosave_chat_history(engine::World& world);
// On leaving the world: a last save, then the window's state, the muted names and the channel
// set back to their defaults.
void reset_chat_window(engine::World& world);
// When the program ends (by any way out: the window closed, a termination signal, the menu's
// exit): the last save, written before it returns.
void save_chat_history_on_exit(engine::World& world);

}  // namespace orv::chatwin
