/*
 * Maps each C++ type to a dense id and works on type-erased storage through it: components,
 * resources and messages take their ids from separate number spaces (0, 1 and 2), and the void*
 * found under an id is cast back to the type that gave the id. Component and resource writes stamp
 * change_tick_, and the added and changed tests compare those stamps with the last_run of the
 * system in ctx_. Commands pack their arguments into closures that make the same World calls
 * later, when the queue is applied, so an entity may have died in between.
 */
#pragma once
// Template bodies of World, Commands and EntityCommands.
#include "engine/log/log.hpp"

namespace engine {

namespace detail {
// One deleter for every type: a shared_ptr<void> made with it shares one control block type.
template <class T>
void delete_as(void* value) {
  delete static_cast<T*>(value);
}
template <class T>
std::shared_ptr<void> make_erased_shared(T&& value) {
  using V = std::decay_t<T>;
  // The deleter is given the decayed type, so it matches what new made even when T is deduced as a
  // reference.
  return std::shared_ptr<void>(static_cast<void*>(new V(std::forward<T>(value))), &delete_as<V>);
}
// Out of line so each kind of insert command does not compile its own formatting.
void log_insert_into_missing(Entity e);
template <class T>
std::shared_ptr<void> make_erased_default() {
  // The parentheses value-initialise: a local<int>() starts at 0 rather than at an indeterminate
  // value.
  return std::shared_ptr<void>(static_cast<void*>(new T()), &delete_as<T>);
}

// Tells the primary template from a specialisation by its `none` alias, so a type that brings
// nothing yields null instead of a pointer to an empty function.
template <class T>
constexpr void (*required_of())(World&, Entity) {
  if constexpr (requires { typename RequiredComponents<T>::none; }) {
    return nullptr;
  } else {
    return &RequiredComponents<T>::add;
  }
}

// The component ids whose Removed<T> the program reads. Every reader's code announces its type
// before main (removed_reader_v), so a world keeps the removals a reader that first looks later
// must see, and keeps none for types nobody reads.
void note_removed_reader(std::uint32_t component);
bool removed_has_reader(std::uint32_t component);
// Naming this variable in instantiated code is enough to make its initialiser run; the value is
// just true.
template <class T>
inline const bool removed_reader_v = (note_removed_reader(dense_id<T, 0>()), true);

// Void for ordinary messages and T for Removed<T>, which lets queue() pick out removal messages at
// compile time.
template <class M>
struct RemovedOf {
  using Component = void;
};
template <class T>
struct RemovedOf<Removed<T>> {
  using Component = T;
};
}  // namespace detail

template <class T>
Column& World::column_of() {
  std::uint32_t id = dense_id<T, 0>();
  // Both tests are needed: the vector is indexed by component id, so an id can lie past its end or
  // fall on a gap left by a type without a column.
  if (id < columns_.size() && columns_[id]) [[likely]] return *columns_[id];
  return column_or_create(id, type_ops_v<T>, &dense_id<Removed<T>, 2>, detail::required_of<T>());
}

template <class M>
MessageQueue& World::queue() {
  using Removes = typename detail::RemovedOf<M>::Component;
  if constexpr (!std::is_void_v<Removes>) {
    (void)detail::removed_reader_v<Removes>;
    // The column may have been made while nobody read its removals, so it is switched over on the
    // first access to this queue. A type without a column is left alone here.
    if (Column* col = column_at(dense_id<Removes, 0>()); col && !col->removed) keep_removed(*col);
  }
  std::uint32_t id = dense_id<M, 2>();
  if (id < messages_.size() && messages_[id]) [[likely]] return *messages_[id];
  return queue_at(id, type_ops_v<M>);
}

template <class... Cs>
Entity World::spawn(Cs&&... components) {
  Entity e = spawn_empty();
  // An empty pack skips insert_alive, whose arrays need at least one element. The alive check is
  // skipped too, as the entity was made just above.
  if constexpr (sizeof...(Cs) > 0) insert_alive(e, std::forward<Cs>(components)...);
  return e;
}

template <class T>
const T* World::get(Entity e) const {
  auto [col, slot] = find_component(dense_id<T, 0>(), e);
  // Test slot before touching col: col is null when the type has no column or the entity is dead,
  // and slot is kNoSlot in both cases.
  return slot == kNoSlot ? nullptr : static_cast<const T*>(col->at(slot));
}

template <class T>
T* World::get_mut(Entity e) {
  auto [col, slot] = find_component(dense_id<T, 0>(), e);
  if (slot == kNoSlot) return nullptr;
  // Stamped when the pointer is handed out, so the component counts as changed even if the caller
  // writes nothing.
  col->changed[slot] = change_tick_;
  return static_cast<T*>(col->at(slot));
}

template <class T>
bool World::has(Entity e) const {
  return find_component(dense_id<T, 0>(), e).second != kNoSlot;
}

template <class T>
void World::insert_one(Entity e, T&& value) {
  using C = std::decay_t<T>;
  static_assert(!std::is_same_v<C, Children>, "Children is kept by the world; insert ChildOf on the child");
  if constexpr (std::is_same_v<C, ChildOf>) {
    // ChildOf takes its own route because the parent's Children must be kept in step with it.
    insert_child_of(e, value);
  } else if constexpr (std::is_rvalue_reference_v<T&&> && !std::is_const_v<std::remove_reference_t<T>>) {
    insert_moved(e, column_of<C>(), std::addressof(value));
  } else {
    // Lvalues and const arguments are copied first, since insert_moved moves from the address it
    // gets and would gut the caller's object.
    C copy(value);
    insert_moved(e, column_of<C>(), std::addressof(copy));
  }
}

template <class... Cs>
void World::insert_alive(Entity e, Cs&&... components) {
  // True when every argument is a non-const rvalue, so that all of them may be moved from in
  // place.
  constexpr bool movable = ((std::is_rvalue_reference_v<Cs&&> && !std::is_const_v<std::remove_reference_t<Cs>>) && ...);
  // One lvalue or one ChildOf sends the whole pack through insert_one, left to right. With
  // insert(e, A{}, b) and b a variable, A is moved and b copied.
  if constexpr (sizeof...(Cs) == 1 || !movable || (std::is_same_v<std::decay_t<Cs>, ChildOf> || ...)) {
    (insert_one(e, std::forward<Cs>(components)), ...);
  } else {
    static_assert(!(std::is_same_v<std::decay_t<Cs>, Children> || ...),
                  "Children is kept by the world; insert ChildOf on the child");
    // Moved from where the caller has them.
    Column* cols[] = {&column_of<std::decay_t<Cs>>()...};
    // Both packs expand in the same order, so values[i] is the component for cols[i].
    void* values[] = {static_cast<void*>(std::addressof(components))...};
    insert_bundle(e, cols, values, sizeof...(Cs));
  }
}

template <class... Cs>
bool World::insert(Entity e, Cs&&... components) {
  if (!alive(e)) return false;
  insert_alive(e, std::forward<Cs>(components)...);
  return true;
}

template <class T>
bool World::remove(Entity e) {
  return remove_at(e, dense_id<T, 0>());
}

template <class T>
bool World::set_if_neq(Entity e, T value) {
  auto [col, slot] = find_component(dense_id<T, 0>(), e);
  if (slot != kNoSlot) {
    T& current = *static_cast<T*>(col->at(slot));
    // An equal value leaves the ticks alone, so systems testing is_changed are not woken for
    // nothing.
    if (current == value) return false;
    // A differing ChildOf is not assigned in place but falls through to insert, which also updates
    // the Children lists.
    if constexpr (!std::is_same_v<T, ChildOf>) {
      // This path stamps changed but not added, and runs no hooks.
      current = std::move(value);
      col->changed[slot] = change_tick_;
      return true;
    }
  }
  // Also reached when e is not alive; insert then returns false and nothing is written.
  return insert(e, std::move(value));
}

template <class T>
bool World::is_added(Entity e) const {
  auto [col, slot] = find_component(dense_id<T, 0>(), e);
  // The comparison is strict: with last_run 7, a component stamped 7 is old news and one stamped 8
  // is reported. The answer depends on which system asks.
  return slot != kNoSlot && col->added[slot] > ctx_->last_run;
}

template <class T>
bool World::is_changed(Entity e) const {
  auto [col, slot] = find_component(dense_id<T, 0>(), e);
  return slot != kNoSlot && col->changed[slot] > ctx_->last_run;
}

template <class T>
std::size_t World::count() const {
  Column* col = column_at(dense_id<T, 0>());
  return col ? col->size() : 0;
}

template <class... Q, class... F>
Query<std::tuple<Q...>, std::tuple<F...>> World::query(F...) {
  // Columns are looked up, not created, so a type without a column passes null. The filter
  // arguments matter by type alone; their values are dropped.
  return Query<std::tuple<Q...>, std::tuple<F...>>(
      *this, {column_at(dense_id<typename detail::Term<Q>::Component, 0>())...},
      {column_at(dense_id<typename detail::Filter<F>::Component, 0>())...}, [](const World& w) { return w.entities(); },
      ctx_->last_run, change_tick_);
}

template <class... Q, class... F>
auto World::single(F... filters) {
  using Item = typename Query<std::tuple<Q...>, std::tuple<F...>>::Item;
  std::optional<Item> found;
  auto q = query<Q...>(filters...);
  for (auto it = q.begin(); it != q.end(); ++it) {
    // A second match makes the result empty. It is not dereferenced here, but the first one
    // already was, so its mutable terms count as handed out.
    if (found) return std::optional<Item>();
    found.emplace(*it);
  }
  return found;
}

// ---- resources

template <class R>
void World::insert_resource(R value) {
  std::uint32_t id = dense_id<R, 1>();
  // Growing moves the slots but not the values, which live on the heap, so references to other
  // resources survive. Id 5 in a vector of 2 grows it to 6 and leaves slots 2 to 4 empty.
  if (id >= resources_.size()) resources_.resize(id + 1);
  ResourceSlot& slot = resources_[id];
  // Replacing assigns into the existing object: its address and added tick stay, and only changed
  // moves on.
  if (slot.value) {
    *static_cast<R*>(slot.value.get()) = std::move(value);
  } else {
    slot.value = detail::make_erased_shared(std::move(value));
    slot.added = change_tick_;
  }
  slot.changed = change_tick_;
}

template <class R>
R& World::init_resource() {
  if (!has_resource<R>()) insert_resource(R{});
  // Does not mark an existing resource as changed, unlike resource_mut.
  return *static_cast<R*>(resources_[dense_id<R, 1>()].value.get());
}

template <class R>
std::optional<R> World::remove_resource() {
  std::uint32_t id = dense_id<R, 1>();
  if (id >= resources_.size() || !resources_[id].value) return std::nullopt;
  // Moved out before the reset destroys the object. The slot itself stays, and its null value
  // means absent, so a later insert counts as added again.
  std::optional<R> out(std::move(*static_cast<R*>(resources_[id].value.get())));
  resources_[id].value.reset();
  return out;
}

template <class R>
bool World::has_resource() const {
  std::uint32_t id = dense_id<R, 1>();
  return id < resources_.size() && resources_[id].value;
}

template <class R>
const R* World::get_resource() const {
  std::uint32_t id = dense_id<R, 1>();
  if (id >= resources_.size() || !resources_[id].value) return nullptr;
  return static_cast<const R*>(resources_[id].value.get());
}

template <class R>
R* World::get_resource_mut() {
  std::uint32_t id = dense_id<R, 1>();
  if (id >= resources_.size() || !resources_[id].value) return nullptr;
  resources_[id].changed = change_tick_;
  return static_cast<R*>(resources_[id].value.get());
}

template <class R>
const R& World::resource() const {
  const R* r = get_resource<R>();
  // missing_resource does not return, so the dereference below has a valid pointer.
  if (!r) missing_resource(type_name<R>());
  return *r;
}

template <class R>
R& World::resource_mut() {
  R* r = get_resource_mut<R>();
  if (!r) missing_resource(type_name<R>());
  return *r;
}

template <class R>
bool World::resource_added() const {
  std::uint32_t id = dense_id<R, 1>();
  return id < resources_.size() && resources_[id].value && resources_[id].added > ctx_->last_run;
}

template <class R>
bool World::resource_changed() const {
  std::uint32_t id = dense_id<R, 1>();
  return id < resources_.size() && resources_[id].value && resources_[id].changed > ctx_->last_run;
}

template <class R>
bool World::set_resource_if_neq(R value) {
  // An absent resource is treated as different: it is inserted and the result is true.
  if (const R* r = get_resource<R>(); r && *r == value) return false;
  insert_resource(std::move(value));
  return true;
}

// ---- messages

template <class M>
void World::add_message() {
  queue<M>();
}

template <class M>
void World::write(M message) {
  MessageQueue& q = queue<M>();
  if constexpr (detail::plain_v<M>) {
    q.newer.push_plain(message);
  } else {
    // message is this function's own copy, so it can be moved from without touching the caller's.
    q.push_moved(std::addressof(message));
  }
}

template <class M>
MessageRange<M, false> World::read() {
  // The cursor belongs to the running system's state, so one system's reading does not use up
  // messages for another.
  return MessageRange<M, false>(&queue<M>(), &ctx_->cursors[dense_id<M, 2>()]);
}

template <class M>
MessageRange<M, true> World::read_mut() {
  // Shares its cursor with read<M>() in the same system; what one has passed, the other skips.
  return MessageRange<M, true>(&queue<M>(), &ctx_->cursors[dense_id<M, 2>()]);
}

template <class T>
MessageRange<Removed<T>, false> World::removed() {
  return read<Removed<T>>();
}

// ---- systems

template <class T>
T& World::local() {
  std::shared_ptr<void>& slot = local_at(type_key<T>());
  // Made on first use, so T needs a default constructor.
  if (!slot) slot = detail::make_erased_default<T>();
  return *static_cast<T*>(slot.get());
}

inline Commands World::commands() { return Commands(this, &ctx_->commands); }

// ---- observers

template <class T>
void World::on_add(EntityHook hook) {
  // column_of makes a missing column, so a hook can be registered before any entity has the
  // component.
  hooks_of(column_of<T>(), &Hooks::on_add, Column::kOnAdd).push_back(std::move(hook));
}

template <class T>
void World::on_insert(EntityHook hook) {
  hooks_of(column_of<T>(), &Hooks::on_insert, Column::kOnInsert).push_back(std::move(hook));
}

template <class T>
void World::on_remove(EntityHook hook) {
  hooks_of(column_of<T>(), &Hooks::on_remove, Column::kOnRemove).push_back(std::move(hook));
}

template <class E>
void World::observe(std::function<void(World&, const E&, Entity)> observer) {
  // The cast back from void* holds because trigger looks observers up under the same type key.
  observers_[type_key<E>()].push_back(
      [observer = std::move(observer)](World& w, const void* event, Entity target) {
        observer(w, *static_cast<const E*>(event), target);
      });
}

template <class E>
void World::trigger(const E& event, Entity target) {
  auto it = observers_.find(type_key<E>());
  if (it == observers_.end()) return;
  // Runs over a copy, because an observer may call observe and reallocate the list or rehash the
  // map. Observers added meanwhile first run at the next trigger.
  auto list = it->second;
  for (auto& observer : list) observer(*this, &event, target);
}

// ---- commands

template <class... Cs>
EntityCommands& EntityCommands::insert(Cs&&... components) {
  Entity e = entity_;
  // The components are stored in the closure, as the caller's objects may be gone when it runs. It
  // moves them out again, so it is good for one run.
  commands_->push([e, ... c = std::forward<Cs>(components)](World& w) mutable {
    if (!w.insert(e, std::move(c)...)) detail::log_insert_into_missing(e);
  });
  return *this;
}

template <class T>
EntityCommands& EntityCommands::remove() {
  Entity e = entity_;
  // The result is dropped: a dead entity or one without T leaves nothing to do.
  commands_->push([e](World& w) { w.remove<T>(e); });
  return *this;
}

inline void EntityCommands::despawn() {
  Entity e = entity_;
  commands_->push([e](World& w) {
    // Two systems may queue a despawn of the same entity; the later one ends up here and is merely
    // logged.
    if (!w.despawn(e)) ORV_LOG(debug, "engine::ecs", "engine: despawn of {}: the entity does not exist", e);
  });
}

template <class... Cs>
EntityCommands Commands::spawn(Cs&&... components) {
  // The entity exists at once, so its id can be used in further commands, but its components
  // arrive when the queue is applied.
  Entity e = world_->spawn_empty();
  EntityCommands ec(this, e);
  if constexpr (sizeof...(Cs) > 0) ec.insert(std::forward<Cs>(components)...);
  return ec;
}

template <class R>
void Commands::insert_resource(R value) {
  push([v = std::move(value)](World& w) mutable { w.insert_resource(std::move(v)); });
}

template <class R>
void Commands::remove_resource() {
  push([](World& w) { w.remove_resource<R>(); });
}

template <class E>
void Commands::trigger(E event, Entity target) {
  // The event is kept by value and observers see it when the queue is applied, not at this call.
  push([ev = std::move(event), target](World& w) { w.trigger(ev, target); });
}

}  // namespace engine
