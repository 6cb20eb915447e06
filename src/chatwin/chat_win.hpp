#pragma once
// The chat window's state: its views (tabs), the current one, where typing goes, and the search
// and input-row flags. The window reads and writes it every frame; the field hints only read it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::chatwin {

inline constexpr std::size_t kChannelCount = 10;
// Channel names by number: 3..6 are the global post channels, 7 and 8 come from the server and
// the client, 9 is whispers.
inline constexpr std::array<std::string_view, kChannelCount> kChannelNames = {
    "General", "Party", "Guild", "#chatting", "#selling", "#buying", "#looking-for-party", "Announcements", "System",
    "Whisper"};

// The channel's name; empty for a number outside 0..9.
std::string_view channel_name(std::uint8_t channel);

// One view (tab): a set of channels, or a whisper thread with one player.
struct ChatView {
  enum class Kind : std::uint8_t { Channels = 0, Whisper = 1 };
  Kind kind = Kind::Channels;
  std::vector<std::uint8_t> channels;  // channel view
  std::string partner;                 // whisper thread
  std::string label;                   // the name shown for the view
  std::uint32_t unread = 0;
};

// "All" (channels 0..9), then one view per channel in the order 0, 7, 1, 2, 8, 3, 4, 5, 6.
std::vector<ChatView> default_views();

struct ChatWin {
  std::vector<ChatView> views = default_views();
  std::size_t current = 0;         // the shown view (readers treat an index past the end as none)
  std::uint8_t post_channel = 0;   // where typing goes from a view of several channels (0..6)
  bool find_every_channel = false; // search every channel instead of the current view
  bool find_open = false;          // the phone's search row is open
  std::uint8_t row_mode = 0;       // the input row: 0 open, 1 shut, 2 read only
  bool dirty = true;               // the window body must be rebuilt

  const ChatView* current_view() const { return current < views.size() ? &views[current] : nullptr; }
};

}  // namespace orv::chatwin
