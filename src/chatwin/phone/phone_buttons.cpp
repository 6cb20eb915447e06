/*
 * Answers presses on the phone's search and saved-message targets by changing shared state, with
 * no drawing of its own. One press a run is taken, its slot number is made a usable index, and a
 * switch changes ChatWin, the input fields or the macros. The open flags left in ChatWin decide
 * what is shown later, and editing_saved ties a ChangeSaved press to the SaveTyped press that
 * finishes it. Changed macro texts go to the file at once, while refused posts and saves end in a
 * note.
 */
#include "chatwin/phone/phone_buttons.hpp"

#include "chat/chat_log.hpp"
#include "chat/macros.hpp"
#include "chatwin/hit.hpp"
#include "chatwin/lines/post_targets.hpp"
#include "chatwin/log_target.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "i18n/text_table.hpp"
#include "phone/phone.hpp"
#include "shell/switches.hpp"
#include "shell/utf8.hpp"
#include "ui/fields.hpp"

#include <optional>

namespace orv::chatwin {
namespace {

// Depends on the order of HitKind: a kind placed between these two is picked up here and, without
// a case of its own, ends in the switch's default.
bool phone_kind(HitKind k) { return k >= HitKind::OpenSearch && k <= HitKind::SaveTyped; }

// Writes the macros as they stand in the world, so the change must be made before the call.
// Without a MacroFile resource the default path is used.
void save_slots(engine::World& world) {
  const auto* file = world.get_resource<chat::MacroFile>();
  chat::save_macros(world.resource<chat::Macros>(), file ? file->path : chat::macro_file_path());
}

}  // namespace

void show_line_note(ChatWin& win, std::string text, float now) {
  // Logged before the move below, which leaves `text` without a dependable value.
  ORV_LOG(info, kLog, "chat: note over the line: {}", text);
  win.note = std::make_pair(std::move(text), now);
}

void phone_chat_buttons(engine::World& world) {
  std::optional<Hit> press;
  // The first matching press is copied out of the query and others in the same run are dropped.
  // The Changed filter keeps a button that is merely held from acting again.
  for (auto [e, interaction, h] : world.query<const engine::Interaction, const Hit>(engine::Changed<engine::Interaction>{}))
    if (!press && interaction == engine::Interaction::Pressed && phone_kind(h.kind)) press = h;
  if (!press || !shell::switch_present("ORV_PHONE")) return;
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  ChatWin& win = world.resource_mut<ChatWin>();
  ui::Fields& fields = world.resource_mut<ui::Fields>();
  const ui::FieldKey find(kPane, kFindField), line(kPane, kLineField);
  // Kinds that carry no slot pass through here too. Clamping keeps the index inside the ten texts:
  // 12 becomes 9, -1 becomes 0.
  const auto slot = static_cast<std::size_t>(std::clamp(press->value, 0, 9));
  switch (press->kind) {
    case HitKind::OpenSearch:
      win.find_open = true;
      win.saved_open = false;
      fields.focus = find;
      phone::request_keyboard_up("the search opened");
      ORV_LOG(info, kLog, "chat: search opened");
      break;
    case HitKind::SearchScope:
      win.find_every_channel = !win.find_every_channel;
      // The unseen count belonged to the previous set of lines, so it starts again when the scope
      // changes.
      win.unseen = 0;
      win.dirty = true;
      ORV_LOG(info, kLog, "chat: search in {}", win.find_every_channel ? "every channel" : "this view");
      break;
    case HitKind::CloseSearch:
      win.find_open = false;
      fields.texts.erase(find);
      // Focus and keyboard are given up only if the search field holds them, so closing the search
      // doesn't interrupt typing in the input line.
      if (fields.focus == find) {
        fields.focus.reset();
        phone::request_keyboard_down("the search closed");
      }
      ORV_LOG(info, kLog, "chat: search closed");
      break;
    case HitKind::Saved:
      win.saved_open = !win.saved_open;
      ORV_LOG(info, kLog, "chat: saved messages {}", win.saved_open ? "opened" : "closed");
      if (win.saved_open && phone::keyboard_shown()) phone::request_keyboard_down("the saved messages opened");
      // Closing the tray by its button abandons a pending change, and the next SaveTyped looks for
      // a free slot instead. ChangeSaved clears saved_open directly, so its edit survives the
      // closing.
      if (!win.saved_open) win.editing_saved.reset();
      break;
    case HitKind::PostSaved: {
      chat::Macros& macros = world.resource_mut<chat::Macros>();
      const PostTarget target = view_post_target(win);
      const PostGate* gate = world.get_resource<PostGate>();
      // The wait is reckoned from last_sent, with a default gate when the world has none. A
      // refused post leaves the tray open and last_sent untouched, so repeated presses don't
      // lengthen the wait.
      const Wait wait = send_wait(gate ? *gate : PostGate{}, target, macros.last_sent, now);
      if (wait.wait) {
        show_line_note(win, i18n::fill_placeholders(i18n::tr("chatwin.you_can_post_it_again"), {{"n", wait.secs}}), now);
        break;
      }
      const Outgoing out = compose_outgoing(target, macros.texts[slot]);
      ORV_LOG(info, kLog, "chat: saved message {} posted to {} ({} bytes)", slot + 1, target_label(target), macros.texts[slot].size());
      world.write(chat::Said{out.text, out.to});
      macros.last_sent = now;
      win.saved_open = false;
      // A reader who has scrolled up is sent back to the bottom edge, where the newest line is.
      if (win.scroll > 0.0f) win.scroll_to = 0.0f;
      break;
    }
    case HitKind::ChangeSaved:
      // The slot keeps its old text while the copy is edited in the input line; SaveTyped replaces
      // it.
      fields.set(kPane, kLineField, world.resource<chat::Macros>().texts[slot]);
      fields.focus = line;
      phone::request_keyboard_up("a saved message to change");
      win.editing_saved = slot;
      win.saved_open = false;
      ORV_LOG(info, kLog, "chat: saved message {} in the line to change", slot + 1);
      break;
    case HitKind::DeleteSaved: {
      chat::Macros& macros = world.resource_mut<chat::Macros>();
      ORV_LOG(info, kLog, "chat: saved message {} deleted ({} bytes)", slot + 1, macros.texts[slot].size());
      macros.texts[slot].clear();
      save_slots(world);
      // Without this, the next SaveTyped would refill the slot just deleted.
      if (win.editing_saved == slot) win.editing_saved.reset();
      break;
    }
    case HitKind::SaveTyped: {
      const std::string text(shell::trim_white_space(fields.get(kPane, kLineField)));
      const chat::Macros& macros = world.resource<chat::Macros>();
      std::optional<std::size_t> target = win.editing_saved;
      // A slot being edited wins, even when all five are full. Otherwise the first empty one is
      // taken: with slots 0, 1 and 3 filled, the text goes to slot 2. With none empty, `target`
      // stays unset and the save is refused below.
      for (std::size_t i = 0; !target && i < kMacrosShown; ++i)
        if (macros.texts[i].empty()) target = i;
      if (text.empty()) {
        show_line_note(win, std::string(i18n::tr("chatwin.type_the_message_first_then")), now);
      } else if (text.starts_with('/') || is_social_slash_command(text)) {
        show_line_note(win, std::string(i18n::tr("chatwin.commands_can_t_be_saved")), now);
      } else if (!target) {
        show_line_note(win, i18n::fill_placeholders(i18n::tr("chatwin.macros_saved_delete_one_first"), {{"MACROS", kMacrosShown}}), now);
      } else {
        ORV_LOG(info, kLog, "chat: saved message {} = ({} bytes)", *target + 1, text.size());
        world.resource_mut<chat::Macros>().texts[*target] = text;
        save_slots(world);
        // Reached only after a successful save, so a refused one can be corrected and still goes
        // to the same slot. The typed text stays in the input line.
        win.editing_saved.reset();
      }
      break;
    }
    default: break;
  }
}

}  // namespace orv::chatwin
