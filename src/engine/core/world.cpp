#include "engine/core/world.hpp"

#include "engine/core/schedule.hpp"

#include <cstdlib>
#include <exception>

namespace engine {

void fatal(std::string_view message) {
  ORV_LOG(error, "engine::ecs", "engine: {}", message);
  std::abort();
}

World::World() : schedules_(std::make_unique<Schedules>()) { outside_.name = "outside any system"; }

World::~World() {
  // Schedules (and the states they hold) go first; then every component column.
  schedules_.reset();
  adhoc_systems_.clear();
  for (ColumnSlot& slot : columns_) {
    if (slot.column) slot.destroy(slot.column);
  }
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
  for (std::size_t id = 0; id < columns_.size(); ++id) {
    ColumnSlot slot = columns_[id];  // copy: hooks may grow the list
    if (slot.column && slot.contains(slot.column, e.index)) slot.remove_for_despawn(*this, slot.column, e);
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

void World::attach_child(Entity child, Entity parent) {
  if (parent == child || !alive(parent)) {
    ORV_LOG(warn, "engine::ecs", "engine: {} cannot be the parent of {}", parent, child);
    return;
  }
  Column<Children>& col = column_or_create<Children>();
  std::uint32_t slot = col.find(parent.index);
  if (slot != kNoSlot) {
    col.data[slot].entities.push_back(child);
    col.changed[slot] = change_tick_;
    return;
  }
  check_not_iterating(col.iterating, type_name<Children>());
  col.push(parent, Children{{child}}, change_tick_);
  run_hooks<Children>(&Hooks::on_add, parent);
  run_hooks<Children>(&Hooks::on_insert, parent);
}

void World::detach_child(Entity child, Entity parent) {
  Column<Children>* col = column<Children>();
  if (!col || !alive(parent)) return;
  std::uint32_t slot = col->find(parent.index);
  if (slot == kNoSlot) return;
  std::erase(col->data[slot].entities, child);
  col->changed[slot] = change_tick_;
  if (col->data[slot].entities.empty()) remove<Children>(parent);
}

void World::missing_resource(std::string_view type) const {
  fatal(fmt::format("the resource {} does not exist (asked for by {})", type, ctx_->name));
}

void World::update_messages() {
  for (MessageSlot& slot : messages_) {
    if (slot.queue) slot.swap(slot.queue.get());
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
