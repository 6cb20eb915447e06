/*
 * Checks how an App orders and runs its systems, along with plugins, states, held-back start-up
 * stages, fixed time and timers. Most tests register small systems that append a name to the Trace
 * resource, step frames with update() and compare the recorded steps. Trace grows across frames,
 * so a test either clears it or compares the whole history. Faulty set-ups are collected in
 * app.errors() and make finish() return false.
 */
#include "engine/core/app.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::App;
using engine::World;

struct Trace {
  std::vector<std::string> steps;
};
void step(World& w, const char* name) { w.init_resource<Trace>().steps.push_back(name); }

}  // namespace

// Systems with external linkage, so their names resolve in messages.
void sys_a(World& w) { step(w, "a"); }
void sys_b(World& w) { step(w, "b"); }
void sys_c(World& w) { step(w, "c"); }
void sys_d(World& w) { step(w, "d"); }

namespace {

enum class Sets { Early, Late };

// Needs at least one step taken by the end of the frame, or a Trace inserted beforehand, since
// step() is what creates the resource. The steps are returned as a copy.
std::vector<std::string> run_once(App& app) {
  app.update();
  return app.world().resource<Trace>().steps;
}

TEST(Schedule, RegistrationOrderRefinedByBeforeAfterAndSets) {
  App app;
  app.add_systems(engine::Update, {sys_a, sys_b});
  app.add_systems(engine::Update, sys_c).before(sys_a);
  app.add_systems(engine::Update, sys_d).in_set(Sets::Early);
  app.configure_sets(engine::Update, {Sets::Early, Sets::Late}).chain();
  app.configure_sets(engine::Update, {Sets::Early}).before(sys_b);
  // Registered as a, b, c, d. Here a waits for c, and b waits for d through the Early set. Taking
  // the earliest registered system that waits for nothing gives c, then a, then d, then b.
  EXPECT_EQ(run_once(app), (std::vector<std::string>{"c", "a", "d", "b"}));
}

TEST(Schedule, ChainKeepsTheGivenOrder) {
  App app;
  app.add_systems(engine::Update, sys_d);
  app.add_systems(engine::Update, {sys_c, sys_b, sys_a}).chain().after(sys_d);
  EXPECT_EQ(run_once(app), (std::vector<std::string>{"d", "c", "b", "a"}));
}

TEST(Schedule, CycleIsAStartUpErrorNamingTheSystems) {
  App app;
  app.add_systems(engine::Update, sys_a).after(sys_b);
  // Not part of the cycle, so the error must leave it out.
  app.add_systems(engine::Update, sys_c);
  app.add_systems(engine::Update, sys_b).after(sys_a);
  EXPECT_FALSE(app.finish());
  ASSERT_EQ(app.errors().size(), 1u);
  EXPECT_NE(app.errors()[0].find("cycle"), std::string::npos);
  EXPECT_NE(app.errors()[0].find("sys_a"), std::string::npos);
  EXPECT_NE(app.errors()[0].find("sys_b"), std::string::npos);
  EXPECT_EQ(app.errors()[0].find("sys_c"), std::string::npos);
  // With the schedule in error, run() returns exit code 1.
  EXPECT_EQ(app.run(), 1);
}

// Past the first lookups the names come from the program's own symbol table: the same names, an
// address inside a function or of a file-local one still names none.
TEST(Schedule, SystemNamesStayTheSameOverManyLookups) {
  const auto at = [](void (*f)(World&)) { return reinterpret_cast<const void*>(f); };
  // A lambda has no external name to resolve, so it falls back to the "system@" form.
  void (*local)(World&) = [](World&) {};
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(engine::system_name(at(sys_a)), "sys_a") << i;
    ASSERT_EQ(engine::system_name(at(sys_d)), "sys_d") << i;
    ASSERT_TRUE(engine::system_name(at(local)).starts_with("system@")) << i;
    // One byte past the entry point: only a function's exact start address may give its name.
    ASSERT_TRUE(engine::system_name(reinterpret_cast<const char*>(at(sys_b)) + 1).starts_with("system@")) << i;
  }
}

// The int resource is the flag; its presence counts, not its value.
bool flag_on(World& w) { return w.has_resource<int>(); }

