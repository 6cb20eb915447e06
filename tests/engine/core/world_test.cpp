/*
 * Exercises the entity world through its public calls: entity ids, queries, bundles, hooks, change
 * detection, resources, commands, hierarchy and removal messages. Most tests build a fresh World,
 * mutate it directly or from a system started with run_system, and then compare counts, values or
 * a recorded log. Systems here are plain functions without captures, so they hand results back
 * through resources such as ChangeLog, Order or Gone. Hooks and observers may capture, so they
 * write to locals of the test, which must outlive the calls that fire them. The small component
 * structs at the top are shared by the tests.
 */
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
  // The world's set_if_neq tests rely on this comparison to tell an equal write from a real
  // change.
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
  // An insert through the stale id has to be refused as a whole. The index is shared with b, so a
  // check on the index alone would put Vel on the wrong entity, which the next line looks for.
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
  // Packing both values into one number shows wrong pairings as well as missing rows: 1 * 100 + 10
  // = 110 and 3 * 100 + 30 = 330. The result is sorted because the test does not depend on the
  // order of iteration.
  for (auto [e, p, v] : w.query<const Pos, const Vel>()) seen.push_back(p.x * 100 + v.dx);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{110, 330}));

  int with_tag = 0, without_tag = 0;
  // Both sums come to 3 by different routes: the tagged entity has x = 3, the untagged ones 1 and
  // 2.
  for (auto [e, p] : w.query<const Pos>(engine::With<Tag>{})) with_tag += p.x;
  for (auto [e, p] : w.query<const Pos>(engine::Without<Tag>{})) without_tag += p.x;
  EXPECT_EQ(with_tag, 3);
  EXPECT_EQ(without_tag, 3);

  int optional_sum = 0;
  // Maybe does not filter, so b is visited with a null v and adds -1. The entity with just Vel{40}
  // is left out, because Pos is still required.
  for (auto [e, p, v] : w.query<const Pos, engine::Maybe<const Vel>>()) optional_sum += v ? v->dx : -1;
  EXPECT_EQ(optional_sum, 10 - 1 + 30);

  EXPECT_FALSE(w.single<const Pos>().has_value());  // three match
  auto one = w.single<const Pos>(engine::With<Tag>{});
  ASSERT_TRUE(one.has_value());
  // Element 0 of the row is the entity, followed by the requested components.
  EXPECT_EQ(std::get<0>(*one), c);
  (void)a;
  (void)b;

  // A query over a component nobody has is empty, not an error.
  EXPECT_TRUE(w.query<const Owned>().empty());
}

TEST(World, QueriesPairTheRightComponentsWhenColumnsAreInDifferentOrders) {
  World w;
  std::vector<Entity> es;
  // Each dx starts as ten times its x, so a row put together from two different entities is caught
  // below.
  for (int i = 0; i < 12; ++i) es.push_back(w.spawn(Pos{i}, Vel{i * 10}, Tag{}));
  // Swap-removals and re-inserts leave each column in its own order.
  for (int i : {0, 3, 7}) {
    w.remove<Vel>(es[i]);
    w.insert(es[i], Vel{i * 10});
  }
  w.remove<Tag>(es[5]);
  w.despawn(es[1]);
  // Taking Pos away and giving it back moves es[9] within the Pos column alone, so this entity
  // still counts as a match.
  w.remove<Pos>(es[9]);
  w.insert(es[9], Pos{9});

  int pairs = 0;
  for (auto [e, p, v] : w.query<const Pos, const Vel>(engine::With<Tag>{})) {
    EXPECT_EQ(v.dx, p.x * 10) << "entity " << e.index;
    EXPECT_NE(e, es[5]);
    ++pairs;
  }
  // Of the 12 entities, es[5] has lost its Tag and es[1] is dead, which leaves 10.
  EXPECT_EQ(pairs, 10);
  int untagged = 0;
  // The comparison adds 0 or 1 per row, so the sum counts rows with dx 50, the value held by
  // es[5].
  for (auto [e, v] : w.query<const Vel>(engine::Without<Tag>{})) untagged += v.dx == 50;
  EXPECT_EQ(untagged, 1);
}

// A component that brings another, as Transform brings GlobalTransform.
struct Brings {
  int n = 0;
};
struct Brought {
  int n = 0;
};

}  // namespace

