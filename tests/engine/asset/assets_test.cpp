/*
 * Checks how the asset store names, keeps and drops assets, and which events it announces. The
 * fixture registers a store for a small test type and two systems that copy the events they read
 * into a shared record. A test changes the store, runs an update and compares the record; without
 * the update in between, the events have not reached the readers. Strong handles decide how long
 * an indexed asset lives, while fixed ids stay until they are removed by hand.
 */
#include "engine/asset/asset_plugin.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/asset/shader_asset.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

using engine::AssetEvent;
using engine::AssetEventKind;
using engine::AssetId;
using engine::Assets;
using engine::Handle;
using engine::World;

struct Thing {
  int value = 0;
};

// One list per reader, so that a test can tell whether reading in one system takes events away
// from the other.
struct Seen {
  std::vector<AssetEvent<Thing>> a, b;
};

void reader_a(World& w) {
  for (const AssetEvent<Thing>& e : w.read<AssetEvent<Thing>>()) w.resource_mut<Seen>().a.push_back(e);
}
void reader_b(World& w) {
  for (const AssetEvent<Thing>& e : w.read<AssetEvent<Thing>>()) w.resource_mut<Seen>().b.push_back(e);
}

// Registers the store directly rather than through the asset plugin, so these tests need no
// loader.
class AssetStore : public testing::Test {
 protected:
  void SetUp() override {
    engine::init_asset<Thing>(app_);
    app_.init_resource<Seen>();
    app_.add_systems(engine::Update, {reader_a, reader_b});
  }
  Assets<Thing>& things() { return app_.world().resource_mut<Assets<Thing>>(); }
  // The events reader_a saw since the last call.
  std::vector<AssetEvent<Thing>> take_seen() { return std::exchange(app_.world().resource_mut<Seen>().a, {}); }

  engine::App app_;
};

AssetEvent<Thing> ev(AssetEventKind kind, AssetId id) { return {kind, id}; }

TEST(AssetIds, CompareHashAndPrint) {
  const AssetId a = AssetId::from_name("orv_client/additive");
  EXPECT_EQ(a, AssetId::from_name("orv_client/additive"));
  EXPECT_NE(a, AssetId::from_name("orv_client/aurora"));
  EXPECT_TRUE(a.is_fixed());
  // An index id never equals a fixed id with the same bits.
  const AssetId index = AssetId::from_index(3, 1);
  EXPECT_NE(index, AssetId::from_u128(1, 3));
  // Four entries with one repeated leave three, which also shows that the index id and the fixed
  // id with the same numbers stay apart in a hash set.
  std::unordered_set<AssetId> set{a, index, AssetId::from_u128(1, 3), a};
  EXPECT_EQ(set.size(), 3u);
  EXPECT_EQ(engine::to_string(index), "3v1");
  EXPECT_EQ(fmt::format("{}", AssetId::from_u128(0x0123456789abcdefull, 0xfedcba9876543210ull)),
            "fixed:01234567-89ab-cdef-fedc-ba9876543210");

  // A default handle is weak and names the default asset id, so it keeps nothing alive and can
  // still be looked up.
  const Handle<Thing> def;
  EXPECT_TRUE(def.is_weak());
  EXPECT_EQ(def.id(), engine::kDefaultAssetId);
  EXPECT_EQ(Handle<Thing>::weak(a), Handle<Thing>::weak(a));
}

TEST_F(AssetStore, LastStrongHandleDropMakesTheAssetUnusedThenRemoved) {
  Handle<Thing> h = things().add(Thing{7});
  ASSERT_TRUE(h.is_strong());
  Handle<Thing> copy = h;
  EXPECT_EQ(h.strong_count(), 2);
  const Handle<Thing> weak = h.as_weak();
  EXPECT_EQ(weak, h);
  // A weak handle reports 0 even while two strong ones hold the asset.
  EXPECT_EQ(weak.strong_count(), 0);
  app_.update();
  EXPECT_EQ(take_seen(), (std::vector{ev(AssetEventKind::added, h.id())}));

  // The id is saved first, because h names the default asset once it has been overwritten.
  const AssetId id = h.id();
  h = Handle<Thing>();  // one copy left: still alive
  app_.update();
  EXPECT_TRUE(take_seen().empty());
  ASSERT_NE(things().get(weak), nullptr);
  EXPECT_EQ(things().get(weak)->value, 7);

  copy = Handle<Thing>();
  app_.update();
  // Both events arrive in the same update, unused before removed.
  EXPECT_EQ(take_seen(), (std::vector{ev(AssetEventKind::unused, id), ev(AssetEventKind::removed, id)}));
  EXPECT_FALSE(things().contains(weak));
  EXPECT_EQ(things().size(), 0u);

  // The slot comes back with a new generation: the stale id finds nothing.
  Handle<Thing> next = things().add(Thing{8});
  // The index is reused and only the generation differs. That difference is what stops an old id
  // from reaching the new asset in the same slot.
  EXPECT_EQ(next.id().index(), id.index());
  EXPECT_NE(next.id(), id);
  EXPECT_EQ(things().get(id), nullptr);
  EXPECT_FALSE(things().insert(id, Thing{9})) << "no handle holds the stale slot";
}

