#pragma once
// The application: a world, its schedules and the plugins that fill them. Plugins are plain structs
// with `void build(App&)` and, optionally, `void finish(App&)` (called once every plugin is built)
// and `void cleanup(App&)`. A plugin type is added once; a second addition is a start-up error.
#include "engine/core/schedule.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Written to end the frame loop; the process exits with `code`.
struct AppExit {
  int code = 0;
};

// The stages the Main schedule runs: the start-up stages once, then the frame stages every frame.
// Either list may be taken out and put back (the boot screen holds start-up back this way).
struct MainScheduleOrder {
  std::vector<ScheduleLabel> startup_labels{PreStartup, Startup, PostStartup};
  std::vector<ScheduleLabel> labels{First, PreUpdate, StateTransition, RunFixedMainLoop, Update, PostUpdate, Last};
  bool startup_done = false;
};

// The Main schedule's stage runner; exclusive systems that must run before the stages of a frame
// are ordered .before(run_main_stages).
void run_main_stages(World& world);
// First: swaps message buffers.
void message_update_system(World& world);

class App {
 public:
  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  World& world() { return *world_; }

  template <class P>
  App& add_plugins(P plugin);
  // A plain function used as a plugin.
  App& add_plugins(void (*plugin)(App&));
  template <class P>
  bool is_plugin_added() const {
    return plugin_keys_.contains(type_key<P>());
  }

  SystemConfig add_systems(const ScheduleLabel& label, std::initializer_list<SystemFn> systems) {
    return engine::add_systems(*world_, label, systems);
  }
  SystemConfig add_systems(const ScheduleLabel& label, SystemFn system) {
    return engine::add_systems(*world_, label, {std::move(system)});
  }
  SetConfig configure_sets(const ScheduleLabel& label, std::initializer_list<SystemSet> sets) {
    return engine::configure_sets(*world_, label, sets);
  }
  template <class M>
  App& add_message() {
    world_->add_message<M>();
    return *this;
  }
  template <class R>
  App& init_resource() {
    world_->init_resource<R>();
    return *this;
  }
  template <class R>
  App& insert_resource(R value) {
    world_->insert_resource(std::move(value));
    return *this;
  }
  template <class S>
  App& init_state(S initial = S{}) {
    engine::init_state(*world_, initial);
    return *this;
  }

  // The loop that drives update(); the window plugin installs one that pumps window events.
  void set_runner(std::function<int(App&)> runner) { runner_ = std::move(runner); }
  // Calls every plugin's finish and cleanup steps and resolves every schedule's order. False (with
  // the errors logged and kept in errors()) when start-up cannot go on.
  bool finish();
  // One frame: runs the Main schedule.
  void update();
  // The exit asked for by an AppExit message since the last call, if any.
  std::optional<int> take_exit();
  // Finishes and runs the frame loop until an AppExit, then the Exiting schedule; returns the exit
  // code (1 on start-up errors).
  int run();
  // Runs the Exiting schedule, once (later calls do nothing); run() calls it when the loop ends.
  void run_exiting();
  const std::vector<std::string>& errors() const { return errors_; }
  void add_error(std::string error);

 private:
  struct PluginRecord {
    std::string name;
    std::function<void(App&)> finish;
    std::function<void(App&)> cleanup;
  };
  bool begin_plugin(TypeKey key, std::string_view name);

  std::unique_ptr<World> world_;
  std::unordered_map<TypeKey, std::size_t> plugin_keys_;
  std::vector<PluginRecord> plugins_;
  std::vector<std::string> errors_;
  std::function<int(App&)> runner_;
  SystemState exit_reader_;
  bool finished_ = false;
  bool exited_ = false;
};

template <class P>
App& App::add_plugins(P plugin) {
  if (!begin_plugin(type_key<P>(), type_name<P>())) return *this;
  std::size_t index = plugins_.size() - 1;
  auto shared = std::make_shared<P>(std::move(plugin));
  shared->build(*this);
  if constexpr (requires(P& p, App& a) { p.finish(a); }) {
    plugins_[index].finish = [shared](App& a) { shared->finish(a); };
  }
  if constexpr (requires(P& p, App& a) { p.cleanup(a); }) {
    plugins_[index].cleanup = [shared](App& a) { shared->cleanup(a); };
  }
  return *this;
}

}  // namespace engine
