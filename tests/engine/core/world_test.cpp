#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Entity;
using engine::World;

struct Pos {
  int x = 0;
  friend bool operator==(const Pos&, const Pos&) = default;
};
struct Vel {
  int dx = 0;
};
struct Tag {};
struct Owned {
  std::unique_ptr<int> value;  // move-only components must work through commands too
};

TEST(World, StaleIdsAreDeadAfterDespawnAndSlotReuse) {
  World w;
  Entity a = w.spawn(Pos{1});
  ASSERT_TRUE(w.despawn(a));
  EXPECT_FALSE(w.alive(a));
  EXPECT_FALSE(w.despawn(a));
  Entity b = w.spawn(Pos{2});
  EXPECT_EQ(b.index, a.index);  // the slot is reused ...
  EXPECT_NE(b, a);              // ... under a new generation
  EXPECT_EQ(w.get<Pos>(a), nullptr);
  EXPECT_FALSE(w.insert(a, Vel{1}));
  EXPECT_FALSE(w.has<Vel>(b));
  EXPECT_EQ(w.get<Pos>(b)->x, 2);
}

TEST(World, QueriesMatchTermsFiltersAndOptionals) {
  World w;
  Entity a = w.spawn(Pos{1}, Vel{10});
  Entity b = w.spawn(Pos{2});
  Entity c = w.spawn(Pos{3}, Vel{30}, Tag{});
  w.spawn(Vel{40});

  std::vector<int> seen;
  for (auto [e, p, v] : w.query<const Pos, const Vel>()) seen.push_back(p.x * 100 + v.dx);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{110, 330}));

  int with_tag = 0, without_tag = 0;
  for (auto [e, p] : w.query<const Pos>(engine::With<Tag>{})) with_tag += p.x;
  for (auto [e, p] : w.query<const Pos>(engine::Without<Tag>{})) without_tag += p.x;
  EXPECT_EQ(with_tag, 3);
  EXPECT_EQ(without_tag, 3);

  int optional_sum = 0;
  for (auto [e, p, v] : w.query<const Pos, engine::Maybe<const Vel>>()) optional_sum += v ? v->dx : -1;
  EXPECT_EQ(optional_sum, 10 - 1 + 30);

  EXPECT_FALSE(w.single<const Pos>().has_value());  // three match
  auto one = w.single<const Pos>(engine::With<Tag>{});
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(std::get<0>(*one), c);
  (void)a;
  (void)b;

  // A query over a component nobody has is empty, not an error.
  EXPECT_TRUE(w.query<const Owned>().empty());
}

TEST(World, QueriesPairTheRightComponentsWhenColumnsAreInDifferentOrders) {
  World w;
  std::vector<Entity> es;
  for (int i = 0; i < 12; ++i) es.push_back(w.spawn(Pos{i}, Vel{i * 10}, Tag{}));
  // Swap-removals and re-inserts leave each column in its own order.
  for (int i : {0, 3, 7}) {
    w.remove<Vel>(es[i]);
    w.insert(es[i], Vel{i * 10});
  }
  w.remove<Tag>(es[5]);
  w.despawn(es[1]);
  w.remove<Pos>(es[9]);
  w.insert(es[9], Pos{9});

  int pairs = 0;
  for (auto [e, p, v] : w.query<const Pos, const Vel>(engine::With<Tag>{})) {
    EXPECT_EQ(v.dx, p.x * 10) << "entity " << e.index;
    EXPECT_NE(e, es[5]);
    ++pairs;
  }
  EXPECT_EQ(pairs, 10);
  int untagged = 0;
  for (auto [e, v] : w.query<const Vel>(engine::Without<Tag>{})) untagged += v.dx == 50;
  EXPECT_EQ(untagged, 1);
}

void change_reader(World& w);
struct ChangeLog {
  std::vector<std::string> lines;
};

void change_reader(World& w) {
  auto& log = w.resource_mut<ChangeLog>().lines;
  for (auto [e, p] : w.query<const Pos>(engine::Added<Pos>{})) log.push_back("added " + std::to_string(p.x));
  for (auto [e, p] : w.query<const Pos>(engine::Changed<Pos>{})) log.push_back("changed " + std::to_string(p.x));
}

