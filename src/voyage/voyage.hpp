#pragma once
// The voyage banner: the ship between Quellmira (map 0) and Seravond (map 83) is a plain map switch
// on the server's side; the client covers the screen for two seconds with a picture of the voyage
// and a line, then fades it out. Nothing is sent.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"

#include <cstdint>

namespace orv::voyage {

// The map seen at the last look.
struct Was {
  bool known = false;
  std::uint16_t map = 0;
};

// The banner's root node: its age in seconds.
struct Voyage {
  float age = 0.0f;
};

// The banner's alpha at an age: full for 2 s, then linear to 0 over 0.6 s.
float banner_alpha(float age);

void start_voyage(engine::World& world);
void fade_voyage(engine::World& world);

struct VoyagePlugin {
  void build(engine::App& app);
};

}  // namespace orv::voyage
