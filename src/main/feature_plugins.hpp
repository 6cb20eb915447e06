#pragma once
#include "engine/core/app.hpp"

#include <span>
#include <string_view>

namespace orv::startup {

// One addition of the start-up order: the plugin's name (its type's, or the function's) and what
// adds it.
struct FeaturePlugin {
  std::string_view name;
  void (*add)(engine::App& app);
};

// Every feature plugin of the client in its fixed order.
std::span<const FeaturePlugin> feature_plugins();

// Adds the plugins of feature_plugins() one after the other; each build runs as it is added.
void add_feature_plugins(engine::App& app);

}  // namespace orv::startup