TEST(World, ChangeDetectionIsJudgedAgainstEachSystemsLastRun) {
  World w;
  w.insert_resource(ChangeLog{});
  Entity a = w.spawn(Pos{1});
  w.run_system(change_reader);
  EXPECT_EQ(w.resource<ChangeLog>().lines, (std::vector<std::string>{"added 1", "changed 1"}));

  w.resource_mut<ChangeLog>().lines.clear();
  w.run_system(change_reader);  // nothing happened since its last run
  EXPECT_TRUE(w.resource<ChangeLog>().lines.empty());

  EXPECT_FALSE(w.set_if_neq(a, Pos{1}));  // same value: not a change
  w.run_system(change_reader);
  EXPECT_TRUE(w.resource<ChangeLog>().lines.empty());

  EXPECT_TRUE(w.set_if_neq(a, Pos{5}));
  w.run_system(change_reader);
  EXPECT_EQ(w.resource<ChangeLog>().lines, (std::vector<std::string>{"changed 5"}));

  // A mutable query term counts as a change for the others.
  w.resource_mut<ChangeLog>().lines.clear();
  w.run_system(+[](World& w) {
    for (auto [e, p] : w.query<Pos>()) (void)p;
  });
  w.run_system(change_reader);
  EXPECT_EQ(w.resource<ChangeLog>().lines, (std::vector<std::string>{"changed 5"}));
}

TEST(World, ResourcesAddChangeAndRemove) {
  World w;
  EXPECT_FALSE(w.has_resource<Pos>());
  EXPECT_EQ(w.get_resource<Pos>(), nullptr);
  w.insert_resource(Pos{3});
  bool added = false, changed = false;
  struct Probe {
    bool added, changed;
  };
  w.insert_resource(Probe{});
  auto probe = +[](World& w) {
    w.resource_mut<Probe>() = Probe{w.resource_added<Pos>(), w.resource_changed<Pos>()};
  };
  w.insert_resource(ChangeLog{});
  w.run_system(probe);
  added = w.resource<Probe>().added;
  changed = w.resource<Probe>().changed;
  EXPECT_TRUE(added);
  EXPECT_TRUE(changed);
  w.run_system(probe);
  EXPECT_FALSE(w.resource<Probe>().added);
  EXPECT_FALSE(w.resource<Probe>().changed);
  EXPECT_FALSE(w.set_resource_if_neq(Pos{3}));
  w.run_system(probe);
  EXPECT_FALSE(w.resource<Probe>().changed);
  w.resource_mut<Pos>().x = 4;
  w.run_system(probe);
  EXPECT_TRUE(w.resource<Probe>().changed);
  auto taken = w.remove_resource<Pos>();
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->x, 4);
  EXPECT_FALSE(w.has_resource<Pos>());
}

struct Order {
  std::vector<std::string> steps;
};

void spawner(World& w) {
  auto cmd = w.commands();
  Entity reserved = cmd.spawn(Pos{7}).id();
  // The id is usable at once; the components arrive after the system.
  EXPECT_TRUE(w.alive(reserved));
  EXPECT_FALSE(w.has<Pos>(reserved));
  cmd.entity(reserved).insert(Vel{1});
  cmd.entity(reserved).remove<Vel>();
  cmd.entity(reserved).insert(Vel{2}, Owned{std::make_unique<int>(9)});
  cmd.push([](World& w) { w.resource_mut<Order>().steps.push_back("third"); });
  w.resource_mut<Order>().steps.push_back("in system");
  w.insert_resource(reserved);
}

TEST(World, CommandsApplyInOrderAfterTheSystem) {
  World w;
  w.insert_resource(Order{});
  w.run_system(spawner);
  Entity e = w.resource<Entity>();
  ASSERT_TRUE(w.has<Pos>(e));
  EXPECT_EQ(w.get<Pos>(e)->x, 7);
  ASSERT_TRUE(w.has<Vel>(e));
  EXPECT_EQ(w.get<Vel>(e)->dx, 2);  // insert, remove, insert: the last one stands
  EXPECT_EQ(*w.get<Owned>(e)->value, 9);
  EXPECT_EQ(w.resource<Order>().steps, (std::vector<std::string>{"in system", "third"}));

  // Commands aimed at a dead entity are dropped with a warning, not a crash.
  w.run_system(+[](World& w) {
    Entity e = w.resource<Entity>();
    w.commands().entity(e).despawn();
    w.commands().entity(e).insert(Pos{1});
  });
  EXPECT_FALSE(w.alive(e));
}

