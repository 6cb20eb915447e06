#pragma once
// The world: entities, their components, resources, messages, change ticks, per-system state and
// observers. Everything runs on the main thread; systems are plain functions of World&.
#include "engine/core/entity.hpp"
#include "engine/core/messages.hpp"
#include "engine/core/storage.hpp"
#include "engine/core/system_state.hpp"
#include "engine/core/type_key.hpp"

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Written for every component of type T taken off an entity, or despawned with it.
// Kept only for types something in the program reads Removed<T> of (World::removed, read): a
// reader that first looks later still sees what a reader would have seen from the start.
template <class T>
struct Removed {
  using Component = T;
  Entity entity;
};

// The parent of an entity. The world keeps the parent's Children in step.
struct ChildOf {
  Entity parent;
  friend bool operator==(const ChildOf&, const ChildOf&) = default;
};

// The children of an entity in the order they were attached. Maintained by the world; never
// insert it yourself.
struct Children {
  std::vector<Entity> entities;
  auto begin() const { return entities.begin(); }
  auto end() const { return entities.end(); }
  std::size_t size() const { return entities.size(); }
  bool empty() const { return entities.empty(); }
  Entity operator[](std::size_t i) const { return entities[i]; }
};

// Components that must come with another (Transform brings GlobalTransform). Specialised next to
// the component that needs it.
template <class T>
struct RequiredComponents {
  using none = void;  // not in specialisations: the world skips types that bring nothing
  static void add(World&, Entity) {}
};

template <class T> struct With {};
template <class T> struct Without {};
template <class T> struct Added {};    // added since the running system last ran
template <class T> struct Changed {};  // added or mutably accessed since the running system last ran
template <class T> struct Maybe {};    // optional term: yields a pointer, null when absent

template <class Terms, class Filters>
class Query;
class Commands;
struct ScheduleLabel;
struct Schedules;

