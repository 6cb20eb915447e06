/*
 * Keeps entities, component columns and parent/child links in step, and runs systems with their
 * deferred commands. A column finds an entity's value through a paged sparse table, and metas_
 * counts the components each entity holds so that despawn can stop early. Simple values take a
 * fast path straight into the column; the rest goes through insert_moved or remove_from, which
 * also run hooks. insert_child_of and remove_from mirror ChildOf into the parent's Children.
 * run_as makes a system's state current in ctx_, moves change_tick_ on and applies the system's
 * commands once it has returned.
 */
#include "engine/core/world.hpp"

#include "engine/core/schedule.hpp"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <mutex>

namespace engine {

void fatal(std::string_view message) {
  ORV_LOG(error, "engine::ecs", "engine: {}", message);
  std::abort();
}

namespace detail {
void log_insert_into_missing(Entity e) {
  ORV_LOG(warn, "engine::ecs", "engine: could not insert components into {}: the entity does not exist", e);
}

namespace {
// One set for the whole process, indexed by component id and shared by all worlds, hence the
// mutex.
struct RemovedReaders {
  std::mutex mutex;
  std::vector<bool> read;
};
RemovedReaders& removed_readers() {
  static RemovedReaders readers;
  return readers;
}
}  // namespace

// The mark is never taken back. A column created later, in whichever world, finds it in
// column_or_create and records removals from the start.
void note_removed_reader(std::uint32_t component) {
  RemovedReaders& r = removed_readers();
  std::lock_guard lock(r.mutex);
  if (component >= r.read.size()) r.read.resize(component + 1);
  r.read[component] = true;
}

bool removed_has_reader(std::uint32_t component) {
  RemovedReaders& r = removed_readers();
  std::lock_guard lock(r.mutex);
  return component < r.read.size() && r.read[component];
}
}  // namespace detail

World::World()
    : schedules_(std::make_unique<Schedules>()),
      child_of_id_(dense_id<ChildOf, 0>()),
      children_id_(dense_id<Children, 0>()) {
  outside_.name = "outside any system";
}

World::~World() {
  // Schedules (and the states they hold) go first; then every component column.
  schedules_.reset();
  adhoc_systems_.clear();
  column_list_.clear();
  columns_.clear();
}

// Reuses the index freed last. Despawning raised its generation, so after {7, 2} is despawned the
// index comes back as {7, 3} and old handles fail alive().
Entity World::spawn_empty() {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(metas_.size());
    metas_.push_back({});
  }
  EntityMeta& meta = metas_[index];
  meta.alive = true;
  meta.born = ++spawned_;
  ++live_count_;
  return {index, meta.generation};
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

// Children go first, then the link to the parent, then the remaining components. Returns false for
// an entity that is already dead, so a second call does no harm.
bool World::despawn(Entity e) {
  if (!alive(e)) return false;
  if (Column* col = column_at(children_id_)) {
    if (std::uint32_t slot = col->find(e.index); slot != kNoSlot) {
      // A copy, because each kid's despawn detaches it from this very list and the last one
      // removes the Children component.
      std::vector<Entity> kids = static_cast<const Children*>(col->at(slot))->entities;
      for (Entity kid : kids) despawn(kid);
    }
  }
  // Detach from the parent first so its Children never lists a dead entity.
  if (Column* col = column_at(child_of_id_)) remove_from(*col, e);
  // By index: hooks may add columns (a column added before the one at i makes the walk look at
  // one column twice, which finds nothing). Stops once nothing of e is left.
  const std::uint32_t page = e.index >> Column::kPageBits;
  const std::uint32_t offset = e.index & (Column::kPageSize - 1);
  // A remove hook may give e a component again (of a column already walked): walk once more, and
  // after a few rounds take what is left without hooks, so nothing outlives e on its index.
  std::uint32_t left = metas_[e.index].components;
  // Rounds 0 to 3 run remove hooks; from round 4 on blocked columns are erased directly, so hooks
  // that keep adding components cannot keep the loop going.
  for (int round = 0; left > 0; ++round) {
    const bool hooks = round < 4;
    for (std::size_t i = 0; i < column_list_.size() && left > 0; ++i) {
      Column& col = *column_list_[i];
      if (page >= col.page_count || !col.pages[page]) continue;
      // A cell holds slot + 1, and 0 means the entity has no such component.
      std::uint32_t* sparse = col.pages[page] + offset;
      if (*sparse == 0) continue;
      if (col.remove_blocked == 0) [[likely]] {
        col.erase_plain(sparse);
        --left;
        if (col.removed) col.removed->newer.push_plain(Removed<ChildOf>{e});
      } else if (!hooks) {
        check_not_iterating(col.iterating, col.ops().name);
        const std::uint32_t slot = *sparse - 1;
        // Read before the erase, which gives up the slot the parent is stored in.
        const Entity parent = col.id == child_of_id_ ? static_cast<const ChildOf*>(col.at(slot))->parent : Entity::null();
        col.erase_slot(slot);
        --left;
        if (!parent.is_null()) detach_child(e, parent);
        if (col.removed) col.removed->newer.push_plain(Removed<ChildOf>{e});
      } else {
        // remove_from lowers the stored count and its hooks may change it too, so the local count
        // is written out first and read back afterwards.
        metas_[e.index].components = left;
        remove_from(col, e);
        left = metas_[e.index].components;
      }
    }
  }
  metas_[e.index].components = left;
  // Looked up only now, since a hook may have spawned entities and made metas_ reallocate.
  EntityMeta& meta = metas_[e.index];
  meta.alive = false;
  // Turns all remaining handles to this entity stale before the index can be handed out again.
  ++meta.generation;
  free_.push_back(e.index);
  --live_count_;
  return true;
}

void World::structural_change_during_query(std::string_view type) const {
  fatal(fmt::format("structural change to {} while a query walks it; use Commands inside query loops", type));
}

// Columns live behind unique_ptr, so references to them and the pointers in column_list_ survive
// when columns_ grows. column_list_ stays sorted by id.
Column& World::column_or_create(std::uint32_t id, const TypeOps& ops, std::uint32_t (*removed_message)(),
                                void (*required)(World&, Entity)) {
  if (id >= columns_.size()) columns_.resize(id + 1);
  if (!columns_[id]) {
    columns_[id] = std::make_unique<Column>(id, ops, removed_message(), required);
    refresh_quick(*columns_[id]);
    auto at = std::lower_bound(column_list_.begin(), column_list_.end(), id,
                               [](const Column* c, std::uint32_t id) { return c->id < id; });
    column_list_.insert(at, columns_[id].get());
    // A reader may have been noted before this world had the column.
    if (detail::removed_has_reader(id)) keep_removed(*columns_[id]);
    if (id < hooks_.size()) {
      const Hooks& h = hooks_[id];
      columns_[id]->hooks = std::uint8_t((h.on_add.empty() ? 0 : Column::kOnAdd) |
                                         (h.on_insert.empty() ? 0 : Column::kOnInsert) |
                                         (h.on_remove.empty() ? 0 : Column::kOnRemove));
      refresh_quick(*columns_[id]);
    }
  }
  return *columns_[id];
}

// Each counter is the number of running iterations, plus 1 if the column needs the slow path; 0
// lets callers write directly. With 2 iterations and only an on_add hook on a plain column,
// insert_blocked is 3 and remove_blocked 2. Call it again whenever the hooks change.
void World::refresh_quick(Column& col) const {
  bool storage_only = col.plain && col.id != child_of_id_ && col.id != children_id_;
  bool quick_insert = storage_only && !col.required && col.hooks == 0;
  bool quick_remove = storage_only && !(col.hooks & Column::kOnRemove);
  col.insert_blocked = std::uint32_t(col.iterating) + (quick_insert ? 0 : 1);
  col.remove_blocked = std::uint32_t(col.iterating) + (quick_remove ? 0 : 1);
}

void World::keep_removed(Column& col) {
  detail::note_removed_reader(col.id);
  // Every Removed<T> has the layout of Removed<ChildOf>: one Entity.
  col.removed = &queue_at(col.removed_message, type_ops_v<Removed<ChildOf>>);
}

// Queues are made on first use. Growing messages_ moves only the unique_ptrs, so the pointer a
// column keeps in `removed` stays valid.
MessageQueue& World::queue_at(std::uint32_t id, const TypeOps& ops) {
  if (id >= messages_.size()) messages_.resize(id + 1);
  if (!messages_[id]) messages_[id] = std::make_unique<MessageQueue>(ops);
  return *messages_[id];
}

// Sets the bit at once, which takes the column off the matching fast path. The returned reference
// lasts only until hooks_ grows, so add the hook straight away.
std::vector<EntityHook>& World::hooks_of(Column& col, std::vector<EntityHook> Hooks::*which, std::uint8_t bit) {
  if (col.id >= hooks_.size()) hooks_.resize(col.id + 1);
  col.hooks |= bit;
  refresh_quick(col);
  return hooks_[col.id].*which;
}

void World::run_hooks(std::uint32_t id, const std::vector<EntityHook> Hooks::*which, Entity e) {
  if (id >= hooks_.size() || (hooks_[id].*which).empty()) return;
  // Copy: a hook may add hooks.
  std::vector<EntityHook> list = hooks_[id].*which;
  for (auto& hook : list) hook(*this, e);
}

// Replacing a value runs only on_insert and is allowed while a query walks the column, as nothing
// moves. A new value raises the count first, then adds the required components, then runs on_add
// and on_insert, so hooks find the required components in place.
void World::insert_moved(Entity e, Column& col, void* value) {
  std::uint32_t slot = col.find(e.index);
  if (slot != kNoSlot) {
    col.assign_moved(slot, value);
    col.changed[slot] = change_tick_;
    if (col.hooks & Column::kOnInsert) run_hooks(col.id, &Hooks::on_insert, e);
    return;
  }
  check_not_iterating(col.iterating, col.ops().name);
  col.push_moved(e, value, change_tick_);
  ++metas_[e.index].components;
  if (col.required) col.required(*this, e);
  if (col.hooks & Column::kOnAdd) run_hooks(col.id, &Hooks::on_add, e);
  if (col.hooks & Column::kOnInsert) run_hooks(col.id, &Hooks::on_insert, e);
}

// The count is kept in `held` and synced around the slow path. An entity with 2 components gets a
// plain one (3), then one whose hook inserts another (5 after the call), then a plain one (6).
// Without the syncing the hook's insert would go uncounted.
void World::insert_bundle(Entity e, Column* const* cols, void* const* values, std::size_t n) {
  const std::uint32_t page = e.index >> Column::kPageBits;
  const std::uint32_t offset = e.index & (Column::kPageSize - 1);
  const std::uint64_t bits = e.bits();
  Tick tick = change_tick_;
  std::uint32_t held = metas_[e.index].components;
  for (std::size_t i = 0; i < n; ++i) {
    Column& col = *cols[i];
    std::uint32_t* sparse = page < col.page_count ? col.pages[page] : nullptr;
    // The common case in one go: a plain new value with no hooks and nothing required.
    if (sparse && sparse[offset] == 0 && col.insert_blocked == 0 && col.count < col.capacity) [[likely]] {
      col.push_plain(sparse + offset, bits, values[i], tick);
      ++held;
    } else {
      metas_[e.index].components = held;
      insert_moved(e, col, values[i]);
      tick = change_tick_;  // hooks may run systems
      held = metas_[e.index].components;
    }
  }
  metas_[e.index].components = held;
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
    // Setting the same parent again leaves the child's place among its siblings alone and does not
    // list it twice.
    if (old_parent != value.parent) {
      detach_child(e, old_parent);
      attach_child(e, value.parent);
    }
    run_hooks(id, &Hooks::on_insert, e);
    return;
  }
  check_not_iterating(col.iterating, type_name<ChildOf>());
  col.push_moved(e, &value, change_tick_);
  ++metas_[e.index].components;
  // Before the hooks, so that they already see the child in its parent's list.
  attach_child(e, value.parent);
  RequiredComponents<ChildOf>::add(*this, e);
  run_hooks(id, &Hooks::on_add, e);
  run_hooks(id, &Hooks::on_insert, e);
}

