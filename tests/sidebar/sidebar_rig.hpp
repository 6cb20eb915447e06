/*
 * Runs the sidebar plugin in a small app so that tests can press keys, pass time and look at the
 * state, the panes and the layout file. Environment, file, resources and window are set up before
 * the plugin is added; entering the world then takes one frame. Time moves only with frame(),
 * which key(), mouse() and the screen changes call themselves. Environment variables belong to the
 * whole process, so a newer Rig redirects XDG_DATA_HOME for whatever reads it afterwards.
 */
#pragma once
// An app with the sidebar's plugin in the world screen, its per-user folder in a fresh temporary
// folder (optionally holding a layout file), a 640x480 window, and the resources the sidebar reads.
#include "canvas/canvas.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "menu/menu_options.hpp"
#include "party_core/party.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "sidebar/sidebar_plugin.hpp"
#include "sidebar/sidebar_state.hpp"
#include "ui/asks.hpp"
#include "ui/components.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace sidebar_rig {

namespace fs = std::filesystem;

inline fs::path fresh_dir() {
  // The counter separates rigs within one process; remove_all clears what an earlier process with
  // the same id may have left.
  static int n = 0;
  fs::path d = fs::temp_directory_path() / ("orv-sidebar-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

struct Rig {
  engine::App app;
  fs::path data;  // XDG_DATA_HOME

  explicit Rig(std::optional<std::string> layout_file = std::nullopt, bool enter = true) : data(fresh_dir()) {
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::unsetenv("ORV_USER");
    ::unsetenv("ORV_OFFSCREEN");
    ::unsetenv("ORV_SIDEBAR");
    ::unsetenv("ORV_PHONE");
    // Without a text not even the per-user folder is made; an empty string would make an empty
    // file.
    if (layout_file) {
      fs::create_directories(user());
      // The unnamed stream closes at the end of this statement, so the text is in the file before
      // the plugin is added.
      std::ofstream(user() / "sidebar.txt", std::ios::binary) << *layout_file;
    }
    engine::World& w = app.world();
    // A fixed step makes waiting exact, whatever the machine's speed: ten seconds are 100 frames.
    w.insert_resource(engine::TimeUpdateStrategy{0.1});
    orv::screen::init_screen_state(app);
    w.init_resource<orv::ui::Panes>();
    w.init_resource<orv::canvas::Stats>();
    w.init_resource<orv::canvas::BoldFont>();
    w.init_resource<orv::canvas::Typing>();
    w.init_resource<orv::player::HeroControl>();
    w.init_resource<orv::menu::MenuOptions>();
    w.init_resource<orv::ui::Asks>();
    w.init_resource<orv::windows::Open>();
    w.init_resource<orv::party::Party>();
    w.init_resource<engine::ButtonInput<engine::KeyCode>>();
    w.init_resource<engine::ButtonInput<engine::MouseButton>>();
    engine::Window window;
    window.resolution.physical_width = 640;
    window.resolution.physical_height = 480;
    w.spawn(std::move(window), engine::PrimaryWindow{});
    app.add_plugins(orv::sidebar::SidebarPlugin{});
    if (enter) enter_world();
  }
  ~Rig() {
    // The error_code form keeps a failed clean-up from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(data, ec);
  }

  engine::World& w() { return app.world(); }
  fs::path user() const { return data / "orv-client"; }
  fs::path file() const { return user() / "sidebar.txt"; }
  std::optional<std::string> file_text() const {
    std::ifstream in(file(), std::ios::binary);
    // A file that can't be opened gives nullopt, which tests can tell from an empty one.
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  void frame() { app.update(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void go(orv::screen::Screen s) {
    // This only asks for the change; the frame after it carries it out.
    w().resource_mut<engine::NextState<orv::screen::Screen>>().set(s);
    frame();
  }
  void enter_world() { go(orv::screen::Screen::World); }
  void leave_world() { go(orv::screen::Screen::Front); }

  // Write access goes through resource_mut, while open() reads through resource, so that merely
  // asking does not touch the state.
  orv::sidebar::Sidebar& layout() { return w().resource_mut<orv::sidebar::Sidebar>(); }
  std::optional<orv::sidebar::PanelKind> open() { return w().resource<orv::sidebar::Sidebar>().open; }
  bool pane_open(orv::sidebar::PanelKind k) { return w().resource<orv::ui::Panes>().is_open(orv::sidebar::pane_name(k)); }

  void key(engine::KeyCode k) {
    w().resource_mut<engine::ButtonInput<engine::KeyCode>>().press(k);
    frame();
    // The key is down for one update. Release and clear leave nothing over, so the next key() with
    // the same key is a new press.
    auto& keys = w().resource_mut<engine::ButtonInput<engine::KeyCode>>();
    keys.release(k);
    keys.clear();
  }

  // The pointer at canvas point (x, y) (the window is the canvas at scale 1).
  void pointer(float x, float y) {
    for (auto [e, win] : w().query<engine::Window>()) win.cursor_position = glm::vec2{x, y};
  }
  void mouse(bool down) {
    // Unlike in key(), the button stays down after mouse(true) until mouse(false), so the frames
    // between can form a drag.
    auto& m = w().resource_mut<engine::ButtonInput<engine::MouseButton>>();
    if (down) m.press(engine::MouseButton::Left);
    else m.release(engine::MouseButton::Left);
    frame();
    w().resource_mut<engine::ButtonInput<engine::MouseButton>>().clear();
  }

  // The texts of a pane's nodes.
  std::vector<std::string> texts(std::string_view pane) {
    std::vector<std::string> out;
    for (auto [e, part, text] : w().query<const orv::ui::Part, const engine::Text>())
      if (part.pane == pane) out.push_back(text.text);
    return out;
  }
  bool shows(std::string_view pane, std::string_view text) {
    // The whole text has to match, so a lone dash is not found inside a longer text.
    for (const std::string& t : texts(pane))
      if (t == text) return true;
    return false;
  }
};

}  // namespace sidebar_rig
