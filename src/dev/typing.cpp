/*
 * Turns the text of ORV_TYPE into keyboard messages for the primary window, as paced by the engine
 * clock. A call sends at most one new key press, after any Enter release owed from an earlier
 * call. The position in the text and the owed release live in world-local state between calls.
 */
#include "dev/typing.hpp"

#include "dev_core/acts_here.hpp"
#include "dev_core/switches.hpp"
#include "engine/core/time.hpp"
#include "engine/input/events.hpp"
#include "engine/window/window.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace orv::dev {
namespace {

// The text's characters as UTF-8 sequences (the switch is valid UTF-8).
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four.
    const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

struct Typing {
  // Characters consumed, not keys sent: a pause counts one and an escaped tilde two.
  std::size_t typed = 0;
  bool enter_down = false;  // an Enter press whose release is due
};

engine::KeyboardInput enter_key(engine::ButtonState state, engine::Entity window) {
  return {engine::KeyCode::Enter, {engine::NamedKey::Enter, {}}, state, std::nullopt, false, window};
}

}  // namespace

void type_from_env(engine::World& world) {
  const auto text = switch_text("ORV_TYPE");
  if (!text || !acts_here(world, "ORV_TYPE")) return;
  Typing& state = world.local<Typing>();
  std::optional<engine::Entity> window;
  for (auto [e, w] : world.query<const engine::Window>(engine::With<engine::PrimaryWindow>{})) window = e;
  if (!window) return;
  // Comes before the pacing test, so Enter is released on the next call even when no character is
  // due or the text has ended.
  if (std::exchange(state.enter_down, false)) world.write(enter_key(engine::ButtonState::Released, *window));
  const std::vector<std::string> chars = characters(*text);
  const float since = world.resource<engine::Time>().elapsed_secs - 2.0f;
  // At 2.5 s, since is 0.5 and 3 steps are due. After a long frame the backlog goes out one
  // character per call.
  const std::size_t steps = since < 0.0f ? 0 : static_cast<std::size_t>(std::floor(since / 0.15f));
  if (state.typed >= steps || state.typed >= chars.size()) return;
  const std::string& c = chars[state.typed++];
  if (c == "~") return;
  if (c == "|") {
    world.write(enter_key(engine::ButtonState::Pressed, *window));
    state.enter_down = true;
    return;
  }
  if (c == "\t") {
    world.write(engine::KeyboardInput{engine::KeyCode::Tab, {engine::NamedKey::Tab, {}}, engine::ButtonState::Pressed,
                                      std::nullopt, false, *window});
    return;
  }
  std::string typed = c;
  // The escape uses up two positions, so it also takes two steps of time. A backslash before
  // anything else, or at the end, is typed as itself.
  if (c == "\\" && state.typed < chars.size() && chars[state.typed] == "~") {
    ++state.typed;
    typed = "~";
  }
  // Every character comes on the physical key A; only Enter is let go again.
  world.write(engine::KeyboardInput{engine::KeyCode::KeyA, {engine::NamedKey::Character, typed}, engine::ButtonState::Pressed,
                                    typed, false, *window});
}

}  // namespace orv::dev
