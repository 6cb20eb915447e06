#pragma once
// The upright (portrait) chat view and layout. On a phone held upright the chat window opened in
// the world takes the lower screen; the game keeps a landscape view across the top, and the
// interface shrinks to fit. The game asks the player to turn the screen and notices the turn
// (on a desktop the ask only logs). Elsewhere the game view makes room for the chat's split
// column and the soft keyboard. Registered only with ORV_PHONE.
#include "engine/core/app.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace orv::upright {

enum class Turn : std::uint8_t { Waiting, Seen, Done };

// The last orientation request and the watch for the screen's turn.
struct Upright {
  float asked_at = 0.0f;
  bool landscape_at_ask = false;
  Turn turn = Turn::Done;
  float seen_at = 0.0f;         // with Turn::Seen: since when the orientation differs
  std::optional<bool> wants;    // the layout last asked for: upright (true) or landscape
};

// One frame of the turn watch: the log text when the watch ends (turned, or given up).
std::optional<std::string> watch_turn(Upright& state, glm::vec2 logical, float now);
// The request: true (and the watch starts) when `want` differs from the last request.
bool ask_orientation(Upright& state, bool want, glm::vec2 logical, float now);

// The camera's share of the target beside the split column and above the soft keyboard, in
// physical pixels; none when the game has the whole screen.
struct Share {
  std::optional<glm::uvec2> size;
  bool column = false;
  bool keyboard = false;
};
Share shared_view(glm::uvec2 target, glm::vec2 logical, float column, float inset, bool keyboard_counts, float keyboard);
// The top view's height in physical pixels for a target height and the window's shape.
std::uint32_t top_view_height(std::uint32_t target_height, float factor, std::uint32_t physical_width,
                              std::uint32_t physical_height);

void follow_chat_view(engine::World& world);
void watch_upright_ask(engine::World& world);
void lay_out_upright(engine::World& world);

struct UprightPlugin {
  void build(engine::App& app);
};

}  // namespace orv::upright
