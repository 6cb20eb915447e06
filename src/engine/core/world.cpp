#include "engine/core/world.hpp"

#include "engine/core/schedule.hpp"

#include <cstdlib>
#include <exception>

namespace engine {

void fatal(std::string_view message) {
  ORV_LOG(error, "engine::ecs", "engine: {}", message);
  std::abort();
}

namespace detail {
void log_insert_into_missing(Entity e) {
  ORV_LOG(warn, "engine::ecs", "engine: could not insert components into {}: the entity does not exist", e);
}
}  // namespace detail

World::World() : schedules_(std::make_unique<Schedules>()) { outside_.name = "outside any system"; }

World::~World() {
  // Schedules (and the states they hold) go first; then every component column.
  schedules_.reset();
  adhoc_systems_.clear();
  columns_.clear();
}

Entity World::spawn_empty() {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(metas_.size());
    metas_.push_back({});
  }
  metas_[index].alive = true;
  ++live_count_;
  return {index, metas_[index].generation};
}

bool World::alive(Entity e) const {
  return e.index < metas_.size() && metas_[e.index].alive && metas_[e.index].generation == e.generation;
}

std::vector<Entity> World::entities() const {
  std::vector<Entity> out;
  out.reserve(live_count_);
  for (std::uint32_t i = 0; i < metas_.size(); ++i) {
    if (metas_[i].alive) out.push_back({i, metas_[i].generation});
  }
  return out;
}

bool World::despawn(Entity e) {
  if (!alive(e)) return false;
  if (const Children* children = get<Children>(e)) {
    std::vector<Entity> kids = children->entities;
    for (Entity kid : kids) despawn(kid);
  }
  // Detach from the parent first so its Children never lists a dead entity.
  if (has<ChildOf>(e)) remove<ChildOf>(e);
  for (std::uint32_t id = 0; id < columns_.size(); ++id) {  // by index: hooks may add columns
    if (columns_[id] && columns_[id]->contains(e.index)) remove_at(e, id);
  }
  EntityMeta& meta = metas_[e.index];
  meta.alive = false;
  ++meta.generation;
  free_.push_back(e.index);
  --live_count_;
  return true;
}

void World::structural_change_during_query(std::string_view type) const {
  fatal(fmt::format("structural change to {} while a query walks it; use Commands inside query loops", type));
}

Column& World::column_or_create(std::uint32_t id, const TypeOps& ops, std::uint32_t removed_message) {
  if (id >= columns_.size()) columns_.resize(id + 1);
  if (!columns_[id]) columns_[id] = std::make_unique<Column>(ops, removed_message);
  return *columns_[id];
}

MessageQueue& World::queue_at(std::uint32_t id, const TypeOps& ops) {
  if (id >= messages_.size()) messages_.resize(id + 1);
  if (!messages_[id]) messages_[id] = std::make_unique<MessageQueue>(ops);
  return *messages_[id];
}

std::vector<EntityHook>& World::hooks_of(std::uint32_t id, std::vector<EntityHook> Hooks::*which) {
  if (id >= hooks_.size()) hooks_.resize(id + 1);
  return hooks_[id].*which;
}

void World::run_hooks(std::uint32_t id, const std::vector<EntityHook> Hooks::*which, Entity e) {
  if (id >= hooks_.size() || (hooks_[id].*which).empty()) return;
  // Copy: a hook may add hooks.
  std::vector<EntityHook> list = hooks_[id].*which;
  for (auto& hook : list) hook(*this, e);
}

void World::insert_moved(Entity e, Column& col, std::uint32_t id, void* value, void (*required)(World&, Entity)) {
  std::uint32_t slot = col.find(e.index);
  if (slot != kNoSlot) {
    col.data.assign_moved(slot, value);
    col.changed[slot] = change_tick_;
    run_hooks(id, &Hooks::on_insert, e);
    return;
  }
  check_not_iterating(col.iterating, col.ops().name);
  col.push_moved(e, value, change_tick_);
  required(*this, e);
  run_hooks(id, &Hooks::on_add, e);
  run_hooks(id, &Hooks::on_insert, e);
}

void World::insert_child_of(Entity e, ChildOf value) {
  std::uint32_t id = dense_id<ChildOf, 0>();
  Column& col = column_of<ChildOf>();
  std::uint32_t slot = col.find(e.index);
  if (slot != kNoSlot) {
    ChildOf& current = *static_cast<ChildOf*>(col.at(slot));
    Entity old_parent = current.parent;
    current = value;
    col.changed[slot] = change_tick_;
    if (old_parent != value.parent) {
      detach_child(e, old_parent);
      attach_child(e, value.parent);
    }
    run_hooks(id, &Hooks::on_insert, e);
    return;
  }
  check_not_iterating(col.iterating, type_name<ChildOf>());
  col.push_moved(e, &value, change_tick_);
  attach_child(e, value.parent);
  RequiredComponents<ChildOf>::add(*this, e);
  run_hooks(id, &Hooks::on_add, e);
  run_hooks(id, &Hooks::on_insert, e);
}

