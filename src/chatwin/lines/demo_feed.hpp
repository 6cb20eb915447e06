#pragma once
// ORV_CHAT_DEMO: a canned conversation played once, shortly after the world is entered, in place
// of real players ("talk", "whisper", "empty" or anything else for the default one, with
// "+closed" and "+all" after the word).
#include "chat/chat_log.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::chatwin {

// The demo's partner in the whisper modes.
inline constexpr std::string_view kDemoPartner = "Maelis";

struct DemoMode {
  std::string word;
  bool closed = false;
  bool all = false;
};
DemoMode parse_demo_mode(std::string_view value);

// The mode's lines at `now` (Unix seconds), the hero's lines sent by `hero`; oldest first except
// for "whisper", which keeps its table's order.
std::vector<chat::ChatLine> demo_lines(std::string_view mode, std::string_view hero, std::uint64_t now);

void play_demo_feed(engine::World& world);

}  // namespace orv::chatwin
