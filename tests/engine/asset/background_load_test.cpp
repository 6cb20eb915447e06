/*
 * Checks that assets made by jobs on worker threads reach the store only through the app's
 * updates. Loading returns a strong handle at once; the job then runs on a worker, and a later
 * update stores its result or records its error. Each job waits on a promise held by the test, so
 * the test decides when the job ends. A recording system keeps the events for comparison.
 */
#include "engine/asset/asset_plugin.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

using engine::AssetEvent;
using engine::AssetEventKind;
using engine::Assets;
using engine::Handle;
using engine::LoadState;
using engine::Outcome;
using engine::World;

// The thread id lets a test prove that the job did not run on the main thread.
struct Blob {
  std::string text;
  std::thread::id made_on;
};

struct Events {
  std::vector<AssetEvent<Blob>> seen;
};
void record(World& w) {
  for (const AssetEvent<Blob>& e : w.read<AssetEvent<Blob>>()) w.resource_mut<Events>().seen.push_back(e);
}

class BackgroundLoad : public testing::Test {
 protected:
  void SetUp() override {
    app_.add_plugins(engine::AssetPlugin{.workers = 2});
    engine::init_asset<Blob>(app_);
    app_.init_resource<Events>();
    app_.add_systems(engine::Update, record);
  }
  World& world() { return app_.world(); }
  // Runs frames until the load leaves the loading state (a bound, not a timing check).
  LoadState settle(const Handle<Blob>& h) {
    // Every pass must run an update, since a finished job changes the load state only there. A
    // failed load ends the loop too.
    for (int i = 0; i < 2000 && engine::load_state(world(), h) == LoadState::loading; ++i) {
      app_.update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return engine::load_state(world(), h);
  }
  // A job that waits for the test to let it finish.
  std::function<Outcome<Blob>()> gated(std::shared_future<void> gate, Outcome<Blob> result) {
    // A shared future is used because std::function needs a callable that can be copied. The
    // lambda is mutable so that it can stamp its own copy of the result, and a failed result has
    // no blob to stamp.
    return [gate, result]() mutable -> Outcome<Blob> {
      gate.wait();
      if (result.ok()) result->made_on = std::this_thread::get_id();
      return result;
    };
  }

  engine::App app_;
};

TEST_F(BackgroundLoad, ResultIsAppliedOnTheMainThreadOnceTheWorkerFinishes) {
  // If an assertion ends the test early, destroying the promise also makes the future ready, so
  // the worker does not wait forever.
  std::promise<void> release;
  Handle<Blob> h = engine::load_in_background<Blob>(world(), "blob.txt", gated(release.get_future().share(), Blob{"hello", {}}));
  EXPECT_TRUE(h.is_strong());
  app_.update();
  app_.update();
  EXPECT_EQ(engine::load_state(world(), h), LoadState::loading);
  EXPECT_FALSE(world().resource<Assets<Blob>>().contains(h)) << "nothing arrives before the job ends";

  release.set_value();
  ASSERT_EQ(settle(h), LoadState::loaded);
  const Blob* blob = world().resource<Assets<Blob>>().get(h);
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(blob->text, "hello");
  EXPECT_NE(blob->made_on, std::this_thread::get_id());
  // One more frame lets the recording system read the event, whichever of the two ran first in the
  // last one.
  app_.update();
  EXPECT_EQ(world().resource<Events>().seen, (std::vector<AssetEvent<Blob>>{{AssetEventKind::added, h.id()}}));
}

TEST_F(BackgroundLoad, FailureIsReportedAndLeavesTheSlotEmpty) {
  std::promise<void> release;
  // The gate is open before the load starts, so the job never waits.
  release.set_value();
  Handle<Blob> h = engine::load_in_background<Blob>(world(), "bad.txt", gated(release.get_future().share(), engine::fail("not a blob")));
  ASSERT_EQ(settle(h), LoadState::failed);
  EXPECT_EQ(world().resource<engine::AssetServer>().load_error<Blob>(h.id()), "not a blob");
  EXPECT_FALSE(world().resource<Assets<Blob>>().contains(h));
  // Another type's store knows nothing of this id.
  EXPECT_EQ(world().resource<engine::AssetServer>().load_state<Events>(h.id()), LoadState::none);
}

TEST_F(BackgroundLoad, ResultForADroppedHandleIsThrownAway) {
  std::promise<void> release;
  Handle<Blob> h = engine::load_in_background<Blob>(world(), "gone.txt", gated(release.get_future().share(), Blob{"late", {}}));
  const engine::AssetId id = h.id();
  h = Handle<Blob>();
  app_.update();
  EXPECT_EQ(world().resource<engine::AssetServer>().load_state<Blob>(id), LoadState::none) << "forgotten with its slot";

  release.set_value();
  // Waits until the late result has come back and been dealt with; checking the store sooner would
  // prove nothing.
  for (int i = 0; i < 2000 && world().resource<engine::AssetServer>().pending() > 0; ++i) {
    app_.update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  app_.update();
  EXPECT_TRUE(world().resource<Assets<Blob>>().empty());
  // The slot never held a value, so its end is announced as unused with no removed event, and the
  // late blob causes no added event.
  EXPECT_EQ(world().resource<Events>().seen, (std::vector<AssetEvent<Blob>>{{AssetEventKind::unused, id}}));
}

}  // namespace
