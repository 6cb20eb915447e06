// The chat window's plugin in an app: its systems act only in the world screen, and leaving the
// world puts the window's state back to its defaults, whether or not the window was ever opened.
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "chat/macros.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/chatwin_plugin.hpp"
#include "chatwin/desktop/placement.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/keys.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "shell/test_env.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/scroll_drag.hpp"
#include "ui/social.hpp"

#include <gtest/gtest.h>

namespace {

using orv::chatwin::ChatWin;
using orv::screen::Screen;

// Walks Select, World, Select and compares the ChatWin resource at each stop. The first stop shows
// that the systems stay idle, the second that the character's name is picked up, the third that
// leaving undoes the changes made in between.
TEST(ChatWinPlugin, ActsOnlyInTheWorldAndLeavingItResetsTheWindow) {
  orv::test::ScopedEnv env;
  env.unset("ORV_PHONE").unset("ORV_CHAT").unset("ORV_CHAT_VIEW").unset("ORV_CHAT_DEMO");
  env.set("ORV_FRONT", "127.0.0.1:1");  // the purge list is asked of nobody
  orv::test::TempDir dir;
  engine::App app;
  orv::screen::init_screen_state(app);
  engine::World& w = app.world();
  w.insert_resource(orv::chatwin::Folder{dir.path()});
  w.init_resource<orv::chat::ChatLog>();
  w.init_resource<orv::chat::Macros>();
  w.insert_resource(orv::chat::MacroFile{dir / "macro.txt"});
  w.init_resource<orv::ui::Panes>();
  w.init_resource<orv::ui::Fields>();
  w.init_resource<orv::canvas::Typing>();
  w.init_resource<engine::ButtonInput<engine::KeyCode>>();
  w.init_resource<engine::ButtonInput<engine::MouseButton>>();
  w.add_message<orv::ui::Social>();
  w.add_message<orv::ui::Submit>();
  w.add_message<orv::ui::Placed>();
  w.add_message<orv::chat::Said>();
  w.add_message<orv::net::NetEvent>();
  w.add_message<engine::MouseWheel>();
  orv::canvas::Stats hero;
  hero.name = "Hero";
  w.insert_resource(hero);
  app.add_plugins(orv::chatwin::ChatWinPlugin{});
  // Asks for the screen through NextState and runs three updates, so that the change has been
  // applied and the new screen's systems have had their turn before the caller looks.
  const auto go = [&](Screen screen) {
    w.resource_mut<engine::NextState<Screen>>().set(screen);
    for (int i = 0; i < 3; ++i) app.update();
  };
  const auto chat = [&]() -> const ChatWin& { return w.resource<ChatWin>(); };

  go(Screen::Select);
  EXPECT_TRUE(chat().hero_name.empty()) << "no history is loaded outside the world";
  // A flag that is still set shows that no drawing pass has consumed it.
  EXPECT_TRUE(chat().dirty) << "nothing drew the window";

  go(Screen::World);
  EXPECT_EQ(chat().hero_name, "Hero") << "in the world the character's history is loaded";
  // The pane is closed here and the test never opens it, so the reset checked below cannot hang on
  // a window being closed.
  EXPECT_FALSE(w.resource<orv::ui::Panes>().is_open("chat_win"));
  ChatWin& win = w.resource_mut<ChatWin>();
  win.views.push_back(orv::chatwin::ChatView{orv::chatwin::ChatView::Kind::Whisper, {}, "Mira", "Mira", 0});
  // Selects the thread just added. Once the views are back to the default tabs this index could
  // lie past their end, so the list and the index have to be reset together.
  win.current = win.views.size() - 1;
  win.find = "axe";

  go(Screen::Select);  // the window was never opened
  EXPECT_TRUE(chat().hero_name.empty());
  EXPECT_TRUE(chat().views == orv::chatwin::default_chat_tabs()) << "the thread is gone with the rest";
  EXPECT_EQ(chat().current, 0u);
  EXPECT_TRUE(chat().find.empty());
  // The test does not touch this field, so the line pins the default itself.
  EXPECT_EQ(chat().find_window, 2u);
}

}  // namespace
