#pragma once
// Template bodies of World, Commands and EntityCommands.
#include "engine/log/log.hpp"

namespace engine {

template <class T>
struct ColumnOps {
  static ColumnSlot make() {
    ColumnSlot slot;
    slot.column = new Column<T>();
    slot.destroy = [](void* c) { delete static_cast<Column<T>*>(c); };
    slot.contains = [](const void* c, std::uint32_t index) { return static_cast<const Column<T>*>(c)->contains(index); };
    slot.iterating = [](const void* c) { return static_cast<const Column<T>*>(c)->iterating; };
    slot.remove_for_despawn = [](World& w, void*, Entity e) { w.template remove<T>(e); };
    slot.name = type_name<T>();
    return slot;
  }
};

template <class T>
Column<T>* World::column() const {
  std::uint32_t id = dense_id<T, 0>();
  if (id >= columns_.size() || !columns_[id].column) return nullptr;
  return static_cast<Column<T>*>(columns_[id].column);
}

template <class T>
Column<T>& World::column_or_create() {
  std::uint32_t id = dense_id<T, 0>();
  if (id >= columns_.size()) columns_.resize(id + 1);
  if (!columns_[id].column) columns_[id] = ColumnOps<T>::make();
  return *static_cast<Column<T>*>(columns_[id].column);
}

template <class T>
bool World::hooks_for(std::uint32_t id) const {
  return id < hooks_.size();
}

template <class T>
void World::run_hooks(const std::vector<EntityHook> Hooks::*which, Entity e) {
  std::uint32_t id = dense_id<T, 0>();
  if (id >= hooks_.size()) return;
  // Copy: a hook may add hooks.
  std::vector<EntityHook> list = hooks_[id].*which;
  for (auto& hook : list) hook(*this, e);
}

template <class... Cs>
Entity World::spawn(Cs&&... components) {
  Entity e = spawn_empty();
  if constexpr (sizeof...(Cs) > 0) insert(e, std::forward<Cs>(components)...);
  return e;
}

template <class T>
const T* World::get(Entity e) const {
  Column<T>* col = column<T>();
  if (!col || !alive(e)) return nullptr;
  std::uint32_t slot = col->find(e.index);
  return slot == kNoSlot ? nullptr : &col->data[slot];
}

template <class T>
T* World::get_mut(Entity e) {
  Column<T>* col = column<T>();
  if (!col || !alive(e)) return nullptr;
  std::uint32_t slot = col->find(e.index);
  if (slot == kNoSlot) return nullptr;
  col->changed[slot] = change_tick_;
  return &col->data[slot];
}

template <class T>
bool World::has(Entity e) const {
  Column<T>* col = column<T>();
  return col && alive(e) && col->contains(e.index);
}

template <class T>
void World::insert_one(Entity e, T&& value) {
  using C = std::decay_t<T>;
  static_assert(!std::is_same_v<C, Children>, "Children is kept by the world; insert ChildOf on the child");
  Column<C>& col = column_or_create<C>();
  std::uint32_t slot = col.find(e.index);
  if (slot != kNoSlot) {
    if constexpr (std::is_same_v<C, ChildOf>) {
      Entity old_parent = col.data[slot].parent;
      Entity new_parent = value.parent;
      col.data[slot] = std::forward<T>(value);
      col.changed[slot] = change_tick_;
      if (old_parent != new_parent) {
        detach_child(e, old_parent);
        attach_child(e, new_parent);
      }
    } else {
      col.data[slot] = std::forward<T>(value);
      col.changed[slot] = change_tick_;
    }
    run_hooks<C>(&Hooks::on_insert, e);
    return;
  }
  check_not_iterating(col.iterating, type_name<C>());
  col.push(e, C(std::forward<T>(value)), change_tick_);
  if constexpr (std::is_same_v<C, ChildOf>) attach_child(e, col.data[col.find(e.index)].parent);
  RequiredComponents<C>::add(*this, e);
  run_hooks<C>(&Hooks::on_add, e);
  run_hooks<C>(&Hooks::on_insert, e);
}

template <class... Cs>
bool World::insert(Entity e, Cs&&... components) {
  if (!alive(e)) return false;
  (insert_one(e, std::forward<Cs>(components)), ...);
  return true;
}

template <class T>
bool World::remove(Entity e) {
  Column<T>* col = column<T>();
  if (!col || !alive(e)) return false;
  if (col->find(e.index) == kNoSlot) return false;
  check_not_iterating(col->iterating, type_name<T>());
  run_hooks<T>(&Hooks::on_remove, e);
  std::uint32_t slot = col->find(e.index);  // a hook may have moved things
  if (slot == kNoSlot) return false;
  if constexpr (std::is_same_v<T, ChildOf>) {
    Entity parent = col->data[slot].parent;
    col->erase_slot(slot);
    detach_child(e, parent);
  } else {
    col->erase_slot(slot);
  }
  queue<Removed<T>>().push(Removed<T>{e});
  return true;
}

template <class T>
bool World::set_if_neq(Entity e, T value) {
  Column<T>* col = column<T>();
  if (col && alive(e)) {
    std::uint32_t slot = col->find(e.index);
    if (slot != kNoSlot) {
      if (col->data[slot] == value) return false;
      if constexpr (std::is_same_v<T, ChildOf>) {
        return insert(e, std::move(value));
      } else {
        col->data[slot] = std::move(value);
        col->changed[slot] = change_tick_;
        return true;
      }
    }
  }
  return insert(e, std::move(value));
}

template <class T>
bool World::is_added(Entity e) const {
  Column<T>* col = column<T>();
  if (!col || !alive(e)) return false;
  std::uint32_t slot = col->find(e.index);
  return slot != kNoSlot && col->added[slot] > ctx_->last_run;
}

template <class T>
bool World::is_changed(Entity e) const {
  Column<T>* col = column<T>();
  if (!col || !alive(e)) return false;
  std::uint32_t slot = col->find(e.index);
  return slot != kNoSlot && col->changed[slot] > ctx_->last_run;
}

template <class T>
std::size_t World::count() const {
  Column<T>* col = column<T>();
  return col ? col->size() : 0;
}

template <class... Q, class... F>
Query<std::tuple<Q...>, std::tuple<F...>> World::query(F...) {
  return Query<std::tuple<Q...>, std::tuple<F...>>(
      *this, std::tuple<Column<typename detail::Term<Q>::Component>*...>{column<typename detail::Term<Q>::Component>()...},
      std::tuple<Column<typename detail::Filter<F>::Component>*...>{column<typename detail::Filter<F>::Component>()...},
      [](const World& w) { return w.entities(); }, ctx_->last_run, change_tick_);
}

template <class... Q, class... F>
auto World::single(F... filters) {
  using Item = typename Query<std::tuple<Q...>, std::tuple<F...>>::Item;
  std::optional<Item> found;
  auto q = query<Q...>(filters...);
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (found) return std::optional<Item>();
    found.emplace(*it);
  }
  return found;
}

