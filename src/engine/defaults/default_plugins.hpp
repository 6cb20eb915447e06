#pragma once
// The engine's standard plugin group, with the settings a program replaces: the log (level, filter,
// extra layers) and the primary window. The group grows as the engine does (renderer, UI, assets,
// audio). There is no gamepad plugin.
#include "engine/asset/asset_plugin.hpp"
#include "engine/audio/audio_plugin.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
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

struct DefaultPlugins {
  LogPlugin log;
  WindowPlugin window;
  AssetPlugin asset;
  RenderPlugin render;  // draws the window, or an image of its size when it is headless
  AudioPlugin audio;
  UiPlugin ui;
  void build(App& app);
};

}  // namespace engine