bool World::remove_at(Entity e, std::uint32_t id) {
  Column* col = column_at(id);
  if (!col || !alive(e)) return false;
  if (col->find(e.index) == kNoSlot) return false;
  check_not_iterating(col->iterating, col->ops().name);
  run_hooks(id, &Hooks::on_remove, e);
  std::uint32_t slot = col->find(e.index);  // a hook may have moved things
  if (slot == kNoSlot) return false;
  if (id == dense_id<ChildOf, 0>()) {
    Entity parent = static_cast<const ChildOf*>(col->at(slot))->parent;
    col->erase_slot(slot);
    detach_child(e, parent);
  } else {
    col->erase_slot(slot);
  }
  // Every Removed<T> has the layout of Removed<ChildOf>: one Entity.
  Removed<ChildOf> removed{e};
  queue_at(col->removed_message, type_ops_v<Removed<ChildOf>>).push_moved(&removed);
  return true;
}

std::shared_ptr<void>& World::local_at(TypeKey key) { return ctx_->locals[key]; }

void World::attach_child(Entity child, Entity parent) {
  if (parent == child || !alive(parent)) {
    ORV_LOG(warn, "engine::ecs", "engine: {} cannot be the parent of {}", parent, child);
    return;
  }
  std::uint32_t id = dense_id<Children, 0>();
  Column& col = column_of<Children>();
  std::uint32_t slot = col.find(parent.index);
  if (slot != kNoSlot) {
    static_cast<Children*>(col.at(slot))->entities.push_back(child);
    col.changed[slot] = change_tick_;
    return;
  }
  check_not_iterating(col.iterating, type_name<Children>());
  Children children{{child}};
  col.push_moved(parent, &children, change_tick_);
  run_hooks(id, &Hooks::on_add, parent);
  run_hooks(id, &Hooks::on_insert, parent);
}

void World::detach_child(Entity child, Entity parent) {
  auto [col, slot] = find_component(dense_id<Children, 0>(), parent);
  if (slot == kNoSlot) return;
  Children& children = *static_cast<Children*>(col->at(slot));
  std::erase(children.entities, child);
  col->changed[slot] = change_tick_;
  if (children.entities.empty()) remove<Children>(parent);
}

void World::missing_resource(std::string_view type) const {
  fatal(fmt::format("the resource {} does not exist (asked for by {})", type, ctx_->name));
}

void World::update_messages() {
  for (auto& queue : messages_) {
    if (queue) queue->swap_buffers();
  }
}

void World::apply_commands(CommandQueue& queue) {
  while (!queue.ops.empty()) {
    ++change_tick_;
    std::vector<CommandOp> ops = std::move(queue.ops);
    queue.ops.clear();
    for (CommandOp& op : ops) {
      try {
        op(*this);
      } catch (const std::exception& ex) {
        ORV_LOG(warn, "engine::ecs", "engine: a command of {} failed: {}", ctx_->name, ex.what());
      }
    }
  }
}

void World::run_as(SystemState& state, const std::function<void(World&)>& fn) {
  SystemState* previous = ctx_;
  ctx_ = &state;
  state.this_run = ++change_tick_;
  try {
    fn(*this);
  } catch (const std::exception& ex) {
    ORV_LOG(warn, "engine::ecs", "engine: system {} failed: {}", state.name, ex.what());
  }
  state.last_run = state.this_run;
  apply_commands(state.commands);
  ctx_ = previous;
  ++change_tick_;  // later writes (outside systems too) are newer than this run
}

bool World::run_condition_as(SystemState& state, const std::function<bool(World&)>& fn) {
  SystemState* previous = ctx_;
  ctx_ = &state;
  state.this_run = ++change_tick_;
  bool result = false;
  try {
    result = fn(*this);
  } catch (const std::exception& ex) {
    ORV_LOG(warn, "engine::ecs", "engine: run condition {} failed: {}", state.name, ex.what());
  }
  state.last_run = state.this_run;
  apply_commands(state.commands);
  ctx_ = previous;
  ++change_tick_;
  return result;
}

void World::run_system(void (*fn)(World&)) {
  auto& state = adhoc_systems_[fn];
  if (!state) {
    state = std::make_unique<SystemState>();
    state->name = system_name(reinterpret_cast<const void*>(fn));
  }
  run_as(*state, fn);
}

void World::flush() { apply_commands(outside_.commands); }

}  // namespace engine
