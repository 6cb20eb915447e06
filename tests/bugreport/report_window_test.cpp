// The report window's path when no screenshot can be taken (no renderer answers): after the wait
// the window comes back saying so, and the pending Send then goes without a picture; the saved
// report tells that none could be taken.
#include "bugreport/log_capture.hpp"
#include "bugreport/report_relay.hpp"
#include "bugreport/report_window.hpp"
#include "chat/chat_log.hpp"
#include "canvas/canvas.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "menu/menu_options.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "screen/screen.hpp"
#include "shell/test_env.hpp"
#include "ui/art.hpp"
#include "ui/components.hpp"
#include "ui/fields.hpp"
#include "ui/missing_art.hpp"
#include "ui/panes.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace orv;

// Runs the five systems by hand in a fixed order, with no app or schedule behind them, so a test
// counts its frames exactly. No renderer runs here, so nothing answers a shot request.
void frame(engine::World& world) {
  for (auto* system : {bugreport::open_report_system, bugreport::report_shot_request, bugreport::report_snapshot_system,
                       bugreport::report_shot_receive, bugreport::report_window_system})
    world.run_system(system);
}

// The resources and messages the window's systems read.
void report_world(engine::World& world) {
  // Menu options, key state and typing state are left out: the tests that need them insert their
  // own, and the "/bug" tests show the systems also run without them.
  world.init_resource<bugreport::Report>();
  world.init_resource<bugreport::Pos>();
  world.init_resource<ui::Panes>();
  world.init_resource<ui::Fields>();
  world.init_resource<chat::ChatLog>();
  world.insert_resource(engine::Time{});
  world.add_message<chat::Said>();
  world.add_message<ui::Submit>();
  world.add_message<engine::ScreenshotCaptured>();
}

// Only the player's own "/bug" asks, in any letter case and with blanks around it.
TEST(ReportWindow, TheCommandIsThePlayersOwnBugLine) {
  // The whole line has to match once blanks and case are set aside: "/bugs" and "/bug it froze"
  // both begin with the command and still open nothing. An empty second field marks the player's
  // own line; a name there makes it someone else's.
  const struct {
    chat::Said said;
    bool opens;
  } cases[] = {
      {{" /BUG ", std::nullopt}, true},
      {{"/Bug", std::nullopt}, true},
      {{"/bugs", std::nullopt}, false},
      {{"/bug it froze", std::nullopt}, false},
      {{"/bug", std::string("Bob")}, false},
  };
  for (const auto& c : cases) {
    // A new world for each case, so a window opened by one line can't make the next one pass.
    engine::World world;
    report_world(world);
    world.write(c.said);
    // Three frames, because the window opens two frames after the one that takes the request; with
    // fewer, the cases that should open would still read as closed.
    for (int i = 0; i < 3; ++i) frame(world);
    EXPECT_EQ(world.resource<bugreport::Report>().open, c.opens) << c.said.text;
  }
}

