#pragma once
// Structural changes made inside systems are queued here and applied, in order, right after the
// system returns. Spawned entity ids are reserved at once.
#include "engine/core/entity.hpp"
#include "engine/core/system_state.hpp"

#include <utility>

namespace engine {

class World;
class Commands;

class EntityCommands {
 public:
  EntityCommands(Commands* commands, Entity e) : commands_(commands), entity_(e) {}
  Entity id() const { return entity_; }
  template <class... Cs>
  EntityCommands& insert(Cs&&... components);
  template <class T>
  EntityCommands& remove();
  void despawn();

 private:
  Commands* commands_;
  Entity entity_;
};

class Commands {
 public:
  Commands(World* world, CommandQueue* queue) : world_(world), queue_(queue) {}

  template <class... Cs>
  EntityCommands spawn(Cs&&... components);
  EntityCommands entity(Entity e) { return {this, e}; }
  template <class R>
  void insert_resource(R value);
  template <class R>
  void remove_resource();
  template <class E>
  void trigger(E event, Entity target = Entity::null());
  template <class F>
  void push(F&& op) {
    queue_->push(std::forward<F>(op));
  }

 private:
  World* world_;
  CommandQueue* queue_;
};

}  // namespace engine
