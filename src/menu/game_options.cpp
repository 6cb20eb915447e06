/*
 * Turns the start-up switches into the first GameOptions and MenuOptions. Reading the environment
 * is kept apart from choosing the values, so options_from_switches depends on its argument alone.
 */
#include "menu/game_options.hpp"

#include "shell/switches.hpp"
#include "shell/text.hpp"

#include <algorithm>

namespace orv::menu {

OptionSwitches read_option_switches() {
  OptionSwitches s;
  s.fps_cap = shell::env_text("ORV_FPS_CAP");
  s.scale = shell::env_text("ORV_SCALE");
  s.pad_layout = shell::env_text("ORV_PAD_LAYOUT");
  s.phone = shell::switch_present("ORV_PHONE");
  s.test_run = shell::switch_present("ORV_USER") || shell::switch_present("ORV_OFFSCREEN");
  s.vanilla = shell::switch_present("ORV_VANILLA");
  return s;
}

GameOptions options_from_switches(const OptionSwitches& s) {
  GameOptions o;
  // A cap that does not parse as an 8-bit number leaves the default standing; 0 is accepted.
  o.fps_cap = s.phone ? 30 : 60;
  if (s.fps_cap)
    if (auto cap = shell::parse_unsigned<std::uint8_t>(*s.fps_cap)) o.fps_cap = *cap;
  int scale = s.phone ? 75 : 100;
  if (s.scale)
    if (auto v = shell::parse_unsigned<std::uint8_t>(*s.scale)) scale = *v;
  // A parsed 10 becomes 25 and 200 becomes 100, while 300 does not fit the type and leaves the
  // default.
  o.scale_3d = static_cast<std::uint8_t>(std::clamp(scale, 25, 100));
  if (s.pad_layout) {
    if (*s.pad_layout == "phone") o.pad_layout = 1;
    else if (*s.pad_layout == "desktop") o.pad_layout = 2;
  }
  o.keep_awake = !s.test_run;
  return o;
}

void init_game_options(engine::App& app) {
  const OptionSwitches switches = read_option_switches();
  // Resources already in the world win over the switches.
  if (!app.world().has_resource<GameOptions>()) app.insert_resource(options_from_switches(switches));
  if (!app.world().has_resource<MenuOptions>()) app.insert_resource(MenuOptions{.enhanced_looks = !switches.vanilla});
}

}  // namespace orv::menu
