// Components and messages that own memory or need more alignment than the allocator's default go
// through the world's byte storage; every value must be moved, replaced and destroyed exactly once.
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::Entity;
using engine::World;

// Counts live instances; the text is long enough to live on the heap, so a lost or doubled
// destructor shows under the sanitizers too.
struct Tracked {
  static inline int live = 0;
  std::string text;
  explicit Tracked(int n) : text("tracked value number " + std::to_string(n) + " with heap storage") { ++live; }
  Tracked(const Tracked& o) : text(o.text) { ++live; }
  Tracked(Tracked&& o) noexcept : text(std::move(o.text)) { ++live; }
  Tracked& operator=(const Tracked&) = default;
  Tracked& operator=(Tracked&&) noexcept = default;
  ~Tracked() { --live; }
};

struct alignas(64) Wide {
  float lanes[16] = {};
};

std::string text_of(int n) { return Tracked(n).text; }

TEST(ErasedStorage, OwningComponentsSurviveGrowthSwapRemoveAndReplace) {
  {
    World w;
    std::vector<Entity> es;
    for (int i = 0; i < 100; ++i) es.push_back(w.spawn(Tracked(i), Wide{{float(i)}}));
    EXPECT_EQ(Tracked::live, 100);
    for (int i = 0; i < 100; i += 3) w.despawn(es[i]);  // swap-removes from the middle
    Tracked lvalue(1000);
    w.insert(es[1], lvalue);       // replaced by a copy
    w.insert(es[2], Tracked(2000));  // replaced by a move
    w.remove<Tracked>(es[4]);
    for (int i = 0; i < 100; ++i) {
      const Tracked* t = w.get<Tracked>(es[i]);
      const Wide* wide = w.get<Wide>(es[i]);
      if (i % 3 == 0 || i == 4) {
        EXPECT_EQ(t, nullptr) << i;
      } else {
        ASSERT_NE(t, nullptr) << i;
        EXPECT_EQ(t->text, text_of(i == 1 ? 1000 : i == 2 ? 2000 : i)) << i;
      }
      if (i % 3 != 0) {
        ASSERT_NE(wide, nullptr) << i;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 64, 0u) << i;
        EXPECT_EQ(wide->lanes[0], float(i)) << i;
      }
    }
    EXPECT_EQ(w.count<Tracked>(), 65u);
    EXPECT_EQ(Tracked::live, 65 + 1);  // the columns' values and lvalue
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(ErasedStorage, OwningMessagesLiveForTwoFramesAndAreThenDestroyed) {
  {
    World w;
    for (int i = 0; i < 10; ++i) w.write(Tracked(i));
    w.update_messages();
    w.write(Tracked(10));
    std::vector<std::string> seen;
    for (const Tracked& t : w.read<Tracked>()) seen.push_back(t.text);
    ASSERT_EQ(seen.size(), 11u);
    EXPECT_EQ(seen.front(), text_of(0));
    EXPECT_EQ(seen.back(), text_of(10));
    EXPECT_EQ(Tracked::live, 11);
    w.update_messages();  // the first ten are dropped
    EXPECT_EQ(Tracked::live, 1);
    w.update_messages();
    EXPECT_EQ(Tracked::live, 0);
    w.write(Tracked(11));
  }
  EXPECT_EQ(Tracked::live, 0);
}

}  // namespace
