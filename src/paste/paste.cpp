/*
 * Watches key messages for paste shortcuts and turns the clipboard's answer into a synthetic Paste
 * key press and release. Each run first repairs the held modifier state, then walks the new keys
 * in order, then finishes a read that has its answer. Memory keeps the modifiers and the
 * outstanding read between runs, because a clipboard answer may come frames after the shortcut.
 */
#include "paste/paste.hpp"

#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "shell/switches.hpp"
#include "shell/utf8.hpp"
#include "ui/ui_plugin.hpp"

#include <vector>

namespace orv::paste {
namespace {

constexpr const char* kLog = "orv_client::paste";

enum class Modifier { None, Control, Alt, Super };

Modifier modifier_of(engine::KeyCode k) {
  switch (k) {
    case engine::KeyCode::ControlLeft:
    case engine::KeyCode::ControlRight: return Modifier::Control;
    case engine::KeyCode::AltLeft:
    case engine::KeyCode::AltRight: return Modifier::Alt;
    case engine::KeyCode::SuperLeft:
    case engine::KeyCode::SuperRight: return Modifier::Super;
    default: return Modifier::None;
  }
}

// A clipboard read: finished with text or an error, or still waiting for the clipboard's answer.
struct Read {
  bool waiting = false;
  std::optional<std::string> text;
  std::string error;
};

// Held modifiers and the one outstanding read; a new paste request replaces a read that is still
// waiting.
struct Memory {
  bool control = false, alt = false, super_key = false;
  std::optional<Read> pending;
};

}  // namespace

std::string first_line(std::string_view text) {
  while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
  // Without a line feed, find gives npos and the whole rest is kept. "\r\nab\r\ncd" becomes "ab",
  // while a carriage return inside the line stays.
  std::string_view line = text.substr(0, text.find('\n'));
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line);
}

void paste_from_clipboard(engine::World& world) {
  Memory& m = world.local<Memory>();

  // The last message of the frame wins, since it holds the newest modifier state.
  std::optional<engine::ModifiersChanged> os;
  for (const engine::ModifiersChanged& c : world.read<engine::ModifiersChanged>()) os = c;

  // Both passes walk this frame's new key messages, which may be edited in place.
  std::vector<engine::KeyboardInput*> keys;
  for (engine::KeyboardInput& k : world.read_mut<engine::KeyboardInput>()) keys.push_back(&k);

  // Collected ahead of the main pass, so that a modifier pressed again this frame is not taken for
  // a lost release.
  bool control_press = false, alt_press = false, super_press = false;
  for (const engine::KeyboardInput* k : keys) {
    if (k->state != engine::ButtonState::Pressed) continue;
    switch (modifier_of(k->key_code)) {
      case Modifier::Control: control_press = true; break;
      case Modifier::Alt: alt_press = true; break;
      case Modifier::Super: super_press = true; break;
      case Modifier::None: break;
    }
  }
  // A release the key messages never reported is repaired by the system's modifier state.
  if (os) {
    // This can clear a flag but not set one. If Control was let go while another window had the
    // focus, os->control is false and no press came, so the flag drops before this frame's keys
    // are judged.
    m.control = m.control && (os->control || control_press);
    m.alt = m.alt && (os->alt || alt_press);
    m.super_key = m.super_key && (os->super_key || super_press);
  }

  bool requested = false;
  for (engine::KeyboardInput* k : keys) {
    const bool pressed = k->state == engine::ButtonState::Pressed;
    // Modifiers take effect in message order: V followed by Control in one frame is no shortcut.
    // The continue leaves a modifier key's own text alone.
    switch (modifier_of(k->key_code)) {
      case Modifier::Control: m.control = pressed; continue;
      case Modifier::Alt: m.alt = pressed; continue;
      case Modifier::Super: m.super_key = pressed; continue;
      case Modifier::None: break;
    }
    // Control together with Alt is let through because AltGr is reported that way on some systems
    // and types ordinary characters.
    if (!pressed || !(m.super_key || (m.control && !m.alt))) continue;
    k->text.reset();
    if (k->key_code == engine::KeyCode::KeyV) requested = true;
  }
  if (os) {
    // After the pass the system's state has the last word, which also clears a modifier pressed
    // this frame whose release went unreported.
    m.control = m.control && os->control;
    m.alt = m.alt && os->alt;
    m.super_key = m.super_key && os->super_key;
  }

  if (requested) {
    if (std::optional<std::string> fake = shell::env_text("ORV_PASTE")) {
      m.pending = Read{false, std::move(fake), {}};
    } else if (engine::Clipboard* clipboard = world.get_resource_mut<engine::Clipboard>()) {
      clipboard->request_read();
      m.pending = Read{true, std::nullopt, {}};
    } else {
      m.pending = Read{false, std::nullopt, "no clipboard"};
    }
  }

  if (!m.pending) return;
  // Polls the clipboard without blocking; an error is looked at before a result, and with neither
  // the read stays pending.
  if (m.pending->waiting) {
    const engine::Clipboard* clipboard = world.get_resource<engine::Clipboard>();
    if (!clipboard) {
      m.pending = Read{false, std::nullopt, "no clipboard"};
    } else if (clipboard->read_error) {
      m.pending = Read{false, std::nullopt, *clipboard->read_error};
    } else if (!clipboard->read_result) {
      return;  // asked again next run
    } else {
      m.pending = Read{false, clipboard->read_result, {}};
    }
  }
  // Taken out and cleared before use, so one read is delivered at most once, even when a return
  // below drops it.
  const Read read = std::move(*m.pending);
  m.pending.reset();
  if (!read.text) {
    ORV_LOG(info, kLog, "paste: nothing to paste ({})", read.error);
    return;
  }
  std::string line = first_line(*read.text);
  if (line.empty()) return;
  const std::optional<engine::Entity> window = engine::primary_window(world);
  if (!window) return;
  // Logged before the line is moved into the key message; only its length is written, not its
  // content.
  ORV_LOG(info, kLog, "paste: {} characters from the clipboard", shell::to_chars(line).size());
  const engine::LogicalKey paste{engine::NamedKey::Paste, {}};
  world.write(engine::KeyboardInput{engine::KeyCode::Paste, paste, engine::ButtonState::Pressed, std::move(line), false, *window});
  // The release carries no text, so the line is inserted once.
  world.write(engine::KeyboardInput{engine::KeyCode::Paste, paste, engine::ButtonState::Released, std::nullopt, false, *window});
  // Our own injection is not a key press to judge next run.
  for (engine::KeyboardInput& k : world.read_mut<engine::KeyboardInput>()) (void)k;
}

void PastePlugin::build(engine::App& app) {
  // Before the toolkit's keyboard grant, so the field keys never see the "v" of Control+V.
  app.add_systems(engine::PreUpdate, paste_from_clipboard).after(engine::InputSystems{}).before(ui::Grant{});
}

}  // namespace orv::paste
