#pragma once
// Reading models by their path in the game data, each file at most once per run.
#include "orv/models/bmd_model.hpp"

#include <string>
#include <string_view>
#include <unordered_map>

namespace orv::bmd {

// Full path of a model file -> the model, or null for a file that was missing or refused. Only
// grows during a run. Held by the asset caches and used by one system at a time.
struct BmdCache {
  std::unordered_map<std::string, SharedBmd> models;
};

// The model at a path relative to the game-data folder ("Player/player.bmd"), read through the
// overlay and the case-insensitive lookup. Every outcome is remembered: asking again never touches
// the disk. A missing file is not logged (callers decide what it means); a refused one is, once.
SharedBmd read_bmd(BmdCache& cache, std::string_view relative_path);

}  // namespace orv::bmd
