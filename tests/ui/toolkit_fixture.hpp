/*
 * Runs the interface without a display, so that a test can play the user and then look at the
 * resulting entities. Input helpers only set the cursor or queue messages; frame() lets the
 * systems react to them, and the query helpers then read the world. Pictures come from a loader
 * function held in the InterfaceArt resource, which here makes them up from a size table instead
 * of reading files.
 */
#pragma once
// A headless world with the toolkit's plugin on the in-world screen, a primary window, input
// messages and made-up interface art of known sizes (a plain colour per file).
#include "canvas/canvas.hpp"
#include "engine/core/app.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "screen/screen.hpp"
#include "ui/art.hpp"
#include "ui/components.hpp"
#include "ui/ui_plugin.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit_test {

// Sizes are in canvas units; the pictures made from them have three pixels to a unit.
struct ArtSize {
  std::string_view file;
  std::uint32_t w, h;
};

// The sizes the toolkit relies on; files not listed are missing.
inline constexpr ArtSize kArt[] = {
    {"newui_item_back01.OZT", 190, 64},   {"newui_item_back02-L.OZT", 21, 10}, {"newui_item_back02-R.OZT", 21, 10},
    {"newui_item_back03.OZT", 190, 45},   {"newui_msgbox_back.OZJ", 222, 200}, {"newui_msgbox_top.OZT", 230, 67},
    {"newui_msgbox_middle.OZT", 230, 15}, {"newui_msgbox_bottom.OZT", 230, 50}, {"newui_button_ok.OZT", 54, 90},
    {"newui_button_cancel.OZT", 54, 90},  {"newui_btn_empty_small.OZT", 64, 87}, {"newui_btn_empty.OZT", 108, 87},
    {"newui_btn_empty_big.OZT", 180, 87}, {"newui_scrollbar_up.OZT", 7, 3},     {"newui_scrollbar_m.OZT", 7, 15},
    {"newui_scrollbar_down.OZT", 7, 3},   {"newui_scroll_on.OZT", 15, 30},      {"win_size.OZJ", 9, 18},
    {"newui_DuelWindow.OZT", 148, 138},   {"newui_Figure_ground.OZT", 131, 70},   {"newui_option_top.OZT", 190, 64},
    {"newui_option_back06(L).OZT", 21, 10}, {"newui_option_back06(R).OZT", 21, 10}, {"win_check.OZT", 5, 5},
    {"win_mail.OZT", 13, 19},             {"partCharge1/newui_menu_Bt03.OZJ", 120, 164},
};

// A plain picture of one canvas unit for any file: every picture a window asks for is there.
inline std::optional<orv::ui::ArtPixels> any_art(std::string_view) {
  // Three pixels each way for one unit, the same density as in fake_art.
  engine::ImageData img = engine::make_image(3, 3, engine::ImageFormat::rgba8);
  return orv::ui::ArtPixels{std::move(img), 1, 1};
}

// The name must match an entry exactly, folder and case included. An unlisted name gives nullopt,
// which lets a test see how a window copes with a missing picture.
inline std::optional<orv::ui::ArtPixels> fake_art(std::string_view file) {
  for (const ArtSize& a : kArt) {
    if (a.file != file) continue;
    engine::ImageData img = engine::make_image(a.w * 3, a.h * 3, engine::ImageFormat::rgba8);
    // Four bytes to a pixel; the last is alpha, set to 255 so that the picture is opaque.
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
      img.pixels[i] = 90;
      img.pixels[i + 1] = 80;
      img.pixels[i + 2] = 60;
      img.pixels[i + 3] = 255;
    }
    // Reports the size in units, not pixels: win_check.OZT is 15 by 15 pixels and counts as 5 by
    // 5.
    return orv::ui::ArtPixels{std::move(img), a.w, a.h};
  }
  return std::nullopt;
}

struct Toolkit {
  engine::App app;
  // The primary window; pointer() moves its cursor and every input message names it as its source.
  engine::Entity window;

