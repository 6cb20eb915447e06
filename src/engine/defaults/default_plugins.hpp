#pragma once
// The engine's standard plugin group, with the settings a program replaces: the log (level, filter,
// extra layers), the primary window and the task pool's thread count. The group grows as the
// engine does (renderer, UI, assets, audio). There is no gamepad plugin.
#include "engine/asset/asset_plugin.hpp"
#include "engine/audio/audio_plugin.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/os/task_pool.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/render/ui/ui_render_plugin.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window.hpp"

#include <vector>

namespace engine {

struct LogPlugin {
  log::Settings settings;
  std::vector<log::Layer> extra_layers;
  void build(App& app);
};

struct TransformPlugin {
  void build(App& app);
};

// The TaskPool resource the systems' parallel loops run on; `threads` as TaskPool's (0: one per
// hardware thread, 1: every loop serial).
struct TaskPoolPlugin {
  std::size_t threads = 0;
  void build(App& app);
};

struct DefaultPlugins {
  LogPlugin log;
  WindowPlugin window;
  AssetPlugin asset;
  RenderPlugin render;  // draws the window, or an image of its size when it is headless
  AudioPlugin audio;
  UiPlugin ui;
  TaskPoolPlugin tasks;
  void build(App& app);
};

}  // namespace engine
