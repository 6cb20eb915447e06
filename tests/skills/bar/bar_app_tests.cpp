// The bar's systems in a headless in-world app: a digit key picks its slot's skill, a mouse drag
// on the bar moves a slot and the key configuration goes out, and a change made while not logged
// in goes out after the server's copy arrives at the next login. With the whole skills plugin, the
// selected skills' icons are cached and the current-skill box draws from the cache.
#include "assets/cache.hpp"
#include "assets/shading/material_extensions.hpp"
#include "engine/asset/assets.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/visibility.hpp"
#include "engine/input/events.hpp"
#include "menu/game_options.hpp"
#include "menu/menu_plugin.hpp"
#include "net/server.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/ui/image_node.hpp"
#include "player/skill_icon_caches.hpp"
#include "skills/bar/bar_layout.hpp"
#include "skills/bar/bar_nodes.hpp"
#include "skills/bar/hot_keys.hpp"
#include "skills/plugin_parts.hpp"
#include "skills_core/icon_cells.hpp"
#include "skills/list/skill_list.hpp"
#include "skills/skills_plugin.hpp"
#include "skills/icons/slot_icons.hpp"
#include "ui/art.hpp"
#include "skills/icons/icon_sheets.hpp"
#include "ui/toolkit_fixture.hpp"
#include "support/recording_session.hpp"

#include <gtest/gtest.h>

namespace {

namespace sk = orv::skills;
namespace net = orv::net;
using orv::screen::Screen;


net::Packet key_packet(sk::HotSlots slots, std::optional<std::uint16_t> main) {
  sk::Skills s;
  s.hot_slots = slots;
  s.main_skill = main;
  s.server_key_body = std::array<std::uint8_t, 30>{};
  (*s.server_key_body)[20] = 0x01;
  return sk::key_config_packet(s, 1);
}

// The world entry, the learned skills and the server's key configuration, as a login brings them.
void log_in(toolkit_test::Toolkit& t, sk::HotSlots slots, std::optional<std::uint16_t> main) {
  t.world().write(net::NetEvent{net::EnteredWorld{"Aldric"}});
  t.world().write(net::NetEvent{net::SkillList{{{0, 16}, {1, 12}, {2, 7}}}});
  t.world().write(net::NetEvent{net::Raw{key_packet(slots, main)}});
  t.frame();
}

struct BarApp : toolkit_test::Toolkit {
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;

  BarApp() : toolkit_test::Toolkit(false) {
    app.world().init_resource<sk::Skills>();
    app.world().init_resource<orv::menu::GameOptions>();
    app.world().init_resource<orv::menu::MenuState>();
    app.add_message<net::NetEvent>();
    // The menu takes the key configuration's option byte in.
    app.add_systems(engine::Update, {orv::menu::read_server_key_config, sk::skill_list_sync}).chain();
    sk::add_bar_input(app);
    sk::add_hot_key_store(app);
    world().insert_resource(test_support::recording_server(out, shared));
    go(Screen::World);
  }
  ~BarApp() { shared->left = true; }