TEST(Schedule, RunConditionsOnSystemsAndSets) {
  App app;
  app.add_systems(engine::Update, sys_a).run_if(flag_on);
  app.add_systems(engine::Update, sys_b).run_if(engine::not_(flag_on));
  app.add_systems(engine::Update, sys_c).in_set(Sets::Late);
  app.configure_sets(engine::Update, {Sets::Late}).run_if(engine::resource_exists<int>());
  // Without the int, a is held by its own condition and c by the one on its set; only the negated
  // condition lets b run. Inserting the int flips all three.
  EXPECT_EQ(run_once(app), (std::vector<std::string>{"b"}));
  app.world().insert_resource(1);
  // Drops the first frame's "b", as the next call returns everything recorded so far.
  app.world().resource_mut<Trace>().steps.clear();
  EXPECT_EQ(run_once(app), (std::vector<std::string>{"a", "c"}));
}

struct PluginA {
  void build(App& app) { app.add_systems(engine::Update, sys_a); }
};
struct PluginWithFinish {
  void build(App&) {}
  void finish(App& app) { app.world().insert_resource(std::string("finished")); }
};

TEST(App, DuplicatePluginIsRefusedAndFinishRunsOnce) {
  App app;
  app.add_plugins(PluginA{});
  app.add_plugins(PluginWithFinish{});
  EXPECT_TRUE(app.errors().empty());
  app.add_plugins(PluginA{});
  ASSERT_EQ(app.errors().size(), 1u);
  EXPECT_NE(app.errors()[0].find("PluginA"), std::string::npos);
  EXPECT_NE(app.errors()[0].find("twice"), std::string::npos);
  // The duplicate makes the result false, yet the plugins' finish() has still run, as the string
  // resource shows.
  EXPECT_FALSE(app.finish());
  EXPECT_EQ(app.world().resource<std::string>(), "finished");
}

TEST(App, RunEndsWithTheExitCode) {
  App app;
  // Written in the frame whose count is 3, the exit ends run() before the count moves on, so 3 is
  // also what is left afterwards.
  app.add_systems(engine::Update, engine::named("exit at 3", [](World& w) {
                    if (w.resource<engine::FrameCount>().count == 3) w.write(engine::AppExit{7});
                  }));
  EXPECT_EQ(app.run(), 7);
  EXPECT_EQ(app.world().resource<engine::FrameCount>().count, 3u);
}

enum class Screen { Login, Select, Playing };

TEST(States, InitialEnterThenExitBeforeEnter) {
  App app;
  app.init_state<Screen>();
  app.add_systems(engine::OnEnter(Screen::Login), engine::named("enter login", [](World& w) { step(w, "enter login"); }));
  app.add_systems(engine::OnExit(Screen::Login), engine::named("exit login", [](World& w) { step(w, "exit login"); }));
  app.add_systems(engine::OnEnter(Screen::Select), engine::named("enter select", [](World& w) { step(w, "enter select"); }));
  app.add_systems(engine::Update, engine::named("in select", [](World& w) { step(w, "update select"); }))
      .run_if(engine::in_state(Screen::Select));
  app.world().init_resource<Trace>();
  app.update();
  EXPECT_EQ(app.world().resource<Trace>().steps, (std::vector<std::string>{"enter login"}));
  // This only asks for the change. The next update makes it, exit before enter and both before
  // Update, so the system bound to Select already runs in that same frame.
  app.world().resource_mut<engine::NextState<Screen>>().set(Screen::Select);
  app.update();
  EXPECT_EQ(app.world().resource<Trace>().steps,
            (std::vector<std::string>{"enter login", "exit login", "enter select", "update select"}));
  EXPECT_EQ(app.world().resource<engine::State<Screen>>().current, Screen::Select);
}

TEST(States, StateChangedIsSeenOncePerReader) {
  App app;
  app.init_state<Screen>();
  app.add_systems(engine::Update, sys_a).run_if(engine::state_changed<Screen>());
  app.update();  // the initial state counts as a change
  app.update();
  app.world().resource_mut<engine::NextState<Screen>>().set(Screen::Playing);
  app.update();
  app.update();
  // The condition holds in the first frame and in the third, after the switch to Playing; frames
  // two and four add nothing.
  EXPECT_EQ(app.world().resource<Trace>().steps, (std::vector<std::string>{"a", "a"}));
}

