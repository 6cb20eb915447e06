#include "chatwin_core/post_gate.hpp"

#include "item_info/game_text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace orv::chatwin {
namespace {

char post_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool post_iequal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return post_lower(x) == post_lower(y); });
}

bool post_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

bool is_post_command(std::string_view text) {
  if (text.size() < 5 || !post_iequal(text.substr(0, 5), "/post")) return false;
  return text.size() == 5 || post_space(text[5]);
}

std::string post_channel_tag(std::string_view text) {
  if (text.size() < 7 || !post_iequal(text.substr(0, 6), "/post ") || text[6] != '#') return std::string(text);
  const std::string_view after = text.substr(7);
  const auto space = std::find_if(after.begin(), after.end(), post_space);
  std::string tag(after.begin(), space);
  for (char& c : tag) c = post_lower(c);
  const std::string_view rest = space == after.end() ? std::string_view() : after.substr(static_cast<std::size_t>(space - after.begin()) + 1);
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
