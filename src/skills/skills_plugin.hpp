#pragma once
// The skills module's plugin: the state, the skill table, and the systems that keep the learned
// skills in step with the server.
#include "engine/core/app.hpp"

namespace orv::skills {

struct SkillsPlugin {
  void build(::engine::App& app);
};

}  // namespace orv::skills
