#pragma once
// The chat window's test switches: scripted whispers in (ORV_WHISPER_IN) and out (ORV_WHISPER)
// that drive the whole whisper path as real traffic would; the timed view script of
// ORV_CHAT_VIEW; and the canned conversation of ORV_CHAT_DEMO.
#include "engine/core/world.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::chatwin {

struct ScriptedWhisper {
  float at = 0.0f;
  std::string name;
  std::string text;
  friend bool operator==(const ScriptedWhisper&, const ScriptedWhisper&) = default;
};
// "time name: text; ..."; `default_time` for entries without a time (none: such entries drop).
std::vector<ScriptedWhisper> parse_whisper_script(std::string_view value, std::optional<float> default_time);

struct ViewSwitch {
  float at = 0.0f;
  std::string label;
  friend bool operator==(const ViewSwitch&, const ViewSwitch&) = default;
};
// "seconds label; ...": items without a space or a number drop.
std::vector<ViewSwitch> parse_view_script(std::string_view value);

void play_incoming_whispers(engine::World& world);
void play_outgoing_whispers(engine::World& world);
void apply_chat_view_switch(engine::World& world);

}  // namespace orv::chatwin
