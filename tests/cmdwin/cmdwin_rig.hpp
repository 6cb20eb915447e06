/*
 * Lets a test set up the world, send input and read the outcome through one object, CommandRig.
 * Input helpers write a message or set an interaction and then run frames, so the plugin has
 * reacted by the time they return. Social messages it sends are copied by record_socials into
 * SocialLog, where socials() finds them later. The constructor enters the Playing screen last,
 * when the resources, the map and the hero are there.
 */
#pragma once
// A headless in-world app with the toolkit and the command window's plugin: the hero on a flat
// walkable map, players and monsters in view by network index, the chat log for the notices, the
// hero's numbers, guild and party, and a record of the social actions sent.
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "cmdwin/cmdwin_plugin.hpp"
#include "cmdwin/command_state.hpp"
#include "combat_core/hovered.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/interaction.hpp"
#include "guild_core/guild.hpp"
#include "item_info/game_text.hpp"
#include "menu/menu_options.hpp"
#include "party_core/party.hpp"
#include "player_core/hero_control.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "world/terrain/terrain_map.hpp"

#include <string>
#include <vector>

namespace cmdwin_test {

namespace cmdwin = orv::cmdwin;
using cmdwin::CommandKind;

// The game texts the tests read; every other number is missing, as without the game's data.
inline void provide_texts() {
  (void)orv::item_info::provide_game_text_table({{478, "You must be level 6 to trade."},
                                                 {257, "Only the party leader may invite."},
                                                 {255, "You are already in a guild."},
                                                 {507, "That player is no guild master."},
                                                 {2704, "You must be level %d to duel."},
                                                 {944, "Invite"},
                                                 {927, "Close (%s)"},
                                                 {938, "Command Window"},
                                                 {943, "Trade"},
                                                 {1124, "Buy"},
                                                 {945, "Whisper"},
                                                 {946, "Guild"},
                                                 {947, "Friend"},
                                                 {948, "Follow"},
                                                 {949, "Duel"},
                                                 {1321, "Rival"},
                                                 {1352, "Alliance"}});
}

// Keeps the sent actions beyond the frames in which their messages can be read. The rig does not
// empty it, so a test that counts from zero again clears socials() itself.
struct SocialLog {
  std::vector<orv::ui::Social> sent;
};
// Runs in each Update and appends what it reads, in the order of sending.
inline void record_socials(engine::World& w) {
  for (const orv::ui::Social& s : w.read<orv::ui::Social>()) w.resource_mut<SocialLog>().sent.push_back(s);
}

// Adds the command window's world to the toolkit fixture, which supplies the app, the window
// entity, frame() and the key and interaction helpers.
struct CommandRig : toolkit_test::Toolkit {
  engine::Entity hero;

  // The map number lets a test choose a map with its own rules; the ground is the same whichever
  // is given.
  explicit CommandRig(std::uint16_t map = 0) : toolkit_test::Toolkit(false) {
    provide_texts();
    app.add_plugins(cmdwin::CommandPlugin{});
    // Each update counts as 0.1 s whatever the real time, so ten frames make one second and waits
    // can be counted in frames.
    world().insert_resource(engine::TimeUpdateStrategy{0.1});
    world().init_resource<orv::chat::ChatLog>();
    world().insert_resource(orv::canvas::Stats{});
    stats().name = "Hero";
    stats().level = 50;
    world().init_resource<orv::guild::Guild>();
    world().init_resource<orv::party::Party>();
    world().init_resource<orv::actors::Actors>();
    world().init_resource<orv::combat::Hovered>();
    world().init_resource<orv::windows::PointerOverUi>();
    world().init_resource<orv::menu::MenuOptions>();
    world().insert_resource(SocialLog{});
    app.add_systems(engine::Update, record_socials);
    orv::world::TerrainMap map_record;
    // One attribute for each of the 256 x 256 tiles, with 0 leaving the tile walkable.
    map_record.terrain.attributes.assign(256 * 256, 0);
    map_record.record.map = map;
    world().insert_resource(std::move(map_record));
    orv::player::Player p;
    // Place actors relative to this tile when a test depends on distance.
    p.tile = {128, 120};
    hero = world().spawn(std::move(p));
    // Comes last, so that systems which run on entering the screen find the hero and the
    // resources.
    go(orv::screen::Screen::Playing);
  }

