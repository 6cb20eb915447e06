/*
 * Refreshes the phone sheet's typing row from the current state on each run. update_typing_row
 * drops an expired note, fills in the macro waits, works out the row's mode through
 * typing_row_mode, shows the matching parts and writes the counter. The last mode is stored in
 * ChatWin, so the log line and the loss of focus happen only when it changes. Entities are first
 * gathered from a query into a vector and changed afterwards, so the world is not altered while a
 * query walks it.
 */
#include "chatwin/phone/typing_row.hpp"

#include "canvas/canvas.hpp"
#include "chat/macros.hpp"
#include "chatwin/input/hints.hpp"
#include "chatwin/lines/post_targets.hpp"
#include "chatwin/log_target.hpp"
#include "chatwin/phone/phone_parts.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "phone/phone.hpp"
#include "shell/switches.hpp"
#include "ui/fields.hpp"

#include <vector>

namespace orv::chatwin {
namespace {

const char* mode_word(std::uint8_t mode) {
  switch (mode) {
    case 1: return "shut: posting opens at level 10";
    case 2: return "read only: nobody writes here";
    default: return "open";
  }
}

engine::Visibility shown(bool on) { return on ? engine::Visibility::Inherited : engine::Visibility::Hidden; }

}  // namespace

// A view with one channel below Announcements is judged by that channel; with several channels, or
// no view at all, the channel posts go to decides. Threads are open at any level.
std::uint8_t typing_row_mode(const ChatWin& win, std::uint16_t level) {
  const ChatView* v = win.current_view();
  if (v && v->is_thread()) return 0;
  std::uint8_t c = win.post_channel;
  if (v) {
    if (auto one = v->single_channel()) {
      if (*one == kAnnouncements || *one == kSystem) return 2;
      if (*one < kAnnouncements) c = *one;
    }
  }
  return is_global_channel(c) && level < kPostLevel ? 1 : 0;
}

void update_typing_row(engine::World& world) {
  if (!shell::switch_present("ORV_PHONE")) return;
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  const ChatWin& view = world.resource<ChatWin>();
  if (view.note && now - view.note->second > kNoteSecs) world.resource_mut<ChatWin>().note.reset();
  const ChatWin& win = world.resource<ChatWin>();
  std::vector<engine::Entity> notes, note_texts;
  for (auto [e, n] : world.query<const Note>()) notes.push_back(e);
  for (auto [e, n] : world.query<const NoteText>()) note_texts.push_back(e);
  // A hidden note keeps its old text, since the text is written only while a note is set.
  for (engine::Entity e : notes) world.set_if_neq(e, shown(win.note.has_value()));
  if (win.note)
    for (engine::Entity e : note_texts) world.set_if_neq(e, engine::Text{win.note->first});

  const PostGate* gate = world.get_resource<PostGate>();
  const PostGate g = gate ? *gate : PostGate{};
  const PostTarget target = view_post_target(win);
  const auto* macros = world.get_resource<chat::Macros>();
  // Without macros the last sending lies 1e30 s in the past, so it can cause no wait.
  const Wait wait = send_wait(g, target, macros ? macros->last_sent : -1e30f, now);
  std::vector<std::pair<engine::Entity, std::uint8_t>> waits;
  for (auto [e, m] : world.query<const MacroWait>()) waits.emplace_back(e, m.slot);
  for (auto [e, slot] : waits) {
    const bool has = macros && slot < macros->texts.size() && !macros->texts[slot].empty();
    // An empty saved message shows no wait, and the empty string also wipes a countdown that has
    // run out.
    world.set_if_neq(e, engine::Text{wait.wait && has ? std::to_string(wait.secs) + " s" : std::string()});
  }

  const auto* stats = world.get_resource<canvas::Stats>();
  // Missing stats count as level 0, which shuts the row on global channels.
  const std::uint8_t mode = typing_row_mode(win, stats ? stats->level : 0);
  if (mode != win.row_mode) {
    ORV_LOG(info, kLog, "chat: input row {}", mode_word(mode));
    world.resource_mut<ChatWin>().row_mode = mode;
    ui::Fields& fields = world.resource_mut<ui::Fields>();
    // A row that has just stopped being open must not keep the keyboard; another field's focus is
    // left alone.
    if (mode != 0 && fields.has_keyboard(kPane, kLineField)) {
      fields.focus.reset();
      phone::request_keyboard_down("the view takes no typing");
    }
  }
  // The line's hint is a part of the open row too, but its own system shows it, by a rule that
  // already hides it while the row is not open.
  std::vector<std::pair<engine::Entity, std::uint8_t>> parts;
  for (auto [e, part] : world.query<const RowPart>(engine::Without<Placeholder>{})) parts.emplace_back(e, part.kind);
  for (auto [e, kind] : parts) world.set_if_neq(e, shown(kind == 0 || (kind == 1 && mode == 0) || (kind == 2 && mode == 1) || (kind == 3 && mode == 2)));

  std::string text;
  engine::Color colour = engine::Color::linear_rgba(120.0f / 255.0f, 120.0f / 255.0f, 120.0f / 255.0f, 1.0f);
  // The countdown takes the counter's place while it shows.
  if (win.post_wait_shown && target_posts(target)) {
    text = i18n::fill_placeholders(i18n::tr("chatwin.post_in_s_s"), {{"s", win.post_wait_secs}});
    colour = engine::Color::linear_rgba(1.0f, 160.0f / 255.0f, 80.0f / 255.0f, 1.0f);
  } else {
    // The prefix sent with the line uses up budget too: 60 with 12 of prefix and 45 typed leaves
    // 3.
    const std::size_t prefix = compose_outgoing(target, "").text.size();
    // The sizes are made signed before subtracting, or an overlong line would wrap round to a huge
    // number. A prefix above the budget leaves nothing, so the counter reads 0 even for an empty
    // line.
    const long left = prefix <= kLineBudget ? static_cast<long>(kLineBudget) - static_cast<long>(win.line_len) - static_cast<long>(prefix)
                                            : -static_cast<long>(win.line_len);
    // Above 10 the counter stays empty; from 0 down it reads 0 in red.
    if (left <= 10) {
      text = std::to_string(std::max(left, 0L));
      if (left < 1) colour = engine::Color::linear_rgba(214.0f / 255.0f, 64.0f / 255.0f, 48.0f / 255.0f, 1.0f);
    }
  }
  std::vector<engine::Entity> counters;
  for (auto [e, c] : world.query<const Counter>()) counters.push_back(e);
  for (engine::Entity e : counters) {
    world.set_if_neq(e, engine::Text{text});
    world.set_if_neq(e, engine::TextColor{colour});
  }
}

}  // namespace orv::chatwin
