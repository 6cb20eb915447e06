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
    const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

struct Typing {
  std::size_t typed = 0;
  std::optional<engine::KeyboardInput> release;  // the key pressed last frame
};

}  // namespace

void type_from_env(engine::World& world) {
  const auto text = switch_text("ORV_TYPE");
  if (!text || !acts_here(world, "ORV_TYPE")) return;
  Typing& state = world.local<Typing>();
  std::optional<engine::Entity> window;
  for (auto [e, w] : world.query<const engine::Window>(engine::With<engine::PrimaryWindow>{})) window = e;
  if (!window) return;
  if (state.release) {
    state.release->window = *window;
    world.write(*std::exchange(state.release, std::nullopt));
  }
  const std::vector<std::string> chars = characters(*text);
  const float since = world.resource<engine::Time>().elapsed_secs - 2.0f;
  const std::size_t steps = since < 0.0f ? 0 : static_cast<std::size_t>(std::floor(since / 0.15f));
  if (state.typed >= steps || state.typed >= chars.size()) return;
  const std::string& c = chars[state.typed++];
  engine::KeyboardInput press{engine::KeyCode::Unidentified, {}, engine::ButtonState::Pressed, std::nullopt, false, *window};
  if (c == "~") return;
  if (c == "\\" && state.typed < chars.size() && chars[state.typed] == "~") {
    ++state.typed;
    press.logical_key = {engine::NamedKey::Character, "~"};
    press.text = "~";
  } else if (c == "|") {
    press.key_code = engine::KeyCode::Enter;
    press.logical_key = {engine::NamedKey::Enter, {}};
  } else if (c == "\t") {
    press.key_code = engine::KeyCode::Tab;
    press.logical_key = {engine::NamedKey::Tab, {}};
  } else {
    press.logical_key = {engine::NamedKey::Character, c};
    press.text = c;
  }
  world.write(press);
  press.state = engine::ButtonState::Released;
  press.text.reset();
  state.release = press;
}

}  // namespace orv::dev
