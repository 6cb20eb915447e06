// The volume bars: a press on a track drags the volume with the pointer; the wheel over a bar's
// row steps it.
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/events.hpp"
#include "engine/window/window.hpp"
#include "menu_ui/phone_options.hpp"
#include "menu_ui/volume_sliders.hpp"
#include "menu_world.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

namespace orv::menu_ui {
namespace {

// Stands in for the running game: the options data, mouse and key state, wheel messages and a 640
// x 480 primary window, which is enough to run volume_sliders without a real window. The
// audio::Volumes that volumes() reads is not inserted by name here, so insert_options has to
// supply it.
struct SliderWorld {
  engine::World world;
  engine::Entity window;
  SliderWorld() {
    menu_ui_test::insert_options(world);
    world.insert_resource(engine::ButtonInput<engine::MouseButton>{});
    world.insert_resource(engine::ButtonInput<engine::KeyCode>{});
    world.add_message<engine::MouseWheel>();
    engine::Window w;
    w.resolution.physical_width = 640;
    w.resolution.physical_height = 480;
    window = world.spawn(std::move(w), engine::PrimaryWindow{});
  }
  void pointer(float x, float y) { world.get_mut<engine::Window>(window)->cursor_position = glm::vec2(x, y); }
  // Runs just the one system. Nothing here sets Interaction from the pointer or ages the messages,
  // so a test does both by hand where it needs them.
  void frame() { world.run_system(volume_sliders); }
  const audio::Volumes& volumes() { return world.resource<audio::Volumes>(); }
};

TEST(VolumeSliders, APressOnATrackDragsTheVolumeUntilLetGo) {
  SliderWorld s;
  const engine::Entity master = s.world.spawn(MenuClick{click::kMasterSlider, 0, 0}, engine::Interaction::Pressed);
  s.world.resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Left);
  // 31 / 124 = 0.25, so the volume becomes 25.
  s.pointer(258 + 31, 120);  // a quarter of the 124-unit track
  s.frame();
  EXPECT_EQ(s.volumes().master, 25);
  *s.world.get_mut<engine::Interaction>(master) = engine::Interaction::None;  // the pointer left the bar
  // x 600 lies beyond the track's right end at 258 + 124 = 382, so the value stops at 100. The bar
  // is no longer Pressed and the pointer is far off its row, so only the held drag can move the
  // volume.
  s.pointer(600, 300);
  s.frame();
  EXPECT_EQ(s.volumes().master, 100) << "past the right end, still dragging";
  s.pointer(10, 300);
  s.frame();
  EXPECT_EQ(s.volumes().master, 0) << "past the left end";
  s.world.resource_mut<engine::ButtonInput<engine::MouseButton>>().release(engine::MouseButton::Left);
  // This frame lets the system see the button up. Without it the release and the next press would
  // both fall between two runs and could pass for one long hold.
  s.frame();
  s.pointer(600, 300);
  s.world.resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Left);
  s.frame();
  EXPECT_EQ(s.volumes().master, 0) << "a new press elsewhere does not drag the bar";
}

TEST(VolumeSliders, TheWheelOverARowSteps) {
  SliderWorld s;
  s.world.spawn(MenuClick{click::kMusicSlider, 0, 0}, engine::Interaction::None);
  s.world.spawn(MenuClick{click::kSoundSlider, 0, 0}, engine::Interaction::None);
  // Music starts at 98, less than one step of 5 from the top: the first notch would reach 103 and
  // has to stop at 100.
  s.world.resource_mut<audio::Volumes>() = {100, 0, 98, 0};
  const auto wheel = [&](float y) {
    s.world.write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, y, s.window});
    s.frame();
    // Ages the messages once the frame has read them, so that notches do not pile up from one call
    // to the next.
    s.world.update_messages();
  };
  s.pointer(300, 150);  // the music row, 147..163
  wheel(1);
  EXPECT_EQ(s.volumes().music, 100) << "5 a step, never past 100";
  // Shift is not released again, so the later notch is sent with it held too: 100 - 1 = 99.
  s.world.resource_mut<engine::ButtonInput<engine::KeyCode>>().press(engine::KeyCode::ShiftLeft);
  wheel(-1);
  EXPECT_EQ(s.volumes().music, 99) << "1 a step with Shift";
  s.pointer(300, 170);
  wheel(-1);
  EXPECT_EQ(s.volumes().music, 99) << "off the row";
  EXPECT_EQ(s.volumes().effects, 0);
}

TEST(VolumeSliders, TheSoundSliderWritesEffectsAndArea) {
  SliderWorld s;
  s.world.spawn(MenuClick{click::kSoundSlider, 0, 0}, engine::Interaction::Pressed);
  s.world.resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Left);
  // 62 / 124 = 0.5, so one drag writes 50 to both effects and area.
  s.pointer(258 + 62, 120);
  s.frame();
  EXPECT_EQ(s.volumes().effects, 50);
  EXPECT_EQ(s.volumes().area, 50);
  // The same half of the track in tens: 0.5 x 10 is 5 steps of 10, or 50. In the next call 3 / 124
  // is about 0.02, less than half a step, which gives 0.
  EXPECT_EQ(slider_drag_value(258 + 62, 258, 124, 10, 10), 50) << "the phone's tens";
  EXPECT_EQ(slider_drag_value(258 + 3, 258, 124, 10, 10), 0);
}

TEST(VolumeSliders, ThePhoneFormsSliderMovesInTensAlongItsOwnTrack) {
  SliderWorld s;
  PhoneScreen screen;
  screen.width = 640;
  screen.height = 480;
  screen.usable_height = 480;
  const PhoneMenuLayout layout = phone_options_layout(screen);
  s.world.insert_resource(PhoneOptionsPanel{layout, {}});
  // The track comes from the same layout the panel resource holds, so the pointer positions below
  // follow the layout instead of fixed pixels.
  const PhoneTrack track = phone_slider_track(layout);
  s.world.spawn(MenuClick{click::kMusicSlider, 0, 0}, engine::Interaction::Pressed);
  s.world.resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Left);
  ::setenv("ORV_PHONE", "1", 1);
  // 0.44 of the track falls between two tens and has to land on 40. The results are kept in locals
  // and checked after ORV_PHONE is unset, since the variable belongs to the whole process and
  // would reach later tests.
  s.pointer(track.x + track.width * 0.44f, 150);
  s.frame();
  const std::uint8_t at_44 = s.volumes().music;
  s.pointer(track.x - 50, 150);
  s.frame();
  const std::uint8_t left = s.volumes().music;
  ::unsetenv("ORV_PHONE");
  EXPECT_EQ(at_44, 40);
  EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace orv::menu_ui
