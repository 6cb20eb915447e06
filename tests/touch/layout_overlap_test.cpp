// The round touch buttons and the phone keys share the screen's edges: at the window sizes a phone
// and the tests use, with the bottom bar at rest (standing or slid away), no shown button or key may
// lie over another one (a finger would press the wrong one). While the bar slides (0.2 s) the Esc key
// fades as the Ping and Names buttons pass under it.
#include "phone_app/phone_app.hpp"
#include "touch/touch_plugin.hpp"
#include "touch_core/buttons.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

namespace touch = orv::touch;
namespace ui = orv::ui;
namespace phone_app = orv::phone_app;

struct Screen {
  const char* name;
  std::uint32_t width, height;
  bool upright;
  float bar_slide;
  // The window's scale: the upright layout draws the interface at the top view's factor (0.5625,
  // or 0.75 on a tablet), so a 360 px wide phone lays its buttons out in a 640x360 top view.
  float scale = 1.0f;
  bool upright_wide = false;
};

ui::PlacementEnv phone_env(const Screen& s) {
  ui::PlacementEnv env;
  env.touch_active = true;
  env.in_world = true;
  env.upright_on = s.upright;
  env.upright_wide = s.upright_wide;
  env.bar_slide = s.bar_slide;
  env.pad_layout = ui::PadLayout::Phone;
  env.phone_env = env.phone_env_at_start = true;
  return env;
}

bool circles_meet(const touch::ButtonSpot& a, const touch::ButtonSpot& b) {
  return glm::distance(a.centre, b.centre) < a.radius + b.radius;
}

bool circle_meets_rect(const touch::ButtonSpot& c, const orv::chat::CoveredRect& r) {
  const glm::vec2 nearest{std::clamp(c.centre.x, r.x0, r.x1), std::clamp(c.centre.y, r.y0, r.y1)};
  return glm::distance(nearest, c.centre) < c.radius;
}

bool rects_meet(const orv::chat::CoveredRect& a, const orv::chat::CoveredRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::string label(const touch::ButtonSpot& s) {
  static constexpr const char* kNames[] = {"Attack", "Skill", "Slot", "Target", "Pick", "Ping", "Names", "Potion"};
  return std::string(kNames[static_cast<int>(s.button.kind)]) + std::to_string(s.button.index);
}

TEST(TouchLayout, NoButtonOrPhoneKeyLiesOverAnother) {
  static constexpr std::array<Screen, 7> kScreens{{{"640x480 bar shown", 640, 480, false, 0.0f},
                                                    {"640x480 bar away", 640, 480, false, 1.0f},
                                                    {"800x400 bar shown", 800, 400, false, 0.0f},
                                                    {"800x400 bar away", 800, 400, false, 1.0f},
                                                    {"360x640 upright", 360, 640, true, 1.0f, 0.5625f},
                                                    {"1080x2400 at 3 upright", 1080, 2400, true, 1.0f, 3.0f * 0.5625f},
                                                    {"768x1024 upright tablet", 768, 1024, true, 1.0f, 0.75f, true}}};
  static constexpr std::array<const char*, 3> kKeys{"Esc", "Chat", "More"};
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    const ui::WindowMetrics m{screen.width, screen.height, screen.scale, std::nullopt};
    const ui::PlacementEnv env = phone_env(screen);
    const touch::ButtonSpots spots = touch::button_spots(orv::touch_play::button_frame(m, env));
    const phone_app::KeyGates gates{true, false, screen.upright};
    const auto keys = phone_app::phone_key_spots(m, env, {}, gates);

    for (std::size_t i = 0; i < spots.size(); ++i) {
      if (spots[i].hidden) continue;
      for (std::size_t j = i + 1; j < spots.size(); ++j)
        if (!spots[j].hidden) EXPECT_FALSE(circles_meet(spots[i], spots[j])) << label(spots[i]) << " and " << label(spots[j]);
      for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k].shown)
          EXPECT_FALSE(circle_meets_rect(spots[i], keys[k].rect)) << label(spots[i]) << " under the " << kKeys[k] << " key";
    }
    for (std::size_t k = 0; k < keys.size(); ++k)
      for (std::size_t l = k + 1; l < keys.size(); ++l)
        if (keys[k].shown && keys[l].shown) EXPECT_FALSE(rects_meet(keys[k].rect, keys[l].rect)) << kKeys[k] << " and " << kKeys[l];
  }
}

// The Esc key makes room for the Ping and Names buttons while the bar stands on a low screen, and
// fades back in as the bar slides away; on a tall screen it always stands.
TEST(TouchLayout, EscKeyFollowsTheBarOnLowScreens) {
  struct Case {
    std::uint32_t width, height;
    float slide;
    bool shown;
    float opacity;
  };
  for (const Case& c : {Case{800, 400, 0.0f, false, 0.0f}, Case{800, 400, 0.1f, false, 0.028f},
                        Case{800, 400, 0.5f, true, 0.5f}, Case{800, 400, 1.0f, true, 1.0f},
                        Case{640, 480, 0.0f, true, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " slide " << c.slide);
    const ui::WindowMetrics m{c.width, c.height, 1.0f, std::nullopt};
    const auto keys = phone_app::phone_key_spots(m, phone_env({"", c.width, c.height, false, c.slide}), {}, {true, false, false});
    EXPECT_EQ(keys[0].shown, c.shown);
    EXPECT_NEAR(keys[0].opacity, c.opacity, 1e-3f);
    EXPECT_TRUE(keys[1].shown && keys[2].shown);
  }
  // Windows that take Escape hide it, and the upright sheet hides all three.
  const ui::WindowMetrics m{800, 400, 1.0f, std::nullopt};
  const ui::PlacementEnv env = phone_env({"", 800, 400, false, 1.0f});
  EXPECT_FALSE(phone_app::phone_key_spots(m, env, {}, {true, true, false})[0].shown);
  for (const auto& key : phone_app::phone_key_spots(m, env, {}, {true, false, true})) EXPECT_FALSE(key.shown);
}

}  // namespace