  explicit Toolkit(bool in_world = true, std::uint32_t width = 640, std::uint32_t height = 480) {
    app.add_plugins(engine::InputPlugin{});
    orv::screen::init_screen_state(app);
    app.add_plugins(orv::ui::UiPlugin{});
    app.world().init_resource<orv::canvas::Typing>();
    // The art and the window are in place before the first update, which go() runs at the end of
    // this constructor.
    app.world().insert_resource(orv::ui::InterfaceArt{{}, &fake_art});
    engine::Window w;
    w.resolution.physical_width = width;
    w.resolution.physical_height = height;
    window = app.world().spawn(std::move(w), engine::PrimaryWindow{});
    // With in_world false no frame has run yet when the constructor returns, and no screen has
    // been requested.
    if (in_world) go(orv::screen::Screen::Playing);
  }

  engine::World& world() { return app.world(); }
  void frame() { app.update(); }
  // The request is only stored in NextState, so a frame is run at once to let the change happen
  // before the caller goes on.
  void go(orv::screen::Screen s) {
    world().resource_mut<engine::NextState<orv::screen::Screen>>().set(s);
    frame();
  }

  // The pointer at a canvas point (the window is 640x480 at scale 1 unless said otherwise).
  void pointer(float x, float y) { world().get_mut<engine::Window>(window)->cursor_position = glm::vec2(x, y); }
  // No frame is run, so a press and a release written in a row arrive together as a quick click.
  // Call pointer() first, as the message carries no position.
  void mouse(engine::ButtonState state) {
    world().write(engine::MouseButtonInput{engine::MouseButton::Left, state, window});
  }
  // Queues one message and runs no frame. The logical key holds no character; type() is the one
  // that fills it in.
  void key(engine::KeyCode code, engine::NamedKey named, std::optional<std::string> text = std::nullopt,
           engine::ButtonState state = engine::ButtonState::Pressed) {
    world().write(engine::KeyboardInput{code, engine::LogicalKey{named, {}}, state, std::move(text), false, window});
  }
  // A key pressed for one frame and let go in the next.
  void tap(engine::KeyCode code) {
    key(code, engine::NamedKey::Character);
    frame();
    key(code, engine::NamedKey::Character, std::nullopt, engine::ButtonState::Released);
    frame();
  }
  // Each char becomes one press with no release, and all of them wait for the next frame. The
  // string is split by bytes, so it suits ASCII; a longer UTF-8 character would be cut into
  // pieces.
  void type(std::string_view chars) {
    for (char c : chars) {
      std::string s(1, c);
      world().write(engine::KeyboardInput{engine::KeyCode::Unidentified, engine::LogicalKey{engine::NamedKey::Character, s},
                                          engine::ButtonState::Pressed, s, false, window});
    }
  }

  // Finds the entities that have every one of the listed components; the query puts the entity
  // first in each row.
  template <class... C>
  std::vector<engine::Entity> with() {
    std::vector<engine::Entity> out;
    for (auto row : world().query<const C...>()) out.push_back(std::get<0>(row));
    return out;
  }
  // Matches the pane name stored in Part. Nodes spawned by a system have to be flushed into the
  // world before they are found here.
  std::vector<engine::Entity> pane_nodes(std::string_view pane) {
    std::vector<engine::Entity> out;
    for (auto [e, part] : world().query<const orv::ui::Part>())
      if (part.pane == pane) out.push_back(e);
    return out;
  }
  std::vector<std::string> pane_texts(std::string_view pane) {
    std::vector<std::string> out;
    for (auto [e, part, text] : world().query<const orv::ui::Part, const engine::Text>())
      if (part.pane == pane) out.push_back(text.text);
    return out;
  }
  // Puts a node into a hover or press state without moving the pointer. The entity must already
  // have an Interaction, since this overwrites one and adds none.
  void set_interaction(engine::Entity e, engine::Interaction i) { *world().get_mut<engine::Interaction>(e) = i; }
};

}  // namespace toolkit_test
