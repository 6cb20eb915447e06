/*
 * Registers the chat window's resources, a start-up read of its placement, and the systems that
 * run while the world screen is up. The long chain in Update is the backbone: commands and new
 * lines come first and drawing last, so a change made early in a frame is drawn in that same
 * frame. The smaller groups hook onto named systems of that chain, so moving or renaming one there
 * also affects them.
 */
#include "chatwin/chatwin_plugin.hpp"

#include "chat/chat_log.hpp"
#include "chatwin/desktop/body.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/input/clicks.hpp"
#include "chatwin/phone/banner.hpp"
#include "chatwin/input/commands.hpp"
#include "chatwin/lines/demo_feed.hpp"
#include "chatwin/desktop/frame.hpp"
#include "chatwin/input/hints.hpp"
#include "chatwin/lines/history_file.hpp"
#include "chatwin/lines/history_load.hpp"
#include "chatwin/lines/intake.hpp"
#include "chatwin/phone/line_budget.hpp"
#include "chatwin/lines/notices.hpp"
#include "chatwin/input/opening.hpp"
#include "chatwin/phone/phone_buttons.hpp"
#include "chatwin/phone/pinning.hpp"
#include "chatwin/desktop/placement.hpp"
#include "chatwin/input/pointer.hpp"
#include "chatwin/lines/purges.hpp"
#include "chatwin/phone/saved_tray.hpp"
#include "chatwin/input/sending.hpp"
#include "chatwin/phone/sheet_gestures.hpp"
#include "chatwin/phone/sheet_motion.hpp"
#include "chatwin/phone/sheet_place.hpp"
#include "chatwin/phone/strip.hpp"
#include "chatwin/lines/test_switches.hpp"
#include "chatwin/phone/typing_row.hpp"
#include "chatwin_core/post_gate.hpp"
#include "engine/core/state.hpp"
#include "paths/folders.hpp"
#include "screen/screen.hpp"
#include "ui/ui_plugin.hpp"

namespace orv::chatwin {

void ChatWinPlugin::build(engine::App& app) {
  using engine::Update;
  engine::World& world = app.world();
  app.init_resource<ChatWin>();
  app.init_resource<Place>();
  app.init_resource<PostGate>();
  app.init_resource<Purges>();
  app.init_resource<Intake>();
  app.init_resource<HistoryWriter>();
  // A Folder inserted before build is kept; the user directory is just the default.
  if (!world.has_resource<Folder>()) world.insert_resource(Folder{paths::user_dir()});
  app.add_systems(engine::Startup, load_window_place);

  const auto in_world = screen::in_screen(screen::Screen::World);
  // Purges come after the history is loaded and before new lines are taken or the history is
  // autosaved, so a save in the same frame already reflects them.
  app.add_systems(Update, {start_purge_fetch, apply_purges})
      .chain()
      .after(load_chat_history)
      .before(take_new_lines)
      .before(autosave_chat_history)
      .run_if(in_world);
  app.add_systems(Update, place_chat_sheet).after(chat_window_commands).before(draw_chat_frame).run_if(in_world);
  app.add_systems(Update, tap_outside_chat)
      .after(chat_window_commands)
      .before(place_chat_sheet)
      .before(handle_window_clicks)
      .run_if(in_world);
  app.add_systems(Update, chat_key_dot).run_if(in_world);
  // draw_chat_body clears the window's dirty flag, so a system that sets it must come earlier in
  // this chain to be drawn in the same frame; one placed later waits for the next frame.
  app.add_systems(Update, {load_chat_history, chat_hotkey, chat_window_commands, post_chat_notices, track_window_place,
                           play_incoming_whispers, take_new_lines, handle_window_clicks, send_window_line,
                           scroll_chat_by_pointer, play_outgoing_whispers, play_demo_feed, autosave_chat_history,
                           mirror_find_field, draw_chat_frame, draw_chat_body, show_chat_tips, draw_line_placeholder})
      .chain()
      .run_if(in_world);
  app.add_systems(Update, {apply_chat_view_switch, keep_line_in_budget, chat_sheet_gestures})
      .chain()
      .after(send_window_line)
      .after(place_chat_sheet)
      .before(draw_chat_frame)
      .run_if(in_world);
  // These follow draw_chat_body because it raises strip_dirty on the phone layout; a reader of
  // that flag placed earlier would see it a frame late.
  app.add_systems(Update, {draw_chat_strip, draw_saved_tray, pin_chat_view_upright, tint_pressed_parts, fit_line_overflow,
                           update_typing_row, draw_search_title, phone_chat_buttons, show_whisper_banner, move_chat_sheet,
                           pin_chat_head})
      .chain()
      .after(draw_chat_body)
      .after(draw_line_placeholder)
      .run_if(in_world);
  app.add_systems(engine::PreUpdate, {grant_line_on_enter, grant_line_on_request}).in_set(ui::Grant{}).run_if(in_world);
  app.add_systems(engine::OnExit(screen::Screen::World), reset_chat_window);
  // There is no in_world condition here, so the exit save is called from whichever screen the
  // program is closed in.
  app.add_systems(engine::Exiting, save_chat_history_on_exit);
}

}  // namespace orv::chatwin
