/*
 * Picks the target of a typed line, builds the text to send for it and works out how long sending
 * has to wait. Global post targets are not listed a second time: target_posts composes a sample
 * line and looks at its prefix, and send_wait relies on that answer.
 */
#include "chatwin/lines/post_targets.hpp"

#include "chat/chat_line.hpp"
#include "i18n/text_table.hpp"

#include <cmath>
#include <limits>

namespace orv::chatwin {
namespace {

std::uint32_t ceil_secs(float x) {
  const double up = std::ceil(static_cast<double>(x));
  if (!(up > 0.0)) return 0;
  if (up >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(up);
}

}  // namespace

PostTarget view_post_target(const ChatWin& win) {
  if (const ChatView* view = win.current_view()) {
    if (view->is_thread()) return view->partner;
    if (auto c = view->single_channel(); c && *c < kAnnouncements) return *c;
  }
  return win.post_channel;
}

std::string target_label(const PostTarget& target) {
  if (const auto* partner = std::get_if<std::string>(&target))
    return i18n::fill_placeholders(i18n::tr("chatwin.to_p"), {{"p", *partner}});
  return std::string(channel_name(std::get<std::uint8_t>(target)));
}

Outgoing compose_outgoing(const PostTarget& target, std::string_view text) {
  if (const auto* partner = std::get_if<std::string>(&target)) {
    // Only a command leaves the whisper; `@` or `~` typed in a thread stays part of the whispered
    // text.
    if (text.starts_with('/')) return {std::string(text), std::nullopt};
    return {std::string(text), *partner};
  }
  if (!text.empty() && (text[0] == '/' || text[0] == '@' || text[0] == '~')) return {std::string(text), std::nullopt};
  std::string_view prefix;
  switch (std::get<std::uint8_t>(target)) {
    case 1: prefix = "~"; break;
    case 2: prefix = "@"; break;
    case 3: prefix = "/post "; break;
    case 4: prefix = "/post [#selling] "; break;
    case 5: prefix = "/post [#buying] "; break;
    case 6: prefix = "/post [#looking-for-party] "; break;
    default: break;
  }
  return {std::string(prefix) + std::string(text), std::nullopt};
}

// The sample `x` has no prefix of its own, so the one compose_outgoing adds for the channel
// decides.
bool target_posts(const PostTarget& target) { return is_post_command(post_channel_tag(compose_outgoing(target, "x").text)); }

std::optional<std::uint32_t> post_wait_left(const PostGate& gate, float now) {
  return chat::post_wait_left(gate.last.has_value(), gate.last.value_or(0.0f), now);
}

Wait send_wait(const PostGate& gate, const PostTarget& target, float last_saved, float now) {
  Wait w;
  // A last save at 100 with now at 101.5 leaves 2.5, given as 3; from 104 on there is no wait.
  const float a = last_saved + kSavedSpacingSecs - now;
  if (a > 0.0f) w = {true, ceil_secs(a)};
  if (target_posts(target)) {
    // The longer wait wins: 3 s of spacing and 8 s of post wait give 8.
    if (auto left = post_wait_left(gate, now)) w = {true, std::max(w.wait ? w.secs : 0u, *left)};
  }
  return w;
}

}  // namespace orv::chatwin