  sk::Skills& skills() { return world().resource_mut<sk::Skills>(); }
  std::vector<net::Packet> sent() { return test_support::drain(out); }
  void login(sk::HotSlots slots, std::optional<std::uint16_t> main) { log_in(*this, slots, main); }
  void drag_slot(int from, int to) {
    pointer(238.0f + 32.0f * static_cast<float>(from), 450.0f);
    mouse(engine::ButtonState::Pressed);
    frame();
    pointer(238.0f + 32.0f * static_cast<float>(to), 452.0f);
    frame();
    mouse(engine::ButtonState::Released);
    frame();
  }
};

TEST(SkillBarApp, ADigitKeyPicksItsSlotsSkill) {
  BarApp t;
  t.login({16, 12}, 16);
  ASSERT_EQ(t.skills().current_skill, 16);
  t.key(engine::KeyCode::Digit2, engine::NamedKey::Character, "2");
  t.frame();
  EXPECT_EQ(t.skills().current_skill, 12);

  t.world().resource_mut<orv::canvas::Typing>().chat_typing = true;
  t.key(engine::KeyCode::Digit1, engine::NamedKey::Character, "1", engine::ButtonState::Released);
  t.key(engine::KeyCode::Digit1, engine::NamedKey::Character, "1");
  t.frame();
  EXPECT_EQ(t.skills().current_skill, 12);  // the chat line holds the keyboard
}

TEST(SkillBarApp, DraggingASlotSendsTheKeyConfiguration) {
  BarApp t;
  const engine::Entity ghost = t.world().spawn(sk::Ghost{}, engine::Node{}, orv::canvas::Virt{0, 0, 20, 28});
  t.login({16, 12, 7}, 16);
  EXPECT_TRUE(t.sent().empty());  // the server's own copy is not echoed
  // Its option byte turned the auto-attack option on, and the sent copy keeps it on.
  EXPECT_EQ(t.world().resource<orv::menu::GameOptions>().auto_attack_option, 1);

  t.pointer(238.0f, 450.0f);
  t.mouse(engine::ButtonState::Pressed);
  t.frame();
  t.pointer(302.0f, 452.0f);
  t.frame();
  const auto* shown = t.world().get<engine::Visibility>(ghost);
  ASSERT_TRUE(shown);
  EXPECT_EQ(*shown, engine::Visibility::Visible);
  EXPECT_FLOAT_EQ(t.world().get<orv::canvas::Virt>(ghost)->x0, 278.0f);
  t.mouse(engine::ButtonState::Released);
  t.frame();
  EXPECT_EQ(*t.world().get<engine::Visibility>(ghost), engine::Visibility::Hidden);

  EXPECT_EQ(t.skills().hot_slots, (sk::HotSlots{12, 7, 16}));
  const auto sent = t.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], key_packet({12, 7, 16}, 16));
}

TEST(SkillBarApp, KeysChangedWhileNotLoggedInGoOutAtTheNextLogin) {
  BarApp t;
  t.login({16, 12}, 16);
  t.shared->online = false;
  t.drag_slot(0, 1);
  EXPECT_EQ(t.skills().hot_slots, (sk::HotSlots{12, 16}));
  EXPECT_TRUE(t.sent().empty());

  t.go(Screen::Select);
  EXPECT_EQ(t.skills().hot_slots, sk::HotSlots{});
  t.shared->online = true;
  t.go(Screen::World);
  EXPECT_TRUE(t.sent().empty());
  t.login({16, 12}, 16);
  const auto sent = t.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], key_packet({12, 16}, 16));
  EXPECT_EQ(t.skills().hot_slots, (sk::HotSlots{12, 16}));
}

// The plugin as the client builds it, with icon sheets in the data folder: the learned skills and
// the key configuration come from the server, a digit key changes the current skill.
TEST(SkillsPluginApp, TheSelectedSkillsIconsAreCachedAndTheBoxDrawsFromTheCache) {
  orv::skills::test::IconSheets sheets("orv_skills_plugin_icons", true);
  toolkit_test::Toolkit t(false);
  t.world().insert_resource(orv::ui::InterfaceArt{});  // the pictures of the data folder
  t.world().init_resource<orv::menu::GameOptions>();
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;
  t.world().insert_resource(test_support::recording_server(out, shared));
  t.app.add_plugins(sk::SkillsPlugin{});
  ASSERT_TRUE(t.world().get_resource<sk::SlotIcons>());
  ASSERT_TRUE(t.world().get_resource<orv::player::SkillIconCache>());
  orv::canvas::set_in_world(true);
  t.go(Screen::World);
  log_in(t, {16, 12, 7, std::nullopt, std::nullopt, 12}, 16);  // key 6 (touch quick slot 0) holds 12
  t.frame();
  const auto skills = [&]() -> sk::Skills& { return t.world().resource_mut<sk::Skills>(); };

  const auto sheet = orv::ui::interface_art(t.world(), "newui_skill.OZJ");
  ASSERT_TRUE(sheet);
  const auto cell = [](std::uint16_t skill) {
    const sk::TexelRect r = sk::cell_texels(sk::skill_icon_cell(skill, false));
    return engine::ImageRect{{r.x0, r.y0}, {r.x1, r.y1}};
  };
  const auto box = [&] {
    for (auto [e, icon, image] : t.world().query<const sk::SkillIcon, const engine::ImageNode>()) return image;
    ADD_FAILURE() << "no current-skill box";
    return engine::ImageNode{};
  };
  const auto& icons = t.world().resource<sk::SlotIcons>().entries;
  ASSERT_TRUE(icons[0]);
  EXPECT_EQ(icons[0]->image, sheet->image);
  EXPECT_EQ(icons[0]->rect, cell(12));
  EXPECT_FALSE(icons[1]) << "key 7 is empty";
  ASSERT_TRUE(icons[sk::kCurrentSkillEntry]);
  EXPECT_EQ(icons[sk::kCurrentSkillEntry]->rect, cell(16));
  EXPECT_EQ(box().image, sheet->image);
  EXPECT_EQ(box().rect, cell(16));

  t.key(engine::KeyCode::Digit2, engine::NamedKey::Character, "2");
  t.frame();
  ASSERT_EQ(skills().current_skill, 12);
  ASSERT_TRUE(icons[sk::kCurrentSkillEntry]);
  EXPECT_EQ(icons[sk::kCurrentSkillEntry]->rect, cell(12));
  EXPECT_EQ(box().rect, cell(12));
  orv::canvas::set_in_world(false);
  shared->left = true;
}