  orv::canvas::Stats& stats() { return world().resource_mut<orv::canvas::Stats>(); }
  // The hero must still be alive with its Player; the pointer is not checked.
  orv::player::Player& hero_state() { return *world().get_mut<orv::player::Player>(hero); }
  cmdwin::Armed& armed() { return world().resource_mut<cmdwin::Armed>(); }
  const cmdwin::Following& following() { return world().resource<cmdwin::Following>(); }
  std::vector<orv::ui::Social>& socials() { return world().resource_mut<SocialLog>().sent; }

  // A character in view at a tile; a player unless said otherwise.
  engine::Entity actor(std::uint16_t index, std::string name, orv::actors::Tile tile, bool player = true) {
    orv::actors::Actor a;
    a.index = index;
    a.name = std::move(name);
    a.tile = tile;
    a.kind = player ? orv::actors::ActorKind::Player : orv::actors::ActorKind::Monster;
    const engine::Entity e = world().spawn(std::move(a));
    // Makes the entity reachable by its network index. Giving an index twice replaces the entry
    // and leaves the first entity in the world, so use a fresh index for each actor.
    world().resource_mut<orv::actors::Actors>().by_index[index] = e;
    return e;
  }
  // The index must have been given to actor() before. Entity and list entry go together, but a
  // hover set on the entity stays until hover() changes it.
  void remove_actor(std::uint16_t index) {
    auto& list = world().resource_mut<orv::actors::Actors>().by_index;
    world().despawn(list.at(index));
    list.erase(index);
  }
  // Sets the hovered entity directly, without a pointer position; nullopt means that nothing is
  // under the pointer.
  void hover(std::optional<engine::Entity> e) { world().resource_mut<orv::combat::Hovered>().entity = e; }

  // Press and release fall in separate frames, so the key is seen going down once and is up again
  // on return. The text goes with the press only.
  void press_d() {
    key(engine::KeyCode::KeyD, engine::NamedKey::Character, std::string("d"));
    frame();
    key(engine::KeyCode::KeyD, engine::NamedKey::Character, std::nullopt, engine::ButtonState::Released);
    frame();
  }
  // Sends no position; what is clicked follows from what hover() has set.
  void click(engine::MouseButton button) {
    world().write(engine::MouseButtonInput{button, engine::ButtonState::Pressed, window});
    frame();
    world().write(engine::MouseButtonInput{button, engine::ButtonState::Released, window});
    frame();
  }
  bool window_open() { return world().resource<orv::ui::Panes>().is_open("command"); }

  // The first window part carrying the marker (and, for CmdButton, the command), pressed for a frame.
  template <class Marker, class Pick>
  bool press(Pick pick) {
    std::optional<engine::Entity> found;
    // The loop runs to its end, and the test of found keeps the first match. Parts without an
    // Interaction are passed over, since they cannot be pressed.
    for (auto [e, marker] : world().query<const Marker>())
      if (!found && pick(marker) && world().has<engine::Interaction>(e)) found = e;
    // No frame has run in this case, so a false result leaves the world as it was.
    if (!found) return false;
    set_interaction(*found, engine::Interaction::Pressed);
    frame();
    // The press may have closed or rebuilt the window and despawned the part, so it is released
    // only if it still lives.
    if (world().alive(*found)) set_interaction(*found, engine::Interaction::None);
    frame();
    return true;
  }
  // The texts of the window's parts and of their children (a picture button's label).
  std::vector<std::string> window_texts() {
    std::vector<std::string> out;
    std::vector<engine::Entity> parts = pane_nodes("command");
    for (engine::Entity e : parts) {
      if (const engine::Text* t = world().get<engine::Text>(e)) out.push_back(t->text);
      // Looks one level down and no deeper, with a part's own text before those of its children.
      if (const engine::Children* children = world().get<engine::Children>(e))
        for (engine::Entity c : children->entities)
          if (const engine::Text* t = world().get<engine::Text>(c)) out.push_back(t->text);
    }
    return out;
  }
  // Returns false when the window shows no button for the command, for example while it is closed.
  bool press_command(CommandKind kind) {
    return press<cmdwin::CmdButton>([kind](const cmdwin::CmdButton& b) { return b.command == kind; });
  }

  // Returns copies in the ring's order, so the list stays as it was when later frames add notices.
  std::vector<std::string> notices() {
    std::vector<std::string> out;
    for (const auto& n : world().resource<orv::chat::ChatLog>().notice_ring) out.push_back(n.text);
    return out;
  }
};

}  // namespace cmdwin_test
