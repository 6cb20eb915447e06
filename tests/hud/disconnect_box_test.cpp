// A lost connection puts up one box per offline line, or goes straight back when a restart was
// announced as due about now; only the box's own answer leads back to the login screen.
#include "engine/core/app.hpp"
#include "hud/disconnect_box.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "ui/asks.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Answers the box gets in the coming frame, sent from inside it as the toolkit sends them.
struct AnswersToSend {
  std::vector<orv::ui::Answer> answers;
};

void send_answers(engine::World& world) {
  for (orv::ui::Answer& a : std::exchange(world.resource_mut<AnswersToSend>().answers, {})) world.write(std::move(a));
}

struct BoxWorld {
  engine::App app;
  BoxWorld() {
    app.add_message<orv::net::NetEvent>();
    app.add_message<orv::ui::Answer>();
    app.add_message<orv::screen::ToServerList>();
    app.world().init_resource<orv::ui::Asks>();
    app.world().init_resource<AnswersToSend>();
    app.add_systems(engine::Update, send_answers).before(orv::hud::disconnect_box);
    app.add_systems(engine::Update, orv::hud::disconnect_box);
  }
  engine::World& w() { return app.world(); }
  std::size_t back() {
    std::size_t n = 0;
    for (const auto& m : w().read<orv::screen::ToServerList>()) (void)m, ++n;
    return n;
  }
};

TEST(DisconnectBox, OfflineLinesPutUpTheBoxAndOnlyItsAnswerGoesBack) {
  BoxWorld t;
  t.w().write(orv::net::NetEvent{orv::net::Status{"connected"}});
  t.w().write(orv::net::NetEvent{orv::net::Status{"offline"}});
  t.app.update();
  const auto& asks = t.w().resource<orv::ui::Asks>().queue;
  ASSERT_EQ(asks.size(), 1u) << "\"offline\" of exactly 7 bytes counts, \"connected\" does not";
  EXPECT_EQ(asks.front().id, "lost");
  EXPECT_EQ(asks.front().text, "You are disconnected from the server. Click Refresh to reconnect.");
  EXPECT_EQ(t.back(), 0u);

  t.w().write(orv::ui::Answer{"store", 0, 1});
  t.app.update();
  EXPECT_EQ(t.back(), 0u) << "another box's answer";
  t.w().write(orv::ui::Answer{"lost", 0, 1});
  t.app.update();
  EXPECT_EQ(t.back(), 1u);
}

TEST(DisconnectBox, TwoOfflineLinesPutUpTwoBoxesAndTwoAnswersInOneFrameGoBackOnce) {
  BoxWorld t;
  t.w().write(orv::net::NetEvent{orv::net::Status{"offline: reset"}});
  t.w().write(orv::net::NetEvent{orv::net::Status{"offline: reset"}});
  t.w().write(orv::net::NetEvent{orv::net::Status{"no server"}});
  t.app.update();
  EXPECT_EQ(t.w().resource<orv::ui::Asks>().queue.size(), 2u);
  t.w().resource_mut<AnswersToSend>().answers = {orv::ui::Answer{"lost", 0, 1}, orv::ui::Answer{"lost", 0, 1}};
  t.app.update();
  EXPECT_EQ(t.back(), 1u) << "reading stops at the first answer of the box";
  t.app.update();
  EXPECT_EQ(t.back(), 1u) << "the answer behind it is read in the next frame";
}

TEST(DisconnectBox, AnAnnouncedRestartGoesBackWithoutABoxForTenMinutesPastItsTime) {
  // Announced at 1000 as due in 300 s: back at 1300.
  struct Case {
    std::uint64_t expected, now;
    bool straight_back;
  } cases[] = {{1300, 1200, true}, {1300, 1850, true}, {1300, 1900, false}, {1300, 1960, false}, {0, 5, false}};
  for (const Case& c : cases) EXPECT_EQ(orv::hud::back_without_box(c.expected, c.now), c.straight_back) << c.now;
}

}  // namespace