// The ghost takes the dragged skill's own cell when a drag begins on a slot, and a drag of the
// current-skill box leaves its picture as it was.
TEST(SkillsPluginApp, TheDragGhostShowsTheDraggedSlotsIconAndNotTheBoxs) {
  orv::skills::test::IconSheets sheets("orv_skills_ghost_icons", true);
  toolkit_test::Toolkit t(false);
  t.world().insert_resource(orv::ui::InterfaceArt{});
  t.world().init_resource<orv::menu::GameOptions>();
  // The client's stores, which the ghost's picture is loaded into.
  t.world().init_resource<engine::Assets<engine::Mesh>>();
  t.world().init_resource<engine::Assets<engine::StandardMaterial>>();
  t.world().init_resource<engine::Assets<engine::Image>>();
  t.world().init_resource<engine::Assets<orv::assets::AlphaTestMaterial>>();
  t.world().init_resource<orv::assets::Cache>();
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;
  t.world().insert_resource(test_support::recording_server(out, shared));
  t.app.add_plugins(sk::SkillsPlugin{});
  orv::canvas::set_in_world(true);
  t.go(Screen::World);
  log_in(t, {16, 12, 7}, 16);
  t.frame();
  const auto ghost_rect = [&]() -> std::optional<engine::ImageRect> {
    for (auto [e, g, image] : t.world().query<const sk::Ghost, const engine::ImageNode>()) return image.rect;
    return std::nullopt;
  };
  const auto cell = [](std::uint16_t skill) {
    const sk::TexelRect r = sk::cell_texels(sk::skill_icon_cell(skill, false));
    return engine::ImageRect{{r.x0, r.y0}, {r.x1, r.y1}};
  };

  t.pointer(270.0f, 450.0f);  // key 2: skill 12
  t.mouse(engine::ButtonState::Pressed);
  t.frame();
  t.pointer(282.0f, 452.0f);
  t.frame();
  ASSERT_EQ(ghost_rect(), std::optional(cell(12)));
  t.mouse(engine::ButtonState::Released);
  t.frame();
  ASSERT_EQ(t.world().resource<sk::Skills>().current_skill, 16);

  const auto touch = [&](engine::TouchPhase phase, glm::vec2 at) {
    t.world().write(engine::TouchInput{phase, at, 9, t.window});
    t.frame();
  };
  touch(engine::TouchPhase::Started, {402.0f, 450.0f});
  touch(engine::TouchPhase::Moved, {402.0f, 436.0f});
  EXPECT_EQ(ghost_rect(), std::optional(cell(12))) << "the box's drag changes no picture";
  touch(engine::TouchPhase::Ended, {402.0f, 436.0f});
  EXPECT_FALSE(t.world().resource<sk::Skills>().list_open);
  orv::canvas::set_in_world(false);
  shared->left = true;
}

}  // namespace
