#include "chatwin_core/post_gate.hpp"

#include "item_info/game_text.hpp"
#include "shell/utf8.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace orv::chatwin {
namespace {

char post_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool post_iequal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return post_lower(x) == post_lower(y); });
}

// The text from `at` on without its leading Unicode white space.
std::string_view skip_white_space(std::string_view text, std::size_t at) {
  while (const std::size_t len = shell::white_space_length(text, at)) at += len;
  return text.substr(std::min(at, text.size()));
}

}  // namespace

bool is_post_command(std::string_view text) {
  if (text.size() < 5 || !post_iequal(text.substr(0, 5), "/post")) return false;
  return text.size() == 5 || shell::white_space_length(text, 5) > 0;
}

std::string post_channel_tag(std::string_view text) {
  // Only "/post" with a plain space after it names a channel with a tag.
  if (text.size() < 6 || !post_iequal(text.substr(0, 6), "/post ")) return std::string(text);
  const std::string_view after = skip_white_space(text, 6);
  if (after.empty() || after[0] != '#') return std::string(text);
  std::size_t end = 1;
  while (end < after.size() && shell::white_space_length(after, end) == 0) ++end;
  std::string tag(after.substr(1, end - 1));
  for (char& c : tag) c = post_lower(c);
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
  if (std::any_of(kWords.begin(), kWords.end(), [&](std::string_view w) { return post_iequal(text, w); })) return true;
  for (std::uint32_t number : {258u, 259u, 256u, 254u, 248u, 249u}) {
    const std::string word = item_info::game_text(number);
    if (!word.empty() && post_iequal(text, word)) return true;
  }
  return false;
}

}  // namespace orv::chatwin
