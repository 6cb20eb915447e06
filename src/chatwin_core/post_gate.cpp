/*
 * Tells what a typed chat line is: a global post, a post whose channel tag must be rewritten, or a
 * social command. The functions read the text alone and share no state. White space is measured in
 * bytes, and a length of 0 both ends the skipping and shows that a tag goes on.
 */
#include "chatwin_core/post_gate.hpp"

#include "item_info/game_text.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace orv::chatwin {
namespace {

// The text from `at` on without its leading Unicode white space.
std::string_view skip_white_space(std::string_view text, std::size_t at) {
  while (const std::size_t len = shell::white_space_length(text, at)) at += len;
  return text.substr(std::min(at, text.size()));
}

}  // namespace

bool is_post_command(std::string_view text) {
  if (!shell::starts_with_ascii_ignoring_case(text, "/post")) return false;
  return text.size() == 5 || shell::white_space_length(text, 5) > 0;
}

std::string post_channel_tag(std::string_view text) {
  // Only "/post" with a plain space after it names a channel with a tag.
  if (!shell::starts_with_ascii_ignoring_case(text, "/post ")) return std::string(text);
  const std::string_view after = skip_white_space(text, 6);
  if (after.empty() || after[0] != '#') return std::string(text);
  std::size_t end = 1;
  while (end < after.size() && shell::white_space_length(after, end) == 0) ++end;
  // The "#" is left out: for "#Sell hi" end is 5 and the tag is "sell". A bare "#" gives an empty
  // tag, which matches no name, so the text comes back unchanged.
  const std::string tag = shell::ascii_lower(after.substr(1, end - 1));
  const std::string_view rest = skip_white_space(after, end);
  std::string_view channel;
  if (tag == "chat" || tag == "chatting") return "/post " + std::string(rest);
  if (tag == "sell" || tag == "selling") channel = "selling";
  else if (tag == "buy" || tag == "buying") channel = "buying";
  else if (tag == "lfp" || tag == "looking-for-party") channel = "looking-for-party";
  else return std::string(text);
  return "/post [#" + std::string(channel) + "] " + std::string(rest);
}

bool is_social_slash_command(std::string_view text) {
  static constexpr std::array<std::string_view, 6> kWords = {"/trade", "/party", "/pt", "/guild", "/guildwar", "/trimmokball"};
  if (std::any_of(kWords.begin(), kWords.end(), [&](std::string_view w) { return shell::equals_ascii_ignoring_case(text, w); }))
    return true;
  for (std::uint32_t number : {258u, 259u, 256u, 254u, 248u, 249u}) {
    const std::string word = item_info::game_text(number);
    // A game text that comes back empty is skipped; otherwise an empty line would equal it and
    // count as a command.
    if (!word.empty() && shell::equals_ascii_ignoring_case(text, word)) return true;
  }
  return false;
}

}  // namespace orv::chatwin