using EntityHook = std::function<void(World&, Entity)>;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- entities
  template <class... Cs>
  Entity spawn(Cs&&... components);
  Entity spawn_empty();
  // Despawns the entity and all its descendants. False when it was not alive.
  bool despawn(Entity e);
  bool alive(Entity e) const;
  // When the entity was spawned, counted up from 1 over the world's life (ids are reused, these
  // never are): of two live entities the one spawned first has the smaller number. 0 when not alive.
  std::uint64_t spawn_order(Entity e) const { return alive(e) ? metas_[e.index].born : 0; }
  std::size_t entity_count() const { return live_count_; }
  // Every live entity, in slot order (for tests and tools; queries are the normal way).
  std::vector<Entity> entities() const;

  // ---- components
  template <class T> const T* get(Entity e) const;
  template <class T> T* get_mut(Entity e);  // marks it changed
  template <class T> bool has(Entity e) const;
  // Adds or replaces components. False when the entity is not alive.
  template <class... Cs> bool insert(Entity e, Cs&&... components);
  template <class T> bool remove(Entity e);
  // Writes (and marks changed) only when the value differs; inserts when absent. True if written.
  template <class T> bool set_if_neq(Entity e, T value);
  template <class T> bool is_added(Entity e) const;
  template <class T> bool is_changed(Entity e) const;
  template <class T> std::size_t count() const;

  // ---- queries: for (auto [e, a, b] : world.query<A, const B>(With<C>{}, Without<D>{}))
  // A mutable term marks every component it hands out as changed; read with const where you only
  // read, and write through get_mut / set_if_neq when writing is rare.
  template <class... Q, class... F>
  Query<std::tuple<Q...>, std::tuple<F...>> query(F... filters);
  // The one match, or nothing when there are none or several.
  template <class... Q, class... F>
  auto single(F... filters);

  // ---- resources
  template <class R> void insert_resource(R value);
  template <class R> R& init_resource();  // default-constructs when absent
  template <class R> std::optional<R> remove_resource();
  template <class R> bool has_resource() const;
  template <class R> const R& resource() const;  // the resource must exist
  template <class R> R& resource_mut();          // marks it changed; the resource must exist
  template <class R> const R* get_resource() const;
  template <class R> R* get_resource_mut();      // marks it changed when present
  template <class R> bool resource_added() const;
  template <class R> bool resource_changed() const;
  template <class R> bool set_resource_if_neq(R value);

  // ---- messages
  template <class M> void add_message();
  template <class M> void write(M message);
  template <class M> MessageRange<M, false> read();
  template <class M> MessageRange<M, true> read_mut();
  template <class T> MessageRange<Removed<T>, false> removed();
  // Swaps every message queue's buffers; the First schedule does this once per frame.
  void update_messages();

  // ---- systems
  Commands commands();
  template <class T> T& local();
  SystemState& current_system() { return *ctx_; }
  Tick change_tick() const { return change_tick_; }
  Tick last_run() const { return ctx_->last_run; }
  // Runs fn as the system whose state is `state`: ticks, context and commands applied after.
  void run_as(SystemState& state, const std::function<void(World&)>& fn);
  bool run_condition_as(SystemState& state, const std::function<bool(World&)>& fn);
  // Runs a function as a system with state of its own kept by the world (tests, tools).
  void run_system(void (*fn)(World&));
  void apply_commands(CommandQueue& queue);
  // Applies commands queued by code running outside any system (tests, start-up code).
  void flush();
  Schedules& schedules() { return *schedules_; }
  // Runs a schedule now. False when no schedule has that label.
  bool run_schedule(const ScheduleLabel& label);

  // ---- observers
  template <class T> void on_add(EntityHook hook);     // component newly added
  template <class T> void on_insert(EntityHook hook);  // added or replaced
  template <class T> void on_remove(EntityHook hook);  // about to be removed (value still readable)
  template <class E> void observe(std::function<void(World&, const E&, Entity)> observer);
  template <class E> void trigger(const E& event, Entity target = Entity::null());

 private:
  friend class Commands;

  struct EntityMeta {
    std::uint32_t generation = 0;
    std::uint32_t components = 0;  // columns holding one of its components: despawn stops at 0
    bool alive = false;
    std::uint64_t born = 0;  // spawn_order
  };
  struct ResourceSlot {
    std::shared_ptr<void> value;
    Tick added = 0;
    Tick changed = 0;
  };
  struct Hooks {
    std::vector<EntityHook> on_add, on_insert, on_remove;
  };

  // The typed members above are thin: they find the type's ids and forward to these, which are
  // compiled once (world.cpp) for every type.
  Column* column_at(std::uint32_t id) const { return id < columns_.size() ? columns_[id].get() : nullptr; }
  // The slot of e's component in column id, or null column / kNoSlot.
  std::pair<Column*, std::uint32_t> find_component(std::uint32_t id, Entity e) const {
    Column* col = column_at(id);
    if (!col || !alive(e)) return {nullptr, kNoSlot};
    return {col, col->find(e.index)};
  }
  // removed_message: gives the message id of Removed<T> (called once, when the column is made).
  Column& column_or_create(std::uint32_t id, const TypeOps& ops, std::uint32_t (*removed_message)(),
                           void (*required)(World&, Entity));
  template <class T> Column& column_of();
  MessageQueue& queue_at(std::uint32_t id, const TypeOps& ops);
  template <class M> MessageQueue& queue();
  // Starts keeping col's Removed<T> (a reader the program's start-up did not announce).
  void keep_removed(Column& col);
  // Works out col's quick_insert and quick_remove (after its hooks change).
  void refresh_quick(Column& col) const;
  template <class T> void insert_one(Entity e, T&& value);
  // insert() of a live entity.
  template <class... Cs> void insert_alive(Entity e, Cs&&... components);
  // Inserts n components into e in order, moving from values[i] into cols[i] (never ChildOf's).
  void insert_bundle(Entity e, Column* const* cols, void* const* values, std::size_t n);
  // Adds or replaces e's component in col, moving from *value.
  void insert_moved(Entity e, Column& col, void* value);
  void insert_child_of(Entity e, ChildOf value);
  bool remove_at(Entity e, std::uint32_t id);
  // Takes e's component off col (e alive); false when it has none.
  bool remove_from(Column& col, Entity e);
  void run_hooks(std::uint32_t id, const std::vector<EntityHook> Hooks::*which, Entity e);
  std::vector<EntityHook>& hooks_of(Column& col, std::vector<EntityHook> Hooks::*which, std::uint8_t bit);
  void check_not_iterating(int iterating, std::string_view type) const {
    if (iterating > 0) structural_change_during_query(type);
  }
  [[noreturn]] void structural_change_during_query(std::string_view type) const;
  void attach_child(Entity child, Entity parent);
  void detach_child(Entity child, Entity parent);
  [[noreturn]] void missing_resource(std::string_view type) const;
  std::shared_ptr<void>& local_at(TypeKey key);

  std::vector<EntityMeta> metas_;
  std::vector<std::uint32_t> free_;
  std::size_t live_count_ = 0;
  std::uint64_t spawned_ = 0;
  std::vector<std::unique_ptr<Column>> columns_;  // by component id, null where none
  std::vector<Column*> column_list_;              // the columns there are, by id
  std::vector<ResourceSlot> resources_;
  std::vector<std::unique_ptr<MessageQueue>> messages_;
  std::vector<Hooks> hooks_;
  std::unordered_map<TypeKey, std::vector<std::function<void(World&, const void*, Entity)>>> observers_;
  Tick change_tick_ = 1;
  SystemState outside_;  // the context of code running outside any system
  SystemState* ctx_ = &outside_;
  std::unordered_map<void (*)(World&), std::unique_ptr<SystemState>> adhoc_systems_;
  std::unique_ptr<Schedules> schedules_;
  std::uint32_t child_of_id_;
  std::uint32_t children_id_;
};

// Fatal error with a message (a violated assumption): logs and aborts.
[[noreturn]] void fatal(std::string_view message);

}  // namespace engine

#include "engine/core/commands.hpp"
#include "engine/core/query.hpp"
#include "engine/core/world_impl.hpp"
