/*
 * Builds a world with its core resources, then drives it frame by frame. run() finishes the
 * plugins, hands control to the runner and runs Exiting once that returns; the default runner
 * alternates update() and take_exit(). Each update() runs Main, where run_main_stages walks the
 * stage lists held in MainScheduleOrder. Start-up errors gather in errors_, and a single one keeps
 * run() from reaching the first frame.
 */
#include "engine/core/app.hpp"

#include "engine/log/log.hpp"

namespace engine {

void run_main_stages(World& world) {
  MainScheduleOrder& order = world.init_resource<MainScheduleOrder>();
  if (!order.startup_done) {
    // Set before the stages run, so a start-up stage that runs Main again does not repeat
    // start-up.
    order.startup_done = true;
    std::vector<ScheduleLabel> startup = order.startup_labels;
    for (const ScheduleLabel& label : startup) world.run_schedule(label);
  }
  // A copy: a stage may change the lists (they take effect next frame).
  std::vector<ScheduleLabel> labels = world.resource<MainScheduleOrder>().labels;
  for (const ScheduleLabel& label : labels) world.run_schedule(label);
}

void message_update_system(World& world) { world.update_messages(); }

App::App() : world_(std::make_unique<World>()) {
  exit_reader_.name = "app exit reader";
  world_->init_resource<MainScheduleOrder>();
  world_->init_resource<Time>();
  world_->init_resource<RealTime>();
  world_->init_resource<FixedTime>();
  world_->init_resource<FrameCount>();
  world_->add_message<AppExit>();
  add_systems(Main, run_main_stages);
  add_systems(First, {message_update_system, time_system, frame_count_system}).chain();
  add_systems(RunFixedMainLoop, run_fixed_main_loop);
  runner_ = [](App& app) {
    while (true) {
      app.update();
      if (auto code = app.take_exit()) return *code;
    }
  };
}

App::~App() = default;

bool App::begin_plugin(TypeKey key, std::string_view name) {
  if (plugin_keys_.contains(key)) {
    add_error(fmt::format("the plugin {} was added twice", name));
    return false;
  }
  // Recorded before the plugin builds, so a plugin that adds itself again while building is
  // refused.
  plugin_keys_[key] = plugins_.size();
  plugins_.push_back(PluginRecord{std::string(name), {}, {}});
  return true;
}

App& App::add_plugins(void (*plugin)(App&)) {
  if (!begin_plugin(reinterpret_cast<TypeKey>(plugin), system_name(reinterpret_cast<const void*>(plugin)))) return *this;
  plugin(*this);
  return *this;
}

void App::add_error(std::string error) {
  ORV_LOG(error, "engine::app", "engine: {}", error);
  errors_.push_back(std::move(error));
}

bool App::finish() {
  if (!finished_) {
    // Set first, so a finish or cleanup step that calls update() does not start this again.
    finished_ = true;
    // A finish step may add plugins; those are finished too.
    for (std::size_t i = 0; i < plugins_.size(); ++i) {
      if (plugins_[i].finish) plugins_[i].finish(*this);
    }
    for (std::size_t i = 0; i < plugins_.size(); ++i) {
      if (plugins_[i].cleanup) plugins_[i].cleanup(*this);
    }
    // Orders are resolved last, since finish and cleanup steps may still add systems.
    for (std::string& error : world_->schedules().build_all()) add_error(std::move(error));
  }
  return errors_.empty();
}

void App::update() {
  if (!finished_) finish();
  world_->run_schedule(Main);
}

std::optional<int> App::take_exit() {
  std::optional<int> code;
  // Read with the app's own cursor: the frame loop is not a system.
  world_->run_condition_as(exit_reader_, [&](World& w) {
    for (const AppExit& exit : w.read<AppExit>()) {
      // The last non-zero code wins and a zero never replaces it: 0, 3, 0 gives 3.
      if (!code || exit.code != 0) code = exit.code;
    }
    return true;
  });
  return code;
}

int App::run() {
  // Returns before the runner starts, so Exiting does not run either.
  if (!finish()) return 1;
  ORV_LOG(info, "engine::app", "engine: frame loop running ({} plugins)", plugins_.size());
  const int code = runner_(*this);
  run_exiting();
  return code;
}

void App::run_exiting() {
  if (exited_ || !finished_) return;
  exited_ = true;
  world_->run_schedule(Exiting);
}

}  // namespace engine
