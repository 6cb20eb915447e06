#pragma once
// Test input: with ORV_KEYS_DIR set to a folder, a file "keys" appearing there is read (key code
// names such as "Space" or "AltLeft", separated by white space), removed, and each key is pressed
// in that frame and released in the next, through the same messages the window backend writes.
// Unset, nothing is looked at. Used by the end-to-end tests to drive the real program.
#include "engine/core/app.hpp"

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : std::uint16_t;

// The key code of a name as key_code_name writes it; nothing for an unknown name.
std::optional<KeyCode> key_code_from_name(std::string_view name);

// Registers the reading system ahead of the keyboard system when the folder is given.
void add_scripted_keys(App& app, std::optional<std::filesystem::path> folder);

}  // namespace engine