// A specialization of an engine template has to stand in a namespace that encloses engine, so the
// unnamed namespace is closed before it and opened again after. It also has to come before the
// first use of Brings as a component.
template <>
struct engine::RequiredComponents<Brings> {
  static void add(World& w, Entity e) {
    // The check keeps a Brought that the entity already has. The value -1 marks one that came from
    // here and not from a bundle.
    if (!w.has<Brought>(e)) w.insert(e, Brought{-1});
  }
};

namespace {

TEST(World, BundlesInsertInOrderWithRequiredComponentsHooksAndRepeats) {
  World w;
  std::vector<std::string> seen;
  // The hook runs while the bundle is still going in, so has<Pos> tells whether Pos stood before
  // Vel in the argument list. It is true for a and false for b.
  w.on_add<Vel>([&](World& w, Entity e) { seen.push_back(w.has<Pos>(e) ? "vel after pos" : "vel first"); });
  // The required one is added with its owner; a later one in the bundle replaces it.
  Entity a = w.spawn(Pos{1}, Brings{1}, Vel{2}, Brought{5});
  EXPECT_EQ(w.get<Brought>(a)->n, 5);
  Entity b = w.spawn(Vel{3}, Brings{2}, Pos{4});
  EXPECT_EQ(w.get<Brought>(b)->n, -1);
  EXPECT_EQ(seen, (std::vector<std::string>{"vel after pos", "vel first"}));
  Entity c = w.spawn(Pos{1}, Pos{2});  // the last one stands
  EXPECT_EQ(w.get<Pos>(c)->x, 2);
  EXPECT_EQ(w.count<Pos>(), 3u);
  // Only a and b were spawned with Brings; c has none, so nothing brought the component there.
  EXPECT_EQ(w.count<Brought>(), 2u);
  // Inserting a bundle into a live entity replaces what it has and adds the rest.
  const Pos lvalue{9};
  EXPECT_TRUE(w.insert(c, lvalue, Vel{7}));
  EXPECT_EQ(w.get<Pos>(c)->x, 9);
  EXPECT_EQ(w.get<Vel>(c)->dx, 7);
  EXPECT_EQ(w.count<Pos>(), 3u);
  w.despawn(a);
  EXPECT_FALSE(w.insert(a, Pos{1}, Vel{1}));
  // The despawn took a's Brought and the refused insert added nothing, so b's is the one left.
  EXPECT_EQ(w.count<Brought>(), 1u);
}

TEST(World, DespawnTakesEveryComponentWhileHooksSpawnAndAddColumns) {
  World w;
  // Both types are first used inside the hook, so their columns come into being while the despawn
  // is still walking over the entity's components.
  struct Late {
    int n;
  };
  struct Spawned {};
  // Removing Pos spawns enough entities to move the world's entity table, and a column appears.
  w.on_remove<Pos>([](World& w, Entity) {
    for (int i = 0; i < 5000; ++i) w.spawn(Spawned{}, Late{i});
  });
  std::vector<Entity> es;
  // The three entities carry the same number in Vel, Pos and Owned, which lets the loop at the end
  // detect a survivor whose values were mixed up by the removal.
  for (int i = 0; i < 3; ++i) es.push_back(w.spawn(Vel{i}, Pos{i}, Tag{}, Owned{std::make_unique<int>(i)}));
  ASSERT_TRUE(w.despawn(es[1]));
  EXPECT_FALSE(w.alive(es[1]));
  EXPECT_EQ(w.count<Pos>(), 2u);
  EXPECT_EQ(w.count<Vel>(), 2u);
  EXPECT_EQ(w.count<Tag>(), 2u);
  EXPECT_EQ(w.count<Owned>(), 2u);
  // One despawn means one run of the hook, so 5000 entities and no more.
  EXPECT_EQ(w.count<Late>(), 5000u);
  // The freed slot comes back empty.
  Entity reused = w.spawn();
  // None of the 5000 spawns inside the hook may have taken the dying entity's slot; otherwise it
  // would be occupied and this index could not come back.
  EXPECT_EQ(reused.index, es[1].index);
  EXPECT_FALSE(w.has<Vel>(reused) || w.has<Pos>(reused) || w.has<Tag>(reused) || w.has<Owned>(reused));
  for (Entity e : {es[0], es[2]}) {
    EXPECT_EQ(w.get<Vel>(e)->dx, w.get<Pos>(e)->x);
    EXPECT_EQ(*w.get<Owned>(e)->value, w.get<Pos>(e)->x);
  }
}

// Remove hooks that give the dying entity components again, once or without end (two hooks that
// bring each other's component back): the despawn still takes everything, and the entity reusing
// the slot starts empty.
TEST(World, DespawnTakesWhatRemoveHooksGiveTheEntityAgain) {
  for (const bool endless : {false, true}) {
    World w;
    int reinserts = 0;
    w.on_remove<Pos>([&](World& w, Entity e) {
      // In the single round the counter lets just the first removal reinsert. In the endless round
      // the left side is true, so the counter is not touched.
      if (endless || reinserts++ == 0) {
        w.insert(e, Vel{7});  // Vel's column comes before Pos's in the walk
        w.insert(e, Owned{std::make_unique<int>(7)});
      }
    });
    // This closes the circle: losing Pos gives Vel, and losing Vel gives Pos. A despawn that
    // simply repeated until no component was left would not return.
    if (endless) w.on_remove<Vel>([](World& w, Entity e) { w.insert(e, Pos{7}); });
    const Entity e = w.spawn(Vel{1}, Pos{1}, Owned{std::make_unique<int>(1)});
    ASSERT_TRUE(w.despawn(e)) << endless;
    EXPECT_FALSE(w.alive(e));
    EXPECT_EQ(w.count<Vel>(), 0u) << endless;
    EXPECT_EQ(w.count<Owned>(), 0u) << endless;
    EXPECT_EQ(w.count<Pos>(), 0u) << endless;
    const Entity reused = w.spawn();
    EXPECT_EQ(reused.index, e.index);
    EXPECT_FALSE(w.has<Vel>(reused) || w.has<Pos>(reused) || w.has<Owned>(reused)) << endless;
  }
}

void change_reader(World& w);
struct ChangeLog {
  std::vector<std::string> lines;
};

// Logs the matches of both filters, additions first. A newly added component also counts as
// changed, so a first run over Pos{1} gives "added 1" and then "changed 1". Reading through const
// terms matters: a mutable term would itself mark Pos as changed.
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
  // The unary plus turns the lambda into a plain function pointer, the same form of system as
  // change_reader.
  w.run_system(+[](World& w) {
    // Nothing is written, yet visiting Pos through a mutable term is enough; the reader then
    // reports the unchanged value 5.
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
  // Carries the two flags out of the system, which cannot capture the locals above.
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
  // Writing an equal value returns false and leaves the resource unmarked, so the next probe sees
  // no change.
  EXPECT_FALSE(w.set_resource_if_neq(Pos{3}));
  w.run_system(probe);
  EXPECT_FALSE(w.resource<Probe>().changed);
  // Mutable access marks the resource as changed, as the following probe shows.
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
  // What goes through cmd is queued until the system has returned, while calls on w itself take
  // effect at once. The expectations in this function therefore see the state before the queue is
  // applied.
  auto cmd = w.commands();
  Entity reserved = cmd.spawn(Pos{7}).id();
  // The id is usable at once; the components arrive after the system.
  EXPECT_TRUE(w.alive(reserved));
  EXPECT_FALSE(w.has<Pos>(reserved));
  cmd.entity(reserved).insert(Vel{1});
  cmd.entity(reserved).remove<Vel>();
  cmd.entity(reserved).insert(Vel{2}, Owned{std::make_unique<int>(9)});
  // Queued closures run in turn with the other commands, so this step is logged after "in system"
  // although it is written first.
  cmd.push([](World& w) { w.resource_mut<Order>().steps.push_back("third"); });
  w.resource_mut<Order>().steps.push_back("in system");
  // Stores the id as a resource of type Entity, where the test and its second system pick it up.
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
    // The despawn is queued ahead of the insert, so the entity is already dead when the insert is
    // applied.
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

  // Inserting ChildOf over an existing one must update both parents: b leaves root's list and is
  // appended after a1 in a's list.
  w.insert(b, engine::ChildOf{a});  // re-parent
  EXPECT_EQ(w.get<engine::Children>(root)->entities, (std::vector<Entity>{a}));
  EXPECT_EQ(w.get<engine::Children>(a)->entities, (std::vector<Entity>{a1, b}));

  // Without its link a becomes a root of its own and keeps its children, so the despawn below
  // takes a, a1 and b but leaves the old root as the single entity.
  w.remove<engine::ChildOf>(a);
  EXPECT_EQ(w.get<engine::Children>(root), nullptr);  // empty lists go away

  w.despawn(a);
  EXPECT_FALSE(w.alive(a1));
  EXPECT_FALSE(w.alive(b));
  EXPECT_TRUE(w.alive(root));
  EXPECT_EQ(w.entity_count(), 1u);
}

struct Gone {
  std::vector<Entity> entities;
};
void vel_removal_reader(World& w) {
  // A removal message names the entity but the component is gone by then, and the entity itself
  // may be dead, so just the id is kept.
  for (const auto& r : w.removed<Vel>()) w.resource_mut<Gone>().entities.push_back(r.entity);
}

// A reader that first runs a frame after the removal still sees it (messages live two frames),
// although nothing had read Removed<Vel> in this world before.
TEST(World, RemovalsWaitForAReaderThatFirstLooksNextFrame) {
  World w;
  w.insert_resource(Gone{});
  Entity a = w.spawn(Vel{1}, Pos{1});
  Entity b = w.spawn(Vel{2});
  w.remove<Vel>(a);
  w.update_messages();
  w.despawn(b);
  // The removal from a is one update_messages old at this point and that from b is new; both are
  // still delivered, in the order they happened.
  w.run_system(vel_removal_reader);
  EXPECT_EQ(w.resource<Gone>().entities, (std::vector<Entity>{a, b}));
  Entity c = w.spawn(Vel{3});
  w.despawn(c);
  w.update_messages();
  w.update_messages();  // two boundaries: gone for a reader that never looked
  w.resource_mut<Gone>().entities.clear();
  w.run_system(vel_removal_reader);
  EXPECT_TRUE(w.resource<Gone>().entities.empty());
}

TEST(World, RemovedComponentsAreReportedOncePerReader) {
  World w;
  Entity a = w.spawn(Pos{1});
  Entity b = w.spawn(Pos{2}, Vel{});
  w.remove<Pos>(a);
  // A despawn reports the components it takes, just as an explicit remove does.
  w.despawn(b);
  struct Seen {
    std::vector<Entity> entities;
  };
  w.insert_resource(Seen{});
  auto reader = +[](World& w) {
    for (const auto& r : w.removed<Pos>()) w.resource_mut<Seen>().entities.push_back(r.entity);
  };
  w.run_system(reader);
  // The second run adds nothing, because the messages were already read by this same system.
  w.run_system(reader);
  EXPECT_EQ(w.resource<Seen>().entities, (std::vector<Entity>{a, b}));
}

TEST(World, ObserversSeeAddInsertAndRemove) {
  World w;
  std::vector<std::string> log;
  w.on_add<Pos>([&](World& w, Entity e) { log.push_back("add " + std::to_string(w.get<Pos>(e)->x)); });
  w.on_insert<Pos>([&](World& w, Entity e) { log.push_back("insert " + std::to_string(w.get<Pos>(e)->x)); });
  // The remove hook runs while the value can still be read, so it logs the last one, "remove 2".
  w.on_remove<Pos>([&](World& w, Entity e) { log.push_back("remove " + std::to_string(w.get<Pos>(e)->x)); });
  Entity e = w.spawn(Pos{1});
  // Replacing a component the entity already has fires the insert hook but not the add hook.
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
  // Observers run before trigger returns, so the results can be checked on the next line.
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
  // Both systems use the same local type. The two runs of a bring its own counter to 2, while b
  // starts from 0 and stores 1; a shared counter would give 3.
  EXPECT_EQ(w.resource<Counter>().n, 1);
}

TEST(WorldDeathTest, StructuralChangeDuringAQueryIsRefused) {
  World w;
  w.spawn(Pos{1});
  // GoogleTest runs the statement in a child process and matches what it prints to stderr. The
  // parent's world stays as it was, with one Pos for the next two checks to iterate over.
  EXPECT_DEATH(
      {
        for ([[maybe_unused]] auto [e, p] : w.query<const Pos>()) w.spawn(Pos{2});
      },
      "structural change");
  // Bundles and despawns take the same checks.
  EXPECT_DEATH(
      {
        for ([[maybe_unused]] auto [e, p] : w.query<const Pos>()) w.spawn(Vel{1}, Pos{2});
      },
      "structural change");
  // Even removing the entity being visited is refused while the query is being walked.
  EXPECT_DEATH(
      {
        for (auto [e, p] : w.query<const Pos>()) w.despawn(e);
      },
      "structural change");
}

}  // namespace