// ---- resources

template <class R>
void World::insert_resource(R value) {
  std::uint32_t id = dense_id<R, 1>();
  if (id >= resources_.size()) resources_.resize(id + 1);
  ResourceSlot& slot = resources_[id];
  if (slot.value) {
    *static_cast<R*>(slot.value.get()) = std::move(value);
  } else {
    slot.value = std::make_shared<R>(std::move(value));
    slot.added = change_tick_;
  }
  slot.changed = change_tick_;
}

template <class R>
R& World::init_resource() {
  if (!has_resource<R>()) insert_resource(R{});
  return *static_cast<R*>(resources_[dense_id<R, 1>()].value.get());
}

template <class R>
std::optional<R> World::remove_resource() {
  std::uint32_t id = dense_id<R, 1>();
  if (id >= resources_.size() || !resources_[id].value) return std::nullopt;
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
  if (const R* r = get_resource<R>(); r && *r == value) return false;
  insert_resource(std::move(value));
  return true;
}

// ---- messages

template <class M>
MessageQueue<M>& World::queue() {
  std::uint32_t id = dense_id<M, 2>();
  if (id >= messages_.size()) messages_.resize(id + 1);
  MessageSlot& slot = messages_[id];
  if (!slot.queue) {
    slot.queue = std::make_shared<MessageQueue<M>>();
    slot.swap = [](void* q) { static_cast<MessageQueue<M>*>(q)->swap_buffers(); };
  }
  return *static_cast<MessageQueue<M>*>(slot.queue.get());
}