// Three requests in one frame open the window once, two frames later, at the remembered corner
// held clear of the bottom bar. Enter in the box breaks the line up to the box's limit; the X ends
// the report and its text, and the next opening comes back where the window was left.
TEST(ReportWindow, OneOpeningTwoFramesLaterAtTheClampedCornerUntilTheX) {
  engine::World world;
  report_world(world);
  menu::MenuOptions options;
  // The first of three requests that all stand before the first frame: the menu's flag here, then
  // the F12 press and the chat line below.
  options.report_requested = true;
  world.insert_resource(options);
  engine::ButtonInput<engine::KeyCode> keys;
  keys.press(engine::KeyCode::F12);
  world.insert_resource(keys);
  // Too far right and too low for the window on purpose, so that both coordinates have to be
  // clamped.
  world.resource_mut<bugreport::Pos>().corner = std::pair{500.0f, 300.0f};
  world.write(chat::Said{"/bug", std::nullopt});
  frame(world);
  // frame() doesn't end the key's just-pressed state. Left set, F12 would count as a new request
  // in every following frame.
  world.resource_mut<engine::ButtonInput<engine::KeyCode>>().clear_just_pressed(engine::KeyCode::F12);
  EXPECT_FALSE(world.resource<menu::MenuOptions>().report_requested) << "the menu's request taken";
  frame(world);
  EXPECT_FALSE(world.resource<bugreport::Report>().open);
  frame(world);
  ASSERT_TRUE(world.resource<bugreport::Report>().open) << "two frames after the request";
  auto rect = world.resource<ui::Panes>().rect_of(bugreport::kReportPane);
  ASSERT_TRUE(rect);
  // The window is 190 by 400, so 500 is pulled back to 450 (right edge 450 + 190 = 640) and 300 up
  // to 29 (bottom edge 29 + 400 = 429).
  EXPECT_EQ(std::pair(rect->x0, rect->y0), std::pair(450.0f, 29.0f));
  EXPECT_EQ(std::pair(rect->x1 - rect->x0, rect->y1 - rect->y0), std::pair(190.0f, 400.0f));
  // Further frames would bring out a second opening if the three requests had been queued one by
  // one.
  for (int i = 0; i < 3; ++i) frame(world);
  EXPECT_TRUE(world.resource<bugreport::Report>().open);
  EXPECT_FALSE(world.resource<bugreport::Report>().open_pending) << "opened once";

  auto& fields = world.resource_mut<ui::Fields>();
  fields.set(bugreport::kReportPane, "text", "it froze");
  // Enter reaches the window as this message, which names the pane and the field it was pressed
  // in.
  world.write(ui::Submit{std::string(bugreport::kReportPane), "text"});
  frame(world);
  EXPECT_EQ(world.resource<ui::Fields>().get(bugreport::kReportPane, "text"), "it froze\n");
  // The box is filled to exactly 2,000 characters, so a line feed would be the 2,001st.
  world.resource_mut<ui::Fields>().set(bugreport::kReportPane, "text", std::string(2000, 'x'));
  world.write(ui::Submit{std::string(bugreport::kReportPane), "text"});
  frame(world);
  EXPECT_EQ(world.resource<ui::Fields>().get(bugreport::kReportPane, "text").size(), 2000u) << "full: Enter adds nothing";
  EXPECT_TRUE(world.resource<bugreport::Report>().open) << "Enter never sends";

  // Moves the stored rectangle directly. It keeps the 190 by 400 size and its bottom edge, 410,
  // lies above the 429 limit, so the clamp leaves this corner alone at the next opening. The frame
  // that follows runs while the pane is still open, before the X closes it.
  for (ui::PaneEntry& e : world.resource_mut<ui::Panes>().entries)
    if (e.name == bugreport::kReportPane) e.rect = {100.0f, 10.0f, 290.0f, 410.0f};  // dragged
  frame(world);
  // Only the pane is closed here; the report's own state changes in the next frame, when the
  // systems find the pane gone.
  world.resource_mut<ui::Panes>().close(bugreport::kReportPane);  // its X
  frame(world);
  EXPECT_FALSE(world.resource<bugreport::Report>().open);
  EXPECT_EQ(world.resource<ui::Fields>().get(bugreport::kReportPane, "text"), "") << "the description went with it";
  world.write(chat::Said{"/bug", std::nullopt});
  for (int i = 0; i < 3; ++i) frame(world);
  rect = world.resource<ui::Panes>().rect_of(bugreport::kReportPane);
  ASSERT_TRUE(rect);
  EXPECT_EQ(std::pair(rect->x0, rect->y0), std::pair(100.0f, 10.0f));
}

