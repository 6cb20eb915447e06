#pragma once
// Loading a character's chat history when the world is entered with a character whose history
// is not the one held: the threads, the shown view, the muted names, the channels kept out of the
// bottom-left chat and the lines, within their caps (and the public channels' lines of the last
// day only); then the start switches ORV_CHAT (open the window) and ORV_CHAT_VIEW (pick a view).
#include "chatwin/chat_win.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::chatwin {

struct LoadedHistory {
  std::vector<ChatView> views = default_chat_tabs();
  std::vector<chat::ChatLine> lines;
  std::size_t current = 0;
  std::vector<std::string> muted;
  std::vector<std::uint32_t> hidden{kSystem};
  std::size_t damaged = 0;  // lines that were not UTF-8 (read with U+FFFD) or not a readable record
};

// The file's text read; `now` for the public channels' age limit (none: no limit).
LoadedHistory parse_history(std::string_view text, std::optional<std::uint64_t> now);

void load_chat_history(engine::World& world);

}  // namespace orv::chatwin
