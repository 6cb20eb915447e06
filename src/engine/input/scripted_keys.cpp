/*
 * Plays key presses from a text file named keys in a given folder: whitespace-separated key names
 * become KeyboardInput messages, and each pressed key is released on the system's next run. The
 * file is removed once read, so its keys are not pressed again.
 */
#include "engine/input/scripted_keys.hpp"

#include "engine/input/events.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace engine {
namespace {

struct ScriptedKeys {
  std::filesystem::path file;
  std::vector<KeyCode> to_release;  // pressed last frame
};

void read_scripted_keys(World& world) {
  ScriptedKeys& keys = world.resource_mut<ScriptedKeys>();
  // Releases go out before the file check, so a key comes up even when there is no new file, and
  // before new presses, so a key named again goes up and down instead of its press being ignored
  // as already held.
  for (KeyCode k : std::exchange(keys.to_release, {})) world.write(KeyboardInput{k, {}, ButtonState::Released, {}, false, {}});
  std::error_code error;
  if (!std::filesystem::exists(keys.file, error)) return;
  std::string text;
  {
    // The stream closes at the end of this block, before the removal; some platforms refuse to
    // delete an open file.
    std::ifstream in(keys.file);
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  std::filesystem::remove(keys.file, error);
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    const std::optional<KeyCode> key = key_code_from_name(word);
    if (!key) {
      ORV_LOG(warn, "engine::input", "engine: scripted key {} is not a key name; skipped", word);
      continue;
    }
    ORV_LOG(info, "engine::input", "engine: scripted key {} pressed", word);
    world.write(KeyboardInput{*key, {}, ButtonState::Pressed, {}, false, {}});
    keys.to_release.push_back(*key);
  }
}

}  // namespace

std::optional<KeyCode> key_code_from_name(std::string_view name) {
  for (std::uint16_t i = 1; i < static_cast<std::uint16_t>(KeyCode::Count); ++i)
    if (key_code_name(static_cast<KeyCode>(i)) == name) return static_cast<KeyCode>(i);
  return std::nullopt;
}

void add_scripted_keys(App& app, std::optional<std::filesystem::path> folder) {
  if (!folder) return;
  app.insert_resource(ScriptedKeys{*folder / "keys", {}});
  // Ordered first so that keyboard_input_system can take the injected messages in the same frame.
  app.add_systems(PreUpdate, {read_scripted_keys}).before(keyboard_input_system);
}

}  // namespace engine
