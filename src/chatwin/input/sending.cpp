/*
 * Runs each submit of the input line through three stages: the trimmed text is composed for the
 * view shown, a post command is checked against PostGate, and what passes is written as
 * chat::Said. The typed text lives in ui::Fields and the scroll state in ChatWin. A refused post
 * leaves both untouched, while a line that is sent clears the field and brings the list back to
 * its newest line.
 */
#include "chatwin/input/sending.hpp"

#include "chat/chat_line.hpp"
#include "chat/chat_log.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/lines/post_targets.hpp"
#include "chatwin/log_target.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "shell/switches.hpp"
#include "shell/utf8.hpp"
#include "ui/fields.hpp"

#include <vector>

namespace orv::chatwin {

void send_window_line(engine::World& world) {
  std::size_t submits = 0;
  for (const ui::Submit& s : world.read<ui::Submit>())
    if (s.pane == kPane && s.key == kLineField) ++submits;
  if (submits == 0) return;
  const bool phone = shell::switch_present("ORV_PHONE");
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  for (std::size_t i = 0; i < submits; ++i) {
    ui::Fields& fields = world.resource_mut<ui::Fields>();
    const std::string text(shell::trim_white_space(fields.get(kPane, kLineField)));
    ChatWin& win = world.resource_mut<ChatWin>();
    const Outgoing out = compose_outgoing(view_post_target(win), text);
    if (is_post_command(post_channel_tag(out.text))) {
      const PostGate* gate = world.get_resource<PostGate>();
      if (auto left = post_wait_left(gate ? *gate : PostGate{}, now)) {
        ORV_LOG(info, kLog, "chat: post waits {} s", *left);
        chat::post_notice(world.resource_mut<chat::ChatLog>(),
                          i18n::fill_placeholders(i18n::tr("chatwin.you_can_post_again_in"), {{"left", *left}}), chat::kNoticeBlue);
        // Leaving before the focus is dropped and the field erased is what keeps the typed post in
        // the line, ready to be sent again.
        continue;
      }
    }
    if (!phone) fields.focus.reset();
    win.keyboard_hold = 2;
    fields.texts.erase(ui::FieldKey(kPane, kLineField));
    // An empty line has by now given up the focus (unless ORV_PHONE is set), but it sends nothing
    // and leaves the scroll position alone.
    if (text.empty()) continue;
    // The line itself is chat: the log keeps its length and where it goes.
    if (out.to) ORV_LOG(info, kLog, "chat: whisper to {} ({} bytes)", *out.to, out.text.size());
    else ORV_LOG(info, kLog, "chat: said from the window ({} bytes)", out.text.size());
    ORV_LOG(debug, kLog, "chat: said from the window: {}", out.text);
    world.write(chat::Said{out.text, out.to});
    if (win.scroll_lines != 0) win.dirty = true;
    win.scroll_lines = 0;
    win.unseen = 0;
    if (phone && win.scroll > 0.0f) win.scroll_to = 0.0f;
  }
}

}  // namespace orv::chatwin
