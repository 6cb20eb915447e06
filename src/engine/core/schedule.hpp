#pragma once
// Schedules: ordered lists of systems with run conditions. Order comes from registration order,
// refined by chain/before/after and sets; it is resolved once (stable topological sort) and a
// cycle is reported with the names of the systems in it.
#include "engine/core/type_key.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

enum class ScheduleKind : std::uint8_t {
  Main,
  PreStartup,
  Startup,
  PostStartup,
  First,
  PreUpdate,
  StateTransition,
  RunFixedMainLoop,
  FixedUpdate,
  Update,
  PostUpdate,
  Last,
  Exiting,
  OnEnter,
  OnExit,
  Custom,
};

struct ScheduleLabel {
  ScheduleKind kind = ScheduleKind::Custom;
  TypeKey type = nullptr;  // the state type (OnEnter/OnExit) or the custom label type
  std::int64_t value = 0;
  friend bool operator==(const ScheduleLabel&, const ScheduleLabel&) = default;
};

inline constexpr ScheduleLabel Main{ScheduleKind::Main};
inline constexpr ScheduleLabel PreStartup{ScheduleKind::PreStartup};
inline constexpr ScheduleLabel Startup{ScheduleKind::Startup};
inline constexpr ScheduleLabel PostStartup{ScheduleKind::PostStartup};
inline constexpr ScheduleLabel First{ScheduleKind::First};
inline constexpr ScheduleLabel PreUpdate{ScheduleKind::PreUpdate};
inline constexpr ScheduleLabel StateTransition{ScheduleKind::StateTransition};
inline constexpr ScheduleLabel RunFixedMainLoop{ScheduleKind::RunFixedMainLoop};
inline constexpr ScheduleLabel FixedUpdate{ScheduleKind::FixedUpdate};
inline constexpr ScheduleLabel Update{ScheduleKind::Update};
inline constexpr ScheduleLabel PostUpdate{ScheduleKind::PostUpdate};
inline constexpr ScheduleLabel Last{ScheduleKind::Last};
// Once, when the frame loop has ended (whatever ended it: the window closed, a termination
// signal, a feature's AppExit), before the world goes: last saves and goodbyes.
inline constexpr ScheduleLabel Exiting{ScheduleKind::Exiting};

template <class S>
ScheduleLabel OnEnter(S state) {
  return {ScheduleKind::OnEnter, type_key<S>(), static_cast<std::int64_t>(state)};
}
template <class S>
ScheduleLabel OnExit(S state) {
  return {ScheduleKind::OnExit, type_key<S>(), static_cast<std::int64_t>(state)};
}
// A schedule of the program's own, named by an enum value or an empty tag type.
template <class L>
ScheduleLabel custom_schedule(L label) {
  if constexpr (std::is_enum_v<L>) return {ScheduleKind::Custom, type_key<L>(), static_cast<std::int64_t>(label)};
  else return {ScheduleKind::Custom, type_key<L>(), 0};
}

std::string schedule_name(const ScheduleLabel& label);

struct ScheduleLabelHash {
  std::size_t operator()(const ScheduleLabel& l) const noexcept {
    return std::hash<const void*>{}(l.type) ^ (std::size_t(l.kind) << 56) ^ std::hash<std::int64_t>{}(l.value);
  }
};

// A system set, named by an enum value (UiSystems::Layout) or an empty tag type (InputSystems{}).
struct SystemSet {
  TypeKey type = nullptr;
  std::int64_t value = 0;
  std::string_view name;

  SystemSet() = default;
  template <class E>
    requires std::is_enum_v<E>
  SystemSet(E e) : type(type_key<E>()), value(static_cast<std::int64_t>(e)), name(type_name<E>()) {}
  template <class T>
    requires(std::is_class_v<T> && std::is_empty_v<T>)
  SystemSet(T) : type(type_key<T>()), name(type_name<T>()) {}
  friend bool operator==(const SystemSet& a, const SystemSet& b) { return a.type == b.type && a.value == b.value; }
};

// The readable name of a function, from the program's symbols ("orv::hud::hud_update").
std::string system_name(const void* fn);

struct SystemFn {
  std::function<void(World&)> fn;
  const void* id = nullptr;  // the function's address, for before/after
  std::string name;

  SystemFn(void (*f)(World&)) : fn(f), id(reinterpret_cast<const void*>(f)), name(system_name(id)) {}
  SystemFn(std::string n, std::function<void(World&)> f) : fn(std::move(f)), name(std::move(n)) {}
};
// A lambda or other callable as a system, with the name it shows in logs and errors.
inline SystemFn named(std::string name, std::function<void(World&)> fn) { return SystemFn(std::move(name), std::move(fn)); }