bool World::remove_at(Entity e, std::uint32_t id) {
  Column* col = column_at(id);
  if (!col || !alive(e)) return false;
  return remove_from(*col, e);
}

// Expects a live entity. on_remove runs while the component is still stored, so the hook can read
// it; the removal is recorded only after the value is gone.
bool World::remove_from(Column& col, Entity e) {
  std::uint32_t slot = col.find(e.index);
  if (slot == kNoSlot) return false;
  check_not_iterating(col.iterating, col.ops().name);
  if (col.hooks & Column::kOnRemove) {
    run_hooks(col.id, &Hooks::on_remove, e);
    slot = col.find(e.index);  // a hook may have moved things
    if (slot == kNoSlot) return false;
  }
  if (col.id == child_of_id_) {
    Entity parent = static_cast<const ChildOf*>(col.at(slot))->parent;
    // ChildOf is erased before the parent's list is touched, as detach_child may remove Children
    // and set off further hooks.
    col.erase_slot(slot);
    --metas_[e.index].components;
    detach_child(e, parent);
  } else {
    col.erase_slot(slot);
    --metas_[e.index].components;
  }
  if (col.removed) col.removed->newer.push_plain(Removed<ChildOf>{e});
  return true;
}

// A key's first use creates an empty pointer in the current system's locals, which the caller has
// to fill.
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
  // Only a parent's first child adds a component; appending to an existing list is fine during a
  // query over Children.
  check_not_iterating(col.iterating, type_name<Children>());
  Children children{{child}};
  col.push_moved(parent, &children, change_tick_);
  ++metas_[parent.index].components;
  run_hooks(id, &Hooks::on_add, parent);
  run_hooks(id, &Hooks::on_insert, parent);
}