template <class M>
void World::add_message() {
  queue<M>();
}

template <class M>
void World::write(M message) {
  queue<M>().push(std::move(message));
}

template <class M>
MessageRange<M, false> World::read() {
  return MessageRange<M, false>(&queue<M>(), &ctx_->cursors[dense_id<M, 2>()]);
}

template <class M>
MessageRange<M, true> World::read_mut() {
  return MessageRange<M, true>(&queue<M>(), &ctx_->cursors[dense_id<M, 2>()]);
}

template <class T>
MessageRange<Removed<T>, false> World::removed() {
  return read<Removed<T>>();
}

// ---- systems

template <class T>
T& World::local() {
  auto& slot = ctx_->locals[type_key<T>()];
  if (!slot) slot = std::make_shared<T>();
  return *static_cast<T*>(slot.get());
}

inline Commands World::commands() { return Commands(this, &ctx_->commands); }

// ---- observers

template <class T>
void World::on_add(EntityHook hook) {
  std::uint32_t id = dense_id<T, 0>();
  if (id >= hooks_.size()) hooks_.resize(id + 1);
  hooks_[id].on_add.push_back(std::move(hook));
}

template <class T>
void World::on_insert(EntityHook hook) {
  std::uint32_t id = dense_id<T, 0>();
  if (id >= hooks_.size()) hooks_.resize(id + 1);
  hooks_[id].on_insert.push_back(std::move(hook));
}

template <class T>
void World::on_remove(EntityHook hook) {
  std::uint32_t id = dense_id<T, 0>();
  if (id >= hooks_.size()) hooks_.resize(id + 1);
  hooks_[id].on_remove.push_back(std::move(hook));
}

template <class E>
void World::observe(std::function<void(World&, const E&, Entity)> observer) {
  observers_[type_key<E>()].push_back(
      [observer = std::move(observer)](World& w, const void* event, Entity target) {
        observer(w, *static_cast<const E*>(event), target);
      });
}

template <class E>
void World::trigger(const E& event, Entity target) {
  auto it = observers_.find(type_key<E>());
  if (it == observers_.end()) return;
  auto list = it->second;
  for (auto& observer : list) observer(*this, &event, target);
}

// ---- commands

template <class... Cs>
EntityCommands& EntityCommands::insert(Cs&&... components) {
  Entity e = entity_;
  commands_->push([e, ... c = std::forward<Cs>(components)](World& w) mutable {
    if (!w.insert(e, std::move(c)...)) {
      ORV_LOG(warn, "engine::ecs", "engine: could not insert components into {}: the entity does not exist", e);
    }
  });
  return *this;
}

template <class T>
EntityCommands& EntityCommands::remove() {
  Entity e = entity_;
  commands_->push([e](World& w) { w.remove<T>(e); });
  return *this;
}

inline void EntityCommands::despawn() {
  Entity e = entity_;
  commands_->push([e](World& w) {
    if (!w.despawn(e)) ORV_LOG(debug, "engine::ecs", "engine: despawn of {}: the entity does not exist", e);
  });
}

template <class... Cs>
EntityCommands Commands::spawn(Cs&&... components) {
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
  push([ev = std::move(event), target](World& w) { w.trigger(ev, target); });
}

}  // namespace engine
