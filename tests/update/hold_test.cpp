// The login hold through the update's own systems: the notice hides the login's form and the
// news, the login's input waits, Escape puts an offer off and the form comes back.
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/input/events.hpp"
#include "login/flow.hpp"
#include "login/parts.hpp"
#include "net/events.hpp"
#include "ui/components.hpp"
#include "update/plugin.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::update;

// Runs the update's systems on a bare world without an app or plugins, so SetUp has to register
// the messages and resources they use.
struct Hold : ::testing::Test {
  engine::World world;
  engine::Entity form, news, other;

  void SetUp() override {
    world.add_message<engine::KeyboardInput>();
    world.add_message<orv::net::NetEvent>();
    world.add_message<orv::login::AskUpdate>();
    auto [tx, rx] = engine::channel<UpdateEvent>();
    UpdateState state;
    // The state keeps both ends of the channel: a test sends through the sender, and the next
    // frame() finds the event at the receiver.
    state.sender = tx;
    state.receiver = std::move(rx);
    world.insert_resource(std::move(state));
    world.insert_resource(UpdateJobs{});
    form = world.spawn(orv::login::FrontPart{});
    news = world.spawn(orv::ui::Part{"news_icon"}, engine::Visibility::Visible);
    other = world.spawn(orv::ui::Part{"chat"});
  }
  // Events are taken in first, so the notice and the hiding act on them in the same frame. The
  // message buffers move on last, after the systems have read them.
  void frame() {
    world.run_system(update_events_system);
    world.run_system(notice_buttons_system);
    world.run_system(login_hide_system);
    world.update_messages();
  }
  // A missing component counts as Inherited. The form and the chat part are spawned without one,
  // so the same comparison works for them.
  engine::Visibility vis(engine::Entity e) {
    const auto* v = world.get<engine::Visibility>(e);
    return v ? *v : engine::Visibility::Inherited;
  }
};

TEST_F(Hold, AnOfferHoldsTheLoginUntilEscapePutsItOff) {
  world.resource<UpdateState>().sender.send(Newer{42, 1900});
  frame();
  EXPECT_EQ(vis(form), engine::Visibility::Hidden);
  EXPECT_EQ(vis(news), engine::Visibility::Hidden);
  EXPECT_EQ(vis(other), engine::Visibility::Inherited);
  ASSERT_NE(world.get_resource<orv::login::UpdateHold>(), nullptr);
  EXPECT_TRUE(world.get_resource<orv::login::UpdateHold>()->holds_input);

  engine::KeyboardInput esc;
  esc.key_code = engine::KeyCode::Escape;
  world.write(esc);
  frame();
  const auto& state = world.resource<UpdateState>();
  // The second number of the Newer event sent above is what gets remembered as put off.
  EXPECT_EQ(state.put_off, 1900u);
  EXPECT_EQ(state.status, "A new Tarnvale is out: restart the game to update.");
  frame();  // the frame after: the form is back
  EXPECT_EQ(vis(form), engine::Visibility::Inherited);
  EXPECT_EQ(vis(news), engine::Visibility::Inherited);
  EXPECT_FALSE(world.get_resource<orv::login::UpdateHold>()->holds_input);
}

TEST_F(Hold, RefusedByTheServerEscapeDoesNothing) {
  world.write(orv::net::NetEvent{orv::net::Refused{"This client is older than the server."}});
  frame();
  EXPECT_TRUE(world.resource<UpdateState>().refused);
  engine::KeyboardInput esc;
  esc.key_code = engine::KeyCode::Escape;
  world.write(esc);
  frame();
  // An offer that is put off gives the form back in the second frame after Escape, so two frames
  // are run to show that the hold really stays.
  frame();
  EXPECT_EQ(vis(form), engine::Visibility::Hidden);
  EXPECT_TRUE(world.get_resource<orv::login::UpdateHold>()->holds_input);
}

}  // namespace