TEST(World, HierarchyIsKeptInStepAndDespawnIsRecursive) {
  World w;
  Entity root = w.spawn(Pos{0});
  Entity a = w.spawn(Pos{1}, engine::ChildOf{root});
  Entity b = w.spawn(Pos{2}, engine::ChildOf{root});
  Entity a1 = w.spawn(Pos{3}, engine::ChildOf{a});
  ASSERT_NE(w.get<engine::Children>(root), nullptr);
  EXPECT_EQ(w.get<engine::Children>(root)->entities, (std::vector<Entity>{a, b}));

  w.insert(b, engine::ChildOf{a});  // re-parent
  EXPECT_EQ(w.get<engine::Children>(root)->entities, (std::vector<Entity>{a}));
  EXPECT_EQ(w.get<engine::Children>(a)->entities, (std::vector<Entity>{a1, b}));

  w.remove<engine::ChildOf>(a);
  EXPECT_EQ(w.get<engine::Children>(root), nullptr);  // empty lists go away

  w.despawn(a);
  EXPECT_FALSE(w.alive(a1));
  EXPECT_FALSE(w.alive(b));
  EXPECT_TRUE(w.alive(root));
  EXPECT_EQ(w.entity_count(), 1u);
}

TEST(World, RemovedComponentsAreReportedOncePerReader) {
  World w;
  Entity a = w.spawn(Pos{1});
  Entity b = w.spawn(Pos{2}, Vel{});
  w.remove<Pos>(a);
  w.despawn(b);
  struct Seen {
    std::vector<Entity> entities;
  };
  w.insert_resource(Seen{});
  auto reader = +[](World& w) {
    for (const auto& r : w.removed<Pos>()) w.resource_mut<Seen>().entities.push_back(r.entity);
  };
  w.run_system(reader);
  w.run_system(reader);
  EXPECT_EQ(w.resource<Seen>().entities, (std::vector<Entity>{a, b}));
}

TEST(World, ObserversSeeAddInsertAndRemove) {
  World w;
  std::vector<std::string> log;
  w.on_add<Pos>([&](World& w, Entity e) { log.push_back("add " + std::to_string(w.get<Pos>(e)->x)); });
  w.on_insert<Pos>([&](World& w, Entity e) { log.push_back("insert " + std::to_string(w.get<Pos>(e)->x)); });
  w.on_remove<Pos>([&](World& w, Entity e) { log.push_back("remove " + std::to_string(w.get<Pos>(e)->x)); });
  Entity e = w.spawn(Pos{1});
  w.insert(e, Pos{2});
  w.despawn(e);
  EXPECT_EQ(log, (std::vector<std::string>{"add 1", "insert 1", "insert 2", "remove 2"}));

  struct Shot {
    int id;
  };
  int got = 0;
  Entity target_seen;
  w.observe<Shot>([&](World&, const Shot& s, Entity target) {
    got = s.id;
    target_seen = target;
  });
  Entity t = w.spawn();
  w.trigger(Shot{5}, t);
  EXPECT_EQ(got, 5);
  EXPECT_EQ(target_seen, t);
}

TEST(World, LocalsArePerSystem) {
  World w;
  struct Counter {
    int n = 0;
  };
  auto a = +[](World& w) { ++w.local<Counter>().n; };
  auto b = +[](World& w) { w.insert_resource(Counter{++w.local<Counter>().n}); };
  w.run_system(a);
  w.run_system(a);
  w.run_system(b);
  EXPECT_EQ(w.resource<Counter>().n, 1);
}

TEST(WorldDeathTest, StructuralChangeDuringAQueryIsRefused) {
  World w;
  w.spawn(Pos{1});
  EXPECT_DEATH(
      {
        for ([[maybe_unused]] auto [e, p] : w.query<const Pos>()) w.spawn(Pos{2});
      },
      "structural change");
}

}  // namespace
