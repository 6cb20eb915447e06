#pragma once
// Screen-like states: State<S> holds the current value, NextState<S> asks for a change, which the
// StateTransition schedule applies each frame: OnExit(old), then OnEnter(new).
#include "engine/core/schedule.hpp"

#include <optional>

namespace engine {

template <class S>
struct State {
  S current{};
  const S& get() const { return current; }
  friend bool operator==(const State&, const State&) = default;
};

template <class S>
struct NextState {
  std::optional<S> pending;
  // Asks for S; asking for the state already current runs its OnExit and OnEnter again.
  void set(S s) { pending = s; }
};

template <class S>
struct StateTransitionEvent {
  std::optional<S> exited;
  std::optional<S> entered;
};

template <class S>
Condition in_state(S s) {
  return Condition(fmt::format("in_state<{}>({})", type_name<S>(), static_cast<long long>(s)), [s](World& w) {
    const State<S>* state = w.get_resource<State<S>>();
    return state && state->current == s;
  });
}

// True when the state changed since the condition was last evaluated.
template <class S>
Condition state_changed() {
  return Condition(fmt::format("state_changed<{}>", type_name<S>()),
                   [](World& w) { return w.resource_changed<State<S>>(); });
}

template <class S>
void apply_state_transition(World& world) {
  struct Entered {
    bool done = false;
  };
  Entered& entered = world.local<Entered>();
  if (!world.has_resource<State<S>>()) return;
  if (!entered.done) {
    entered.done = true;
    S now = world.resource<State<S>>().current;
    world.write(StateTransitionEvent<S>{std::nullopt, now});
    world.run_schedule(OnEnter(now));
  }
  const NextState<S>* next = world.get_resource<NextState<S>>();
  if (!next || !next->pending) return;
  S target = *next->pending;
  world.resource_mut<NextState<S>>().pending.reset();
  S old = world.resource<State<S>>().current;
  world.run_schedule(OnExit(old));
  world.resource_mut<State<S>>().current = target;
  world.write(StateTransitionEvent<S>{old, target});
  world.run_schedule(OnEnter(target));
}

template <class S>
void init_state(World& world, S initial) {
  if (world.has_resource<State<S>>()) return;
  world.insert_resource(State<S>{initial});
  world.insert_resource(NextState<S>{});
  world.add_message<StateTransitionEvent<S>>();
  add_systems(world, StateTransition, {named(fmt::format("apply_state_transition<{}>", type_name<S>()), apply_state_transition<S>)});
}

}  // namespace engine
