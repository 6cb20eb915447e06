/*
 * Sets up the log, transform propagation and the task pool, and adds them to the app with the
 * other standard plugins.
 */
#include "engine/defaults/default_plugins.hpp"

namespace engine {

void LogPlugin::build(App&) {
  log::init(settings);
  for (log::Layer& layer : extra_layers) log::add_layer(std::move(layer));
  extra_layers.clear();
}

void TransformPlugin::build(App& app) {
  app.add_systems(PostUpdate, propagate_transforms).in_set(TransformSystems::Propagate);
}

void TaskPoolPlugin::build(App& app) {
  TaskPool pool(threads);
  // Read the count before the move below; it comes from the pool because the setting may be 0.
  ORV_LOG(info, "engine::os", "tasks: {} threads for parallel loops", pool.threads());
  app.insert_resource(std::move(pool));
}

void DefaultPlugins::build(App& app) {
  // Moving gives the log and window settings away, so they are not to be read afterwards.
  app.add_plugins(std::move(log));
  app.add_plugins(TransformPlugin{});
  app.add_plugins(tasks);
  app.add_plugins(InputPlugin{});
  app.add_plugins(std::move(window));
  app.add_plugins(asset);
  app.add_plugins(render);
  app.add_plugins(ui);
  app.add_plugins(UiRenderPlugin{});
  app.add_plugins(audio);
}

}  // namespace engine
