/*
 * Checks how messages written to a World reach the systems that read them. Readers append what
 * they see to the Log resource, and each system keeps its own read position between runs. Frame
 * boundaries are marked by hand with update_messages(), except in the last test, which steps an
 * App.
 */
#include "engine/core/app.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::World;

struct Ping {
  int n;
};
struct Log {
  std::vector<int> a, b;
};

void reader_a(World& w) {
  for (const Ping& p : w.read<Ping>()) w.resource_mut<Log>().a.push_back(p.n);
}

// Reads at most one message per run.
void reader_b(World& w) {
  for (const Ping& p : w.read<Ping>()) {
    w.resource_mut<Log>().b.push_back(p.n);
    // Only the message handed out counts as read, so the next run goes on with the one after it.
    break;
  }
}

TEST(Messages, EveryReaderSeesEveryMessageOnceAndMayStopPartWay) {
  World w;
  w.insert_resource(Log{});
  w.write(Ping{1});
  w.write(Ping{2});
  w.run_system(reader_a);
  w.run_system(reader_b);
  w.write(Ping{3});
  w.run_system(reader_a);
  w.run_system(reader_b);
  w.run_system(reader_b);
  w.run_system(reader_b);  // nothing left
  EXPECT_EQ(w.resource<Log>().a, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(w.resource<Log>().b, (std::vector<int>{1, 2, 3}));
}

TEST(Messages, LiveUntilTheEndOfTheNextFrame) {
  World w;
  w.insert_resource(Log{});
  w.write(Ping{1});
  w.update_messages();  // frame boundary: still readable
  w.run_system(reader_a);
  w.write(Ping{2});
  w.update_messages();
  w.update_messages();  // two boundaries: gone for a reader that never looked
  // By now Ping{1} has crossed three boundaries and Ping{2} two.
  w.run_system(reader_b);
  EXPECT_EQ(w.resource<Log>().a, (std::vector<int>{1}));
  EXPECT_TRUE(w.resource<Log>().b.empty());
}

TEST(Messages, SystemsMayEditAndAppend) {
  World w;
  w.insert_resource(Log{});
  w.write(Ping{1});
  w.run_system(+[](World& w) {
    for (Ping& p : w.read_mut<Ping>()) p.n *= 10;
    w.write(Ping{2});  // appended: read by the others, not by this pass
  });
  w.run_system(reader_a);
  EXPECT_EQ(w.resource<Log>().a, (std::vector<int>{10, 2}));
}

TEST(Messages, WritingWhileReadingGrowsTheQueueSafely) {
  World w;
  w.insert_resource(Log{});
  for (int i = 0; i < 10; ++i) w.write(Ping{i});
  // Each message read writes a hundred more: the queue's buffer moves under the loop.
  w.run_system(+[](World& w) {
    // The loop covers the ten messages present when it began; if it also took in the new ones, it
    // would never end.
    for (const Ping& p : w.read<Ping>()) {
      w.resource_mut<Log>().a.push_back(p.n);
      for (int k = 0; k < 100; ++k) w.write(Ping{1000 + k});
    }
  });
  EXPECT_EQ(w.resource<Log>().a, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  w.run_system(reader_b);  // reads one, from the start
  EXPECT_EQ(w.resource<Log>().b, (std::vector<int>{0}));
  w.update_messages();
  std::size_t later = 0;
  // A new system with its own position: it reads all 1010 messages, of which 1000 have n >= 1000.
  w.run_system(+[](World& w) {
    for (const Ping& p : w.read<Ping>()) w.resource_mut<Log>().b.push_back(p.n);
  });
  for (int n : w.resource<Log>().b) later += n >= 1000;
  EXPECT_EQ(later, 1000u);
}

TEST(Messages, OnMessageConditionHasItsOwnCursor) {
  engine::App app;
  app.insert_resource(Log{});
  // The condition and reader_a each read the message without using it up for the other. In the
  // third frame the condition has nothing new, so 4 is logged once.
  app.add_systems(engine::Update, reader_a).run_if(engine::on_message<Ping>());
  app.update();
  app.world().write(Ping{4});
  app.update();
  app.update();
  EXPECT_EQ(app.world().resource<Log>().a, (std::vector<int>{4}));
}

}  // namespace
