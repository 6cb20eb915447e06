/*
 * Turns lines of text into window input messages. Each line is split into a verb and its
 * arguments; a branch that accepts the line writes its message and continues, while anything else
 * falls through to one shared warning at the bottom of the loop. Keys from tap lines are returned
 * to the caller, which hands them to the release function a frame later.
 */
#include "engine/window/input_file.hpp"

#include "engine/input/events.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <string>

namespace engine {
namespace {

std::optional<MouseButton> button_named(std::string_view name) {
  if (name == "left") return MouseButton::Left;
  if (name == "right") return MouseButton::Right;
  if (name == "middle") return MouseButton::Middle;
  return std::nullopt;
}

// The meaning the platform gives the keys that text fields and dialogs act on; the other keys come
// without one, as a test needs them only by their code.
LogicalKey logical_of(KeyCode code) {
  // Both Enter keys give the same logical key, so dialogs need not tell them apart.
  switch (code) {
    case KeyCode::Enter:
    case KeyCode::NumpadEnter: return {NamedKey::Enter, {}};
    case KeyCode::Tab: return {NamedKey::Tab, {}};
    case KeyCode::Space: return {NamedKey::Space, {}};
    case KeyCode::Backspace: return {NamedKey::Backspace, {}};
    case KeyCode::Escape: return {NamedKey::Escape, {}};
    case KeyCode::ArrowLeft: return {NamedKey::ArrowLeft, {}};
    case KeyCode::ArrowRight: return {NamedKey::ArrowRight, {}};
    case KeyCode::ArrowUp: return {NamedKey::ArrowUp, {}};
    case KeyCode::ArrowDown: return {NamedKey::ArrowDown, {}};
    default: return {};
  }
}

}  // namespace

std::vector<KeyCode> apply_input_lines(World& world, std::string_view text) {
  std::vector<KeyCode> taps;
  std::optional<Entity> window_entity;
  for (auto [e, w] : world.query<Window>(With<PrimaryWindow>{})) window_entity = e;
  // Every message names the window, so without a primary one the whole text is dropped, with no
  // warning.
  if (!window_entity) return taps;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string verb;
    // Blank lines and those starting with # are skipped silently. A successful read leaves verb
    // non-empty, so front() is valid.
    if (!(words >> verb) || verb.front() == '#') continue;
    if (verb == "cursor") {
      float x = 0.0f, y = 0.0f;
      if (words >> x >> y) {
        Window& w = *world.get_mut<Window>(*window_entity);
        std::optional<glm::vec2> delta;
        // The delta needs the old position, so it is taken before the overwrite: from (10, 20) to
        // (15, 18) it is (5, -2). The first move has none.
        if (w.cursor_position) delta = glm::vec2(x, y) - *w.cursor_position;
        w.cursor_position = glm::vec2(x, y);
        world.write(CursorMoved{*window_entity, {x, y}, delta});
        continue;
      }
    } else if (verb == "press" || verb == "release") {
      std::string name;
      if (words >> name) {
        const ButtonState state = verb == "press" ? ButtonState::Pressed : ButtonState::Released;
        // Mouse buttons are tried first; a name that is no button is then looked up as a key.
        if (auto b = button_named(name)) {
          world.write(MouseButtonInput{*b, state, *window_entity});
          continue;
        }
        if (auto k = key_code_from_name(name)) {
          world.write(KeyboardInput{*k, logical_of(*k), state, {}, false, *window_entity});
          continue;
        }
      }
    } else if (verb == "key") {
      std::string name;
      if (words >> name) {
        if (auto k = key_code_from_name(name)) {
          world.write(KeyboardInput{*k, logical_of(*k), ButtonState::Pressed, {}, false, *window_entity});
          // Only this verb records the key for a later release. After a press line the key stays
          // down until a release line names it.
          taps.push_back(*k);
          continue;
        }
      }
    } else if (verb == "type") {
      // The rest of the line, one character at a time, as the platform's text input gives it.
      std::string text;
      // Whitespace before the text is dropped, but spaces inside it and at its end are kept as
      // typed characters.
      std::getline(words >> std::ws, text);
      for (char c : text) {
        const std::string ch(1, c);
        world.write(KeyboardInput{KeyCode::Unidentified, {NamedKey::Character, ch}, ButtonState::Pressed, ch, false,
                                  *window_entity});
      }
      // A type line with no text writes nothing and ends in the warning.
      if (!text.empty()) continue;
    } else if (verb == "shot") {
      std::string name;
      const auto plain = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; };
      // The cast matters because std::isalnum is undefined for negative char values. A name of 65
      // characters is refused.
      if (words >> name && name.size() <= 64 && std::all_of(name.begin(), name.end(), plain)) {
        world.write(ShotAsked{name});
        continue;
      }
    } else if (verb == "touch") {
      std::string phase;
      std::uint64_t id = 0;
      float x = 0.0f, y = 0.0f;
      if (words >> phase >> id >> x >> y) {
        std::optional<TouchPhase> ph;
        if (phase == "down") ph = TouchPhase::Started;
        else if (phase == "move") ph = TouchPhase::Moved;
        else if (phase == "up") ph = TouchPhase::Ended;
        else if (phase == "cancel") ph = TouchPhase::Canceled;
        // An unknown phase leaves ph empty, so the line is reported instead of sent.
        if (ph) {
          world.write(TouchInput{*ph, {x, y}, id, *window_entity});
          continue;
        }
      }
    } else if (verb == "size") {
      std::uint32_t width = 0, height = 0;
      // Both sides must lie in 1 to 8192. A width of -5 wraps to 4294967291 when read as unsigned,
      // so the upper bound refuses it.
      if (words >> width >> height && width > 0 && height > 0 && width <= 8192 && height <= 8192) {
        world.write(WindowResizeAsked{*window_entity, width, height});
        continue;
      }
    } else if (verb == "close") {
      // The window's close button, as the desktop reports it.
      world.write(WindowCloseRequested{*window_entity});
      continue;
    } else if (verb == "wheel") {
      float lines_turned = 0.0f;
      if (words >> lines_turned) {
        // The turn goes into the vertical amount; the horizontal one stays 0.
        world.write(MouseWheel{MouseScrollUnit::Line, 0.0f, lines_turned, *window_entity});
        continue;
      }
    }
    // Reached for unknown verbs and for known ones with missing or malformed arguments. Extra
    // words after a complete command are ignored.
    ORV_LOG(warn, "engine::input", "input file: line not understood: {}", line);
  }
  return taps;
}

void release_tapped_keys(World& world, const std::vector<KeyCode>& keys) {
  // The logical key is derived again from the code, so it matches the one sent with the press. A
  // key tapped twice is released twice. The window is left at its default value here.
  for (KeyCode k : keys) world.write(KeyboardInput{k, logical_of(k), ButtonState::Released, {}, false, {}});
}

}  // namespace engine