void World::detach_child(Entity child, Entity parent) {
  auto [col, slot] = find_component(dense_id<Children, 0>(), parent);
  if (slot == kNoSlot) return;
  Children& children = *static_cast<Children*>(col->at(slot));
  // A child is listed once; the front is where a parent's despawn takes them from.
  if (auto it = std::find(children.entities.begin(), children.entities.end(), child); it != children.entities.end()) {
    children.entities.erase(it);
  }
  col->changed[slot] = change_tick_;
  // The component goes with the last child instead of staying behind as an empty list.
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

// Ops are destroyed before blocks are let go, because their data lies in those blocks. After a
// frame that filled 10 blocks, 8 of them (128 KiB) stay for reuse.
void CommandQueue::clear() {
  for (Op& op : ops_) {
    if (op.destroy) op.destroy(op.data);
  }
  ops_.clear();
  if (ops_.capacity() > 4096) std::vector<Op>().swap(ops_);  // a burst does not keep its room
  if (blocks_.size() > kKeptBlocks) blocks_.resize(kKeptBlocks);
  block_ = 0;
  used_ = 0;
}

// Room grows 64, 128, 256 and so on. Only the records move; the ops they point to stay where they
// are.
void CommandQueue::reserve_op() {
  if (ops_.size() == ops_.capacity()) ops_.reserve(ops_.empty() ? 64 : ops_.size() * 2);
}

void* CommandQueue::place(std::size_t size) {
  reserve_op();
  // Rounds up to the alignment: with kAlign 16, 40 becomes 55 & ~15 = 48.
  used_ = (used_ + kAlign - 1) & ~(kAlign - 1);
  if (block_ >= blocks_.size() || used_ + size > kBlockSize) next_block();
  void* at = blocks_[block_].get() + used_;
  used_ += size;
  return at;
}

// With no blocks yet, block_ stays 0 and the first is allocated. Otherwise it steps on, to a kept
// block if there is one. kLargest is an eighth of a block, so an op always fits in a fresh one.
void CommandQueue::next_block() {
  if (block_ < blocks_.size()) ++block_;
  if (block_ >= blocks_.size()) blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlockSize));
  used_ = 0;
}