// Holding start-up back: a system ordered before the stage runner takes the start-up stages out,
// lets the frame run with a reduced stage list, and later runs the held stages once by itself.
struct Held {
  // The start-up labels taken out of the order, and the full per-frame list to put back on
  // release.
  std::vector<engine::ScheduleLabel> startup, frame;
  int frames = 0;
};

void hold_release(World& w) {
  Held* held = w.get_resource_mut<Held>();
  // After the release the resource is gone, so the system does nothing in later frames.
  if (!held) return;
  if (++held->frames < 3) return;
  // Moved out before the stages run: this ends the hold, and the local copy stays valid whatever
  // those systems do to the world. The held pointer must not be used from here on.
  Held h = *w.remove_resource<Held>();
  for (const auto& label : h.startup) w.run_schedule(label);
  // Set before the stage runner starts, so the frame under way already uses the full list.
  w.resource_mut<engine::MainScheduleOrder>().labels = h.frame;
}

TEST(App, StartUpStagesCanBeHeldBackAndReleasedOnce) {
  App app;
  app.add_systems(engine::Startup, sys_a);
  app.add_systems(engine::Update, sys_b);
  app.add_systems(engine::Last, sys_c);
  // The order matters: were the runner to go first, the restored list would take effect a frame
  // later.
  app.add_systems(engine::Main, hold_release).before(engine::run_main_stages);
  auto& order = app.world().resource_mut<engine::MainScheduleOrder>();
  // The exchange empties the start-up list while saving it, so the runner finds no start-up
  // stages. The frame list is copied before it is cut down below.
  Held held{std::exchange(order.startup_labels, {}), order.labels, 0};
  // Update is left out, so sys_b waits while sys_c in Last still runs.
  order.labels = {engine::First, engine::PostUpdate, engine::Last};
  app.insert_resource(held);
  app.update();
  app.update();
  EXPECT_EQ(app.world().resource<Trace>().steps, (std::vector<std::string>{"c", "c"}));
  app.update();  // released: start-up once, and this frame already runs the full list
  app.update();
  // Two held frames give c and c, the release frame gives a, b, c, and the fourth gives b, c.
  EXPECT_EQ(app.world().resource<Trace>().steps, (std::vector<std::string>{"c", "c", "a", "b", "c", "b", "c"}));
}

TEST(Time, FixedUpdateRunsOncePerStepOfManualTime) {
  App app;
  // Each update moves time on by a fixed 0.1 s whatever the real clock says, which makes the step
  // counts exact.
  app.insert_resource(engine::TimeUpdateStrategy{0.1});
  app.world().resource_mut<engine::FixedTime>().timestep_secs = 0.04;
  app.add_systems(engine::FixedUpdate, sys_a);
  app.update();  // 0.1 s: two steps, 0.02 left
  app.update();  // 0.12 s: three steps
  EXPECT_EQ(app.world().resource<Trace>().steps.size(), 5u);
  EXPECT_FLOAT_EQ(app.world().resource<engine::Time>().elapsed_secs, 0.2f);
  EXPECT_FLOAT_EQ(app.world().resource<engine::Time>().delta_secs, 0.1f);
}

TEST(Time, TimerOnceAndRepeating) {
  engine::Timer once = engine::Timer::from_seconds(1.0, engine::TimerMode::Once);
  once.tick(0.6);
  EXPECT_FALSE(once.just_finished());
  // The total reaches 1.2 s and passes the 1 s mark, so this tick alone reports just_finished();
  // the finished flag stays set afterwards.
  once.tick(0.6);
  EXPECT_TRUE(once.just_finished());
  once.tick(0.6);
  EXPECT_FALSE(once.just_finished());
  EXPECT_TRUE(once.finished);

  engine::Timer rep = engine::Timer::from_seconds(0.5, engine::TimerMode::Repeating);
  // 1.2 s holds two periods of 0.5 s, and the remaining 0.2 s carries over into the next one.
  rep.tick(1.2);
  EXPECT_EQ(rep.times_finished_this_tick, 2u);
  EXPECT_NEAR(rep.elapsed_secs, 0.2, 1e-9);
}

}  // namespace
