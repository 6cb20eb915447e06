// Commands are built in place in the queue's blocks: many of them, large ones, move-only ones, ones
// that throw and ones that queue more must all run in order and be destroyed exactly once.
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Entity;
using engine::World;

struct Counted {
  static inline int live = 0;
  std::string text;  // on the heap: a lost or doubled destructor shows under the sanitizers
  explicit Counted(int n) : text("counted command payload number " + std::to_string(n)) { ++live; }
  Counted(const Counted& o) : text(o.text) { ++live; }
  Counted(Counted&& o) noexcept : text(std::move(o.text)) { ++live; }
  ~Counted() { --live; }
};

struct Steps {
  std::vector<int> order;
};

TEST(Commands, ManyLargeAndFailingCommandsRunInOrderAndAreDestroyedOnce) {
  {
    World w;
    w.insert_resource(Steps{});
    for (int frame = 0; frame < 3; ++frame) {  // the queue's blocks are kept and reused
      w.resource_mut<Steps>().order.clear();
      w.run_system(+[](World& w) {
        auto cmd = w.commands();
        for (int i = 0; i < 3000; ++i) {  // a few blocks' worth
          if (i % 500 == 7) {
            cmd.push([i, big = std::array<char, 4096>{}](World& w) {  // larger than a block holds in place
              w.resource_mut<Steps>().order.push_back(i + big[0]);
            });
          } else if (i % 1000 == 9) {
            cmd.push([c = Counted(i)](World&) { throw std::runtime_error(c.text); });
          } else {
            cmd.push([i, c = Counted(i), owned = std::make_unique<int>(i)](World& w) {
              w.resource_mut<Steps>().order.push_back(*owned);
              // Queued while the queue runs: applied after this round, before the system's
              // commands are done.
              if (i == 2) w.commands().push([](World& w) { w.resource_mut<Steps>().order.push_back(-1); });
            });
          }
        }
      });
      EXPECT_EQ(Counted::live, 0);
      const std::vector<int>& order = w.resource<Steps>().order;
      std::vector<int> expected;
      for (int i = 0; i < 3000; ++i) {
        if (i % 1000 != 9) expected.push_back(i);
      }
      expected.push_back(-1);
      EXPECT_EQ(order, expected) << "frame " << frame;
    }
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(Commands, SpawnedBundlesArriveWhole) {
  struct A {
    int a;
  };
  struct B {
    std::string b;
  };
  World w;
  std::vector<Entity> made;
  w.insert_resource(made);
  w.run_system(+[](World& w) {
    auto cmd = w.commands();
    for (int i = 0; i < 200; ++i) w.resource_mut<std::vector<Entity>>().push_back(cmd.spawn(A{i}, B{std::to_string(i)}).id());
  });
  const auto& ids = w.resource<std::vector<Entity>>();
  ASSERT_EQ(ids.size(), 200u);
  for (int i = 0; i < 200; ++i) {
    ASSERT_NE(w.get<A>(ids[i]), nullptr);
    EXPECT_EQ(w.get<A>(ids[i])->a, i);
    EXPECT_EQ(w.get<B>(ids[i])->b, std::to_string(i));
  }
}

}  // namespace