void World::apply_commands(CommandQueue& queue) {
  while (!queue.empty()) {
    ++change_tick_;
    // Commands pushed while these run go to `queue` and are applied in the next round.
    CommandQueue batch;
    // Running from a separate batch keeps a command's own pushes from reallocating the records
    // being walked.
    batch.swap(queue);
    for (std::size_t i = 0; i < batch.size(); ++i) {
      // Caught per command, so one failure does not stop those after it.
      try {
        batch.run(i, *this);
      } catch (const std::exception& ex) {
        ORV_LOG(warn, "engine::ecs", "engine: a command of {} failed: {}", ctx_->name, ex.what());
      }
    }
    batch.clear();
    // Only when nothing is pending, or the swap would move new commands into the batch about to be
    // destroyed.
    if (queue.empty()) queue.swap(batch);  // keeps the blocks for the next frame
  }
}

// Starting at tick 10, the system runs as 11, a single round of commands writes at 12, and the
// tick ends at 13. Those command writes are thus newer than last_run. After a caught exception,
// last_run still advances and the commands pushed so far are still applied.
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
  // ctx_ still points at this system here, so a failing command is logged under its name.
  apply_commands(state.commands);
  ctx_ = previous;
  ++change_tick_;  // later writes (outside systems too) are newer than this run
}

// Works like run_as. A condition that throws counts as false, and commands it pushed are applied
// either way.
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

// The state is keyed by the function pointer, so repeated calls of the same function share locals,
// message cursors and last_run.
void World::run_system(void (*fn)(World&)) {
  auto& state = adhoc_systems_[fn];
  if (!state) {
    state = std::make_unique<SystemState>();
    state->name = system_name(reinterpret_cast<const void*>(fn));
  }
  run_as(*state, fn);
}

// Applies what was queued in outside_, which has no system run to do it.
void World::flush() { apply_commands(outside_.commands); }

}  // namespace engine