struct Condition {
  std::function<bool(World&)> fn;
  std::string name;

  Condition(bool (*f)(World&)) : fn(f), name(system_name(reinterpret_cast<const void*>(f))) {}
  Condition(std::string n, std::function<bool(World&)> f) : fn(std::move(f)), name(std::move(n)) {}
};
Condition not_(Condition c);

// What a system is ordered against: another system (by function) or a set.
struct OrderTarget {
  const void* fn = nullptr;
  std::optional<SystemSet> set;
  OrderTarget(void (*f)(World&)) : fn(reinterpret_cast<const void*>(f)) {}
  OrderTarget(SystemSet s) : set(s) {}
  template <class E>
    requires(std::is_enum_v<E> || (std::is_class_v<E> && std::is_empty_v<E>))
  OrderTarget(E e) : set(SystemSet(e)) {}
};

struct ConditionInstance {
  Condition condition;
  std::unique_ptr<SystemState> state;
};

struct SystemNode {
  SystemFn system;
  std::uint32_t order = 0;
  std::vector<ConditionInstance> conditions;
  std::vector<SystemSet> sets;
  std::vector<OrderTarget> before, after;
  std::vector<SystemNode*> after_nodes;  // from chain()
  SystemState state;
};

struct SetNode {
  SystemSet set;
  std::vector<ConditionInstance> conditions;
  std::vector<OrderTarget> before, after;
};

struct Schedule {
  ScheduleLabel label;
  std::vector<std::unique_ptr<SystemNode>> systems;
  std::vector<SetNode> sets;
  std::vector<SystemNode*> sorted;
  bool dirty = true;

  SetNode& set_node(const SystemSet& set);
  // Resolves the order; the error text names the systems of a cycle. On error the schedule runs
  // in registration order.
  std::optional<std::string> build();
  void run(World& world);
  std::size_t system_count() const { return systems.size(); }
};

struct Schedules {
  std::unordered_map<ScheduleLabel, Schedule, ScheduleLabelHash> map;
  Schedule& get_or_create(const ScheduleLabel& label);
  Schedule* find(const ScheduleLabel& label);
  // Resolves every schedule's order; returns the errors.
  std::vector<std::string> build_all();
};

// Adds systems and returns the handle to configure them as a group.
class SystemConfig {
 public:
  SystemConfig(Schedule* schedule, std::vector<SystemNode*> nodes) : schedule_(schedule), nodes_(std::move(nodes)) {}
  SystemConfig& chain();                // each runs after the one before it
  SystemConfig& after(OrderTarget t);   // every system of the group
  SystemConfig& before(OrderTarget t);
  SystemConfig& in_set(SystemSet set);
  SystemConfig& run_if(Condition c);    // every system of the group, each with its own state

 private:
  Schedule* schedule_;
  std::vector<SystemNode*> nodes_;
};

class SetConfig {
 public:
  SetConfig(Schedule* schedule, std::vector<SystemSet> sets) : schedule_(schedule), sets_(std::move(sets)) {}
  SetConfig& chain();
  SetConfig& after(OrderTarget t);
  SetConfig& before(OrderTarget t);
  SetConfig& run_if(Condition c);  // evaluated once per schedule run for the whole set

 private:
  Schedule* schedule_;
  std::vector<SystemSet> sets_;
};

SystemConfig add_systems(World& world, const ScheduleLabel& label, std::initializer_list<SystemFn> systems);
SetConfig configure_sets(World& world, const ScheduleLabel& label, std::initializer_list<SystemSet> sets);

// Common run conditions.
template <class R>
Condition resource_exists() {
  return Condition(fmt::format("resource_exists<{}>", type_name<R>()), [](World& w) { return w.has_resource<R>(); });
}
template <class R>
Condition resource_changed() {
  return Condition(fmt::format("resource_changed<{}>", type_name<R>()), [](World& w) { return w.resource_changed<R>(); });
}
template <class R>
Condition resource_added() {
  return Condition(fmt::format("resource_added<{}>", type_name<R>()), [](World& w) { return w.resource_added<R>(); });
}
template <class M>
Condition on_message() {
  return Condition(fmt::format("on_message<{}>", type_name<M>()), [](World& w) {
    auto range = w.read<M>();
    bool any = !range.empty();
    range.clear();
    return any;
  });
}

}  // namespace engine
