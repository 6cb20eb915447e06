#pragma once
// Where a line posted from the shown view goes, its label, the line a text becomes for that
// target, and the waits of the global posts and saved messages. The chat line's interpreter
// enforces the post gate when it sends; the window checks it before it hands a line over.
#include "chatwin/chat_win.hpp"
#include "chatwin_core/post_gate.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace orv::chatwin {

inline constexpr float kPostWaitSecs = 10.0f;
inline constexpr float kSavedSpacingSecs = 4.0f;
inline constexpr std::uint16_t kPostLevel = 10;

// A whisper partner or a channel number.
using PostTarget = std::variant<std::string, std::uint8_t>;

// A thread gives its partner; a view of one channel below 7 that channel; anything else (an
// index past the views too) the window's post channel.
PostTarget view_post_target(const ChatWin& win);
// The channel's name, or "To {p}".
std::string target_label(const PostTarget& target);

struct Outgoing {
  std::string text;
  std::optional<std::string> to;
  friend bool operator==(const Outgoing&, const Outgoing&) = default;
};
// The prefixes of the channels ("~", "@", "/post ", "/post [#selling] " ...); commands, and for a
// channel lines already prefixed with "@" or "~", go as typed.
Outgoing compose_outgoing(const PostTarget& target, std::string_view text);
// Whether the target's lines are global posts.
bool target_posts(const PostTarget& target);

struct Wait {
  bool wait = false;
  std::uint32_t secs = 0;
  friend bool operator==(const Wait&, const Wait&) = default;
};
// The check before a saved message is posted: the 4 s spacing after the last one, and for a
// global post target the 10 s post wait (never with ORV_POST_NOWAIT).
Wait send_wait(const PostGate& gate, const PostTarget& target, float last_saved, float now);

// Whole seconds still to wait before the next global post; none when there is no wait.
std::optional<std::uint32_t> post_wait_left(const PostGate& gate, float now);

}  // namespace orv::chatwin
