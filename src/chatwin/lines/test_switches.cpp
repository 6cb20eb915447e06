/*
 * Runs three scripts held in environment switches: whispers in, whispers out and view changes.
 * Each step parses its script afresh and keeps the index of the next entry in world.local, so an
 * entry plays once and the index fits only while the switch text stays the same. Entries play in
 * written order, not sorted by time: one that is not yet due holds back those after it. The
 * whispers also wait until the hero has a name; view changes do not.
 */
#include "chatwin/lines/test_switches.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/lines/history_file.hpp"
#include "chatwin/log_target.hpp"
#include "chatwin/views.hpp"
#include "dev_core/acts_here.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"

namespace orv::chatwin {
namespace {

// Empty pieces drop, so "a; ;b;" gives two items. The items are views into value, which must
// outlive them.
std::vector<std::string_view> items_of(std::string_view value) {
  std::vector<std::string_view> out;
  for (std::string_view piece : split_fields(value, ';'))
    if (const std::string_view item = shell::trim_white_space(piece); !item.empty()) out.push_back(item);
  return out;
}

float now_of(engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

bool hero_in_world(engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  return stats && !stats->name.empty();
}

}  // namespace

std::vector<ScriptedWhisper> parse_whisper_script(std::string_view value, std::optional<float> default_time) {
  std::vector<ScriptedWhisper> out;
  for (std::string_view item : items_of(value)) {
    const std::size_t space = item.find(' ');
    // Only a number before the first space counts as a time. "3 Knight: hi: you" gives time 3,
    // name Knight and text "hi: you", since the split is at the first colon; "Knight: hi" with
    // default 6 gives time 6 and keeps the whole item as the rest.
    std::optional<float> at = space != std::string_view::npos ? shell::parse_float(item.substr(0, space)) : std::nullopt;
    std::string_view rest = item;
    if (at) rest = item.substr(space + 1);
    else if (default_time) at = default_time;
    else continue;
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) continue;
    out.push_back({*at, std::string(shell::trim_white_space(rest.substr(0, colon))),
                   std::string(shell::trim_white_space(rest.substr(colon + 1)))});
  }
  return out;
}

std::vector<ViewSwitch> parse_view_script(std::string_view value) {
  std::vector<ViewSwitch> out;
  for (std::string_view item : items_of(value)) {
    const std::size_t space = item.find(' ');
    if (space == std::string_view::npos) continue;
    const auto at = shell::parse_float(item.substr(0, space));
    if (!at) continue;
    out.push_back({*at, std::string(shell::trim_white_space(item.substr(space + 1)))});
  }
  return out;
}

void play_incoming_whispers(engine::World& world) {
  const auto value = shell::env_text("ORV_WHISPER_IN");
  if (!value) return;
  const std::vector<ScriptedWhisper> script = parse_whisper_script(*value, std::nullopt);
  std::size_t& next = world.local<std::size_t>();
  const float now = now_of(world);
  while (next < script.size() && script[next].at <= now && hero_in_world(world)) {
    const ScriptedWhisper& w = script[next++];
    ORV_LOG(info, kLog, "chat: ORV_WHISPER_IN from {} ({} bytes)", w.name, w.text.size());
    // The name is given twice because a line has a sender, which labels its row, and a peer, which
    // decides its thread.
    world.resource_mut<chat::ChatLog>().lines.push(chat::new_chat_line(kWhisper, w.name, w.name, w.text));
  }
}

void play_outgoing_whispers(engine::World& world) {
  const auto value = shell::env_text("ORV_WHISPER");
  if (!value || !dev::acts_here(world, "ORV_WHISPER")) return;
  const std::vector<ScriptedWhisper> script = parse_whisper_script(*value, 6.0f);
  std::size_t& next = world.local<std::size_t>();
  const float now = now_of(world);
  while (next < script.size() && script[next].at <= now && hero_in_world(world)) {
    const ScriptedWhisper& w = script[next++];
    world.write(chat::Said{w.text, w.name});
  }
}

void apply_chat_view_switch(engine::World& world) {
  const auto value = shell::env_text("ORV_CHAT_VIEW");
  if (!value) return;
  const std::vector<ViewSwitch> script = parse_view_script(*value);
  std::size_t& next = world.local<std::size_t>();
  const float now = now_of(world);
  // Not the same as at <= now for a time that is not a number: such an entry would run at once
  // here, while in the whisper loops it would block the rest.
  while (next < script.size() && !(script[next].at > now)) {
    // The index moves on before the label is looked up, so an unknown label is logged once and not
    // tried again.
    const ViewSwitch& s = script[next++];
    ChatWin& win = world.resource_mut<ChatWin>();
    if (auto index = find_view_by_label(win, s.label)) {
      ORV_LOG(info, kLog, "chat: view {} (ORV_CHAT_VIEW)", s.label);
      select_view(win, *index);
    } else {
      ORV_LOG(warn, kLog, "chat: ORV_CHAT_VIEW: no view {}", s.label);
    }
  }
}

}  // namespace orv::chatwin
