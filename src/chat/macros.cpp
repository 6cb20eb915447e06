/*
 * Keeps ten macro texts in the Macros resource, which the loader, the definition step and the key
 * handler share. A definition line replaces one slot and rewrites the whole file; Alt with a digit
 * sends a slot's text down the same path as a typed line. The time of the last send drives both
 * the pause between macros and the wait bar. A slot's number is its line in the file, so empty
 * slots must keep their lines.
 */
#include "chat/macros.hpp"

#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_line.hpp"
#include "chat/chat_panel.hpp"
#include "chat/log_target.hpp"
#include "chat/text_cuts.hpp"
#include "chatwin_core/post_gate.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/os/files.hpp"
#include "engine/ui/node.hpp"
#include "net/server.hpp"
#include "paths/folders.hpp"
#include "paths/user_files.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <system_error>

namespace orv::chat {
namespace {

bool zaldrin_castle_map(std::uint16_t map) { return (map >= 18 && map <= 23) || map == 53; }

// Invalid UTF-8 is converted before the cut, so the 60 bytes are counted on the final encoding.
// The carriage returns go last, because the cut itself can leave one at the end.
std::string clean_macro_text(std::string_view line) {
  std::string text = shell::is_utf8(line) ? std::string(line) : shell::to_utf8(shell::to_chars(line));
  text = std::string(cut_at_boundary(text, kMacroTextCap));
  // Saved, a carriage return at the end would read back as part of the line end.
  while (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

}  // namespace

std::filesystem::path macro_file_path() { return paths::user_dir() / "macro.txt"; }

// "hi\r\n\r\nyo" gives "hi", an empty slot and "yo". Lines past the tenth are ignored, and slots
// without a line stay empty.
std::array<std::string, kMacroCount> parse_macro_text(std::string_view text) {
  std::array<std::string, kMacroCount> out;
  std::size_t slot = 0;
  while (slot < kMacroCount) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    out[slot++] = clean_macro_text(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

// Ten texts always give nine newlines, so an empty slot still holds its place when the file is
// read back.
std::string macro_file_text(const std::array<std::string, kMacroCount>& texts) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += '\n';
    out += texts[i];
  }
  return out;
}

Macros load_macros(const std::filesystem::path& path) {
  Macros macros;
  // A file that cannot be read is still the player's: it goes aside before a new one is written,
  // and when it cannot be moved nothing is written in this run.
  paths::UserFileRead got = paths::read_user_file(path, kMacroFileCap);
  if (got.error) {
    if (got.aside)
      ORV_LOG(warn, kLog, "chat: macro.txt not read ({}); kept as {}, the macros start empty", *got.error,
              got.aside->filename().string());
    else
      ORV_LOG(warn, kLog, "chat: macro.txt not read ({}) and cannot be moved aside; the macros start empty and are not saved in this run",
              *got.error);
    macros.no_save = !got.aside.has_value();
    return macros;
  }
  // With neither an error nor a text the slots stay empty and saving stays allowed.
  if (got.text) macros.texts = parse_macro_text(*got.text);
  return macros;
}

bool save_macros(const Macros& macros, const std::filesystem::path& path) {
  if (macros.no_save) return false;
  // The error code keeps create_directories from throwing; success is judged by the write alone.
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (auto written = engine::os::write_file_atomic(path.string(), macro_file_text(macros.texts), 0600); !written.ok()) {
    ORV_LOG(warn, kLog, "chat: macro.txt not saved: {}", written.error);
    return false;
  }
  return true;
}

// Slot 0 gives digit 1 and slot 9 gives 10 % 10 = 0. This relies on Digit0 to Digit9 being
// consecutive in KeyCode.
engine::KeyCode macro_key(std::size_t slot) {
  const std::size_t digit = (slot + 1) % 10;
  return static_cast<engine::KeyCode>(static_cast<std::size_t>(engine::KeyCode::Digit0) + digit);
}

// The lowest slot wins when several digits are held, but an empty one is passed over: with 2 and 5
// held and slot 1 empty, the result is slot 4.
std::optional<std::size_t> held_macro_slot(std::size_t first, std::size_t last, const engine::ButtonInput<engine::KeyCode>& keys,
                                           const std::array<std::string, kMacroCount>& texts) {
  for (std::size_t i = first; i < std::min(last, kMacroCount); ++i)
    if (keys.pressed(macro_key(i)) && !texts[i].empty()) return i;
  return std::nullopt;
}

std::optional<MacroDefinition> macro_definition(std::string_view line) {
  if (line.size() < 2 || line[0] != '/' || line[1] < '0' || line[1] > '9') return std::nullopt;
  MacroDefinition d;
  d.digit = line[1];
  d.slot = line[1] == '0' ? 9 : static_cast<std::size_t>(line[1] - '1');
  // The slash, the digit and the one character after them (normally a space) are dropped.
  const std::size_t from = byte_after_chars(line, 3);
  d.text = std::string(line.substr(from));
  return d;
}

void define_macro(engine::World& world, std::string_view line, const MacroDefinition& definition) {
  const auto* stats = world.get_resource<canvas::Stats>();
  // Tested before anything is stored, so a social command leaves the slot and the file as they
  // were.
  if (chatwin::is_social_slash_command(definition.text)) {
    ORV_LOG(info, kLog, "chat: {}: not a macro, to the server", line);
    if (const auto* server = world.get_resource<net::Server>()) net::send_chat_line(*server, stats ? stats->name : "", line);
    return;
  }
  // The macro's text is what the player will say: the log keeps its length only.
  ORV_LOG(info, kLog, "chat: macro {} = ({} bytes)", definition.digit, definition.text.size());
  Macros& macros = world.resource_mut<Macros>();
  // An empty text clears the slot, as held_macro_slot skips it. The new text counts for this run
  // even when the save fails.
  macros.texts[definition.slot] = definition.text;
  if (const auto* file = world.get_resource<MacroFile>()) save_macros(macros, file->path);
  world.write(audio::Sfx{"Sound/iButtonClick.wav"});
}

// The fill shrinks by 12.5 canvas units a second: 50 wide at the full 4 seconds, 25 at 2 and
// nothing at 0.
float macro_fill_right(float fill_left, float seconds_left) { return fill_left + seconds_left * 12.5f; }

void macro_keys(engine::World& world) {
  const engine::Time* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  const Macros& macros = world.resource<Macros>();
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const auto* typing = world.get_resource<canvas::Typing>();
  const auto* terrain = world.get_resource<world::TerrainMap>();
  // Without a terrain the map counts as 0, which is not among the barred maps.
  const std::uint16_t map = terrain ? terrain->record.map : 0;
  const bool alt = keys && keys->any_pressed({engine::KeyCode::AltLeft, engine::KeyCode::AltRight});
  // The keys are tested as held, not as newly pressed, so keeping Alt and the digit down sends the
  // macro again after each pause. The initial last_sent of minus infinity makes the difference
  // infinite, which lets the first macro through.
  if (alt && !(typing && typing->chat_typing) && now - macros.last_sent >= kMacroWaitSecs && !zaldrin_castle_map(map)) {
    if (const auto slot = held_macro_slot(0, kMacroCount, *keys, macros.texts)) {
      const std::string text = macros.texts[*slot];
      ORV_LOG(info, kLog, "chat: macro {} says ({} bytes)", (*slot + 1) % 10, text.size());
      send_typed_line(world.get_resource<net::Server>(), world.get_resource<canvas::Stats>(), text,
                      world.init_resource<chatwin::PostGate>(), world.resource_mut<ChatLog>(), now);
      world.resource_mut<Macros>().last_sent = now;
    }
  }

  // Read again after the send, so the bar appears in the same frame. Before the first macro the
  // sum is minus infinity, and max turns it into 0.
  const float left = std::max(world.resource<Macros>().last_sent + kMacroWaitSecs - now, 0.0f);
  // The parts are copied out first, so no query is being walked while the loop below writes
  // components.
  std::vector<std::pair<engine::Entity, MacroPart>> parts;
  for (auto [e, part] : world.query<const MacroPart>()) parts.emplace_back(e, part);
  for (const auto& [e, part] : parts) {
    engine::Node n = *world.get<engine::Node>(e);
    n.display = left > 0.0f ? engine::Display::Flex : engine::Display::None;
    world.set_if_neq(e, n);
    // Only the fill changes its width; the other parts are just shown or hidden.
    if (part.kind != 1) continue;
    canvas::Virt rect = *world.get<canvas::Virt>(e);
    rect.x1 = macro_fill_right(rect.x0, left);
    world.set_if_neq(e, rect);
  }
}

}  // namespace orv::chat
