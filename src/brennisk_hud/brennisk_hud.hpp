#pragma once
// What the hero sees of the fortress event on map 34: the status panel ("bk_panel"), the result
// banner with the hero's rank ("bk_result") and the heroes box after it, and the mission notices
// ("bk_notices") while the fortress prepares for battle.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace orv::brennisk {
struct Brennisk;
}

namespace orv::brennisk_hud {

// Marks the result banner's image, moved and faded every frame without a rebuild.
struct Banner {};

// The event clock as the panel shows it: minutes and seconds, and whether it runs.
struct Clock {
  std::int32_t minutes = 0;
  std::int32_t seconds = 0;
  bool runs = false;
};
Clock panel_clock(const brennisk::Brennisk& event, float now);

// The altar icon for an altar byte; none draws nothing.
std::optional<std::string> altar_icon(std::uint8_t altar);

// The banner's x and brightness at f frames (of 1/25 s) after the outcome; none once it is gone.
std::optional<std::pair<float, float>> banner_at(std::int64_t f);

void draw_panel(engine::World& world);
void draw_result(engine::World& world);
void draw_notices(engine::World& world);

struct BrenniskHudPlugin {
  void build(engine::App& app);
};

}  // namespace orv::brennisk_hud
