#pragma once
// What the bottom chat line shares with the chat window: the pane name of the window, the global
// post commands and their channel tags, the social commands that a macro may not hold, and the
// time of the last global post, which both places a post can be typed wait on.
#include <optional>
#include <string>
#include <string_view>

namespace orv::chatwin {

// The frame-clock second of the last global post; none before the first.
struct PostGate {
  std::optional<float> last;
};

// The text starts with "/post" (ASCII case ignored) followed by its end or Unicode white space
// (an ideographic space too); "/postman" is no post.
bool is_post_command(std::string_view text);

// "/post #tag rest" ("/post" with one plain space after it, then any white space before the "#"
// and between the tag and the message): the tags chat and chatting give "/post rest";
// sell/selling, buy/buying and lfp/looking-for-party give "/post [#selling] rest" and so on. Any
// other text comes back as it is.
std::string post_channel_tag(std::string_view text);

// The whole text is one of the social commands (ASCII case ignored): game texts 258, 259, 256,
// 254, 248, 249, or "/trade", "/party", "/pt", "/guild", "/guildwar", "/trimmokball".
bool is_social_slash_command(std::string_view text);

}  // namespace orv::chatwin