// Follows one Send from press to outcome: the window hides, the wait for a picture runs out, the
// window returns, the report is written to its folder, and the failed post is kept for another
// try.
TEST(ReportWindow, WithoutAPictureTheReportStillGoesAndSaysSo) {
  // Declared ahead of the world, so the variables and the folder outlive it when the test ends.
  test::ScopedEnv env;
  test::TempDir dir;
  env.set("ORV_REPORTS", dir.path().string());
  // A loopback port where no server is expected, so the post fails on this machine and ends as
  // Kept.
  env.set("ORV_FRONT", "127.0.0.1:1");
  env.set("ORV_USER", "tester");
  // The line carries the same name as ORV_USER, so the copy that leaves and the player's own copy
  // can be told apart at the end.
  bugreport::capture_line("login: the password of tester came from the desktop's secret store");
  engine::World world;
  report_world(world);

  world.write(chat::Said{" /BUG ", std::nullopt});
  for (int i = 0; i < 3; ++i) frame(world);
  ASSERT_TRUE(world.resource<bugreport::Report>().open);
  ASSERT_TRUE(world.resource<ui::Panes>().is_open(bugreport::kReportPane));
  // The blanks around the text check trimming: the saved report must have its line feed straight
  // after "it froze".
  world.resource_mut<ui::Fields>().set(bugreport::kReportPane, "text", "  it froze  ");

  // An entity with the Send act and a pressed interaction is all the systems need to see a click.
  world.spawn(bugreport::Act::Send, engine::Interaction::Pressed);
  frame(world);
  EXPECT_FALSE(world.resource<ui::Panes>().is_open(bugreport::kReportPane)) << "out of the way for the shot";
  for (int i = 0; i < 3; ++i) frame(world);
  ASSERT_EQ(world.resource<bugreport::Report>().shot_timer.kind, bugreport::ShotTimer::Kind::Waiting);
  // Lets seven seconds pass in one step. Only the receiving system runs next, not a whole frame(),
  // because the window system would send the report and close the window before its return could
  // be checked.
  world.resource_mut<engine::Time>().delta_secs = 7.0f;  // no picture comes
  world.run_system(bugreport::report_shot_receive);
  ASSERT_TRUE(world.resource<ui::Panes>().is_open(bugreport::kReportPane)) << "the window came back after the wait";
  // The shot holds a value even when no picture came; its no_picture flag tells the two apart.
  ASSERT_TRUE(world.resource<bugreport::Report>().shot);
  EXPECT_TRUE(world.resource<bugreport::Report>().shot->no_picture) << "saying no picture could be taken";
  EXPECT_EQ(world.resource<bugreport::Report>().shot_timer.kind, bugreport::ShotTimer::Kind::None);
  world.run_system(bugreport::report_window_system);  // the pending Send goes
  std::filesystem::path report;
  // The report gets a folder of its own inside the temporary one. If nothing was saved, the path
  // stays empty and the assertion below stops the test.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) report = entry.path() / "report.md";
  ASSERT_TRUE(std::filesystem::exists(report)) << "the report was saved without a picture";
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("it froze\n\nNo screenshot: none could be taken on this device.\n"), std::string::npos) << text.str();
  // Nothing is equipped in this world, and the section is still written, with "(none)" as its
  // entry.
  EXPECT_NE(text.str().find("\n## Equipment\n\n- (none)\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(report.parent_path() / "shot.png"));
  // What leaves (and waits in unsent.txt to leave again) names no account; the player's own copy
  // of the log keeps it.
  const auto text_of = [](const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string unsent = text_of(report.parent_path() / "unsent.txt");
  // Two checks, because either alone proves too little: this one shows the login line is still
  // there with the name replaced, the next that the name occurs nowhere else in the file.
  EXPECT_NE(unsent.find("login: the password of <account> came from"), std::string::npos);
  EXPECT_EQ(unsent.find("tester"), std::string::npos);
  EXPECT_NE(text_of(report.parent_path() / "log.txt").find("the password of tester"), std::string::npos);
  EXPECT_FALSE(world.resource<bugreport::Report>().open) << "sent and reset";
  // The post runs on its own thread: it has to end before the test's folder and variables go.
  std::vector<bugreport::Outcome> outcomes;
  // Up to 200 tries 50 ms apart, about ten seconds. If no outcome arrives, the list stays empty
  // and the comparison fails instead of the test hanging.
  for (int i = 0; i < 200 && outcomes.empty(); ++i) {
    outcomes = bugreport::take_report_outcomes();
    if (outcomes.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(outcomes, std::vector<bugreport::Outcome>{bugreport::Outcome::Kept}) << "saved, not sent: it goes again";
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// Without its pictures the window's X is a plain box with its word that still closes the window.
TEST(ReportWindow, WithoutItsPictureTheXIsABoxThatCloses) {
  // Uses a whole app and its schedule instead of frame(), so the window's real entities are built
  // and can be inspected.
  engine::App app;
  screen::init_screen_state(app);
  engine::World& world = app.world();
  report_world(world);
  // The lookup answers every picture name with nothing, so the X has no picture to show.
  world.insert_resource(ui::InterfaceArt{{}, [](std::string_view) -> std::optional<ui::ArtPixels> { return std::nullopt; }});
  bugreport::add_report_window(app);
  world.resource_mut<engine::NextState<screen::Screen>>().set(screen::Screen::World);
  app.update();
  world.write(chat::Said{" /BUG ", std::nullopt});
  for (int i = 0; i < 4; ++i) app.update();
  ASSERT_TRUE(world.resource<ui::Panes>().is_open(bugreport::kReportPane));
  // The matching entities are gathered first, so that exactly one X is proved before its parts are
  // examined.
  std::vector<engine::Entity> closes;
  for (auto [e, close] : world.query<const ui::Close>())
    if (close.pane == bugreport::kReportPane) closes.push_back(e);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_TRUE(world.has<ui::StandInButton>(closes[0]));
  EXPECT_TRUE(world.has<engine::Interaction>(closes[0])) << "it takes the clicks";
  const auto* label = world.get<engine::Children>(closes[0]);
  ASSERT_TRUE(label && label->size() == 1);
  EXPECT_EQ(world.get<engine::Text>((*label)[0])->text, "Close");
}

// Each case sets a single blocker. "nothing" is the control: it shows that F12 does open the
// window in this setup, without which the refusals would prove little.
TEST(ReportWindow, F12OpensOnlyOutsideTheGameMenuItsPagesAndTyping) {
  const struct {
    std::string_view blocker;
    void (*set)(menu::MenuOptions&, canvas::Typing&);
  } cases[] = {
      {"nothing", [](menu::MenuOptions&, canvas::Typing&) {}},
      {"the game menu", [](menu::MenuOptions& m, canvas::Typing&) { m.menu_open = true; }},
      {"the options", [](menu::MenuOptions& m, canvas::Typing&) { m.options_open = true; }},
      {"the Move list", [](menu::MenuOptions& m, canvas::Typing&) { m.move_open = true; }},
      {"the bar's menu list", [](menu::MenuOptions& m, canvas::Typing&) { m.bar_menu_open = true; }},
      {"the chat line", [](menu::MenuOptions&, canvas::Typing& t) { t.chat_typing = true; }},
  };
  for (const auto& c : cases) {
    engine::World world;
    report_world(world);
    menu::MenuOptions options;
    canvas::Typing typing;
    c.set(options, typing);
    world.insert_resource(options);
    world.insert_resource(typing);
    engine::ButtonInput<engine::KeyCode> keys;
    keys.press(engine::KeyCode::F12);
    world.insert_resource(keys);
    // This system alone decides the opening, so it runs three times in all: once with the key just
    // pressed, then twice for the two-frame delay.
    world.run_system(bugreport::open_report_system);
    world.resource_mut<engine::ButtonInput<engine::KeyCode>>().clear_just_pressed(engine::KeyCode::F12);
    for (int i = 0; i < 2; ++i) world.run_system(bugreport::open_report_system);
    EXPECT_EQ(world.resource<bugreport::Report>().open, c.blocker == "nothing") << c.blocker;
  }
}

}  // namespace