TEST_F(AssetStore, HandlesDroppedOnOtherThreadsAreRemovedOnTheMainThread) {
  std::vector<Handle<Thing>> handles;
  for (int i = 0; i < 64; ++i) handles.push_back(things().add(Thing{i}));
  app_.update();
  take_seen();
  // Four threads each hold a copy of every handle and drop them in their own order.
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([copies = handles, t]() mutable {
      // 7 and 64 share no factor, so the index visits each handle exactly once. Thread 0 goes 0,
      // 7, 14 and so on, and thread 1 starts at 1.
      for (std::size_t i = 0; i < copies.size(); ++i) copies[(i * 7 + t) % copies.size()] = Handle<Thing>();
    });
  }
  std::vector<AssetId> ids;
  for (const auto& h : handles) ids.push_back(h.id());
  // The test's own handles go while the threads are still running, so the last drop of an asset
  // can happen on any of the five threads.
  handles.clear();
  for (auto& t : threads) t.join();
  EXPECT_EQ(things().size(), 64u) << "nothing is removed off the main thread";

  app_.update();
  const std::vector<AssetEvent<Thing>> seen = take_seen();
  // 64 assets with an unused and a removed event each.
  EXPECT_EQ(seen.size(), 128u);
  for (AssetId id : ids) {
    EXPECT_EQ(std::count(seen.begin(), seen.end(), ev(AssetEventKind::unused, id)), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), ev(AssetEventKind::removed, id)), 1);
  }
  EXPECT_TRUE(things().empty());
}

// Each step gets its own update, so the order of the events shows which change caused which.
TEST_F(AssetStore, ChangesAreSeenOncePerReader) {
  Handle<Thing> h = things().add(Thing{1});
  app_.update();
  EXPECT_EQ(app_.world().resource<Seen>().b.size(), 1u);

  // Reading and untracked writes announce nothing; get_mut and replacing do.
  EXPECT_EQ(app_.world().resource<Assets<Thing>>().get(h)->value, 1);
  things().get_mut_untracked(h.id())->value = 2;
  app_.update();
  things().get_mut(h)->value = 3;
  app_.update();
  // Inserting over an existing value counts as a modification, not as a second addition.
  things().insert(h, Thing{4});
  app_.update();
  // An extra update without changes: an event delivered twice would show up as a longer list.
  app_.update();
  const std::vector<AssetEvent<Thing>> expected{ev(AssetEventKind::added, h.id()), ev(AssetEventKind::modified, h.id()),
                                                ev(AssetEventKind::modified, h.id())};
  EXPECT_EQ(app_.world().resource<Seen>().a, expected);
  EXPECT_EQ(app_.world().resource<Seen>().b, expected);
  EXPECT_EQ(things().get(h)->value, 4);
}

TEST_F(AssetStore, RemoveKeepsAHeldSlotAndFixedIdsLiveUntilRemoved) {
  // A reserved handle holds a live slot with no value in it, so the id is live although the store
  // does not contain it.
  Handle<Thing> reserved = things().reserve_handle();
  EXPECT_FALSE(things().contains(reserved));
  EXPECT_TRUE(things().is_live(reserved.id()));
  EXPECT_TRUE(things().insert(reserved, Thing{1}));
  std::optional<Thing> taken = things().remove(reserved);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->value, 1);
  EXPECT_FALSE(things().remove(reserved)) << "nothing left to take";
  EXPECT_TRUE(things().insert(reserved, Thing{2})) << "the handle still holds the slot";

  const AssetId fixed = AssetId::from_name("test/fixed");
  EXPECT_TRUE(things().insert(fixed, Thing{10}));
  EXPECT_TRUE(things().insert(fixed, Thing{11}));
  EXPECT_EQ(things().get(Handle<Thing>::weak(fixed))->value, 11);
  // Indexed ids are listed before fixed ones.
  EXPECT_EQ(things().ids(), (std::vector{reserved.id(), fixed}));
  app_.update();
  take_seen();
  app_.update();  // weak handles and fixed ids never count as unused
  EXPECT_TRUE(take_seen().empty());
  EXPECT_TRUE(things().remove(fixed));
  // Index 99 was never handed out here.
  EXPECT_FALSE(things().is_live(AssetId::from_index(99, 0)));
  app_.update();
  // A fixed id has no strong handle to lose, so its removal comes without an unused event.
  EXPECT_EQ(take_seen(), (std::vector{ev(AssetEventKind::removed, fixed)}));
  EXPECT_EQ(things().size(), 1u);
}

TEST(AssetPlugin, DefaultImageAndShaderStore) {
  engine::App app;
  app.add_plugins(engine::AssetPlugin{.workers = 1});
  const auto& images = app.world().resource<Assets<engine::Image>>();
  // The default handle must resolve as soon as the plugin is added, before any update, because
  // code that sets no picture draws with this white image.
  const engine::Image* white = images.get(Handle<engine::Image>());
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->data.pixels, (std::vector<std::uint8_t>{255, 255, 255, 255}));
  EXPECT_TRUE(app.world().has_resource<Assets<engine::Shader>>());
  app.update();
}

}  // namespace
