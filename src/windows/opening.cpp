/*
 * Decides which windows are open. Keys, buttons and server events change the shared state in Open
 * and Panes, and further functions settle the conflicts. Handlers often change just one flag and
 * leave the consequences to others: closing the inventory clears inventory_open, and
 * manage_windows ends by applying the closing rule that takes the side window with it.
 * close_side_windows compares with the last frame, so it makes room when a window appears.
 * empty_lost_held_item lets go of a carried item whose source is gone.
 */
#include "windows/opening.hpp"

#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "menu/menu_options.hpp"
#include "npc/talk.hpp"
#include "phone/phone.hpp"
#include "player_core/hero_control.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"
#include "ui/window_env.hpp"
#include "windows/items/inventory_slots.hpp"
#include "windows/panels/server_contents.hpp"
#include "windows/panels/side_column.hpp"
#include "windows_core/components.hpp"
#include "windows_core/grid_queries.hpp"
#include "windows_core/log_target.hpp"
#include "windows_core/records.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace orv::windows {
namespace {

constexpr std::uint8_t kWalkedAwayGuard = 4;

const char* opens_or_closes(bool opening) { return opening ? "opens" : "closes"; }

void clear_held_from_expansion(Open& open) {
  if (held_from_expansion(open)) open.held.held = false;
}

bool any_standalone_pane(const ui::Panes& panes) {
  return std::any_of(panes.entries.begin(), panes.entries.end(),
                     [](const ui::PaneEntry& e) { return e.column == ui::Column::RightNpc; });
}

std::size_t mix_box_items(const SideWindow& side) {
  std::size_t n = 0;
  for (const WindowGrid& g : side.grids)
    if (is_mix_box(g.kind)) n += g.items.size();
  return n;
}

// The side window closes through the inventory: everything it held goes, and the talk ends.
void close_the_dialog(Open& open, const net::Server* server) {
  // The name is read for the log and the talk is ended before close_side_window takes the side
  // window away.
  ORV_LOG(info, kLog, "windows: closing {}", open.side ? open.side->name : std::string("the dialog"));
  if (open.talk) npc::end_npc_talk(open, server);
  close_side_window(open);
}

// A side window does not stay without the inventory. If a mix box still holds items, the close is
// undone instead: V pressed with three items in the box clears inventory_open, the count of 3 sets
// it again here, and both windows stay. Without a chat log the close is refused all the same, just
// without the notice.
void apply_closing_rule(Open& open, chat::ChatLog* chat, const net::Server* server) {
  if (open.side && !open.inventory_open) {
    if (mix_box_items(*open.side) > 0) {
      if (chat) post_notice(*chat, item_info::game_text(593), engine::Color::linear_rgba(1.0f, 30.0f / 255.0f, 0.0f, 1.0f));
      ORV_LOG(info, kLog, "windows: close refused, the mix box holds items");
      open.inventory_open = true;
    } else {
      close_the_dialog(open, server);
    }
  }
  // Tested after the block above, because a refused close reopens the inventory and repair mode
  // then goes on.
  if (!open.inventory_open && open.repair_mode) open.repair_mode = false;
}

// The K key and the ExpandInv button: the Expanded Inventory on or off.
void toggle_expanded_inventory(Open& open, std::string_view how) {
  const bool opening = !open.expanded_open;
  ORV_LOG(info, kLog, "windows: {} {} the Expanded Inventory", how, opens_or_closes(opening));
  if (opening) {
    // The Expanded Vault is closed first, so that the two expanded windows are not shown together.
    toggle_expanded_vault(open, false);
    open.expanded_open = true;
  } else {
    clear_held_from_expansion(open);
    open.expanded_open = false;
  }
}

// No flag is consulted for the Expanded Vault; it counts as open while its grid is among the side
// window's grids.
bool expanded_vault_listed(const Open& open) { return open.side && find_grid(*open.side, kExpandedVaultGrid); }

void toggle_character(Open& open, ui::Panes& panes) {
  open.character_open = !open.character_open;
  if (open.character_open && panes.is_open("quest")) place_quest_pane(panes, true);
}

struct KeysDown {
  bool v_or_i = false, c = false, m = false, s = false, k = false, h = false, u = false, l = false, esc = false;
  // Shift is read as held, unlike the others, which count only in the frame they go down; it
  // alters what L does.
  bool shift = false;
};

KeysDown keys_down(const engine::ButtonInput<engine::KeyCode>& keys) {
  using K = engine::KeyCode;
  KeysDown d;
  d.v_or_i = keys.just_pressed(K::KeyV) || keys.just_pressed(K::KeyI);
  d.c = keys.just_pressed(K::KeyC);
  d.m = keys.just_pressed(K::KeyM);
  d.s = keys.just_pressed(K::KeyS);
  d.k = keys.just_pressed(K::KeyK);
  d.h = keys.just_pressed(K::KeyH);
  d.u = keys.just_pressed(K::KeyU);
  d.l = keys.just_pressed(K::KeyL);
  d.esc = keys.just_pressed(K::Escape);
  d.shift = keys.pressed(K::ShiftLeft) || keys.pressed(K::ShiftRight);
  return d;
}

// What the keys act on this frame.
struct KeyTargets {
  Open& open;
  ui::Panes& panes;
  menu::MenuOptions& menu;
  const canvas::Typing& typing;
  std::uint16_t hero_level = 0;
  const net::Server* server = nullptr;
  // The key functions do not see the world, so their events are gathered here and manage_windows
  // writes them once the keys are done.
  std::vector<ui::Social> socials;
  std::vector<audio::Sfx> sounds;
  // The phone layout in force with ORV_PHONE set: Esc passes over the chat window's sheet.
  bool phone = false;
};

// One press deals with the first open thing in this order, and opens the system menu when there
// was nothing to close. With only the options and the character window open, the first press
// closes the options and the second the character window. esc_close_top_pane does its closing
// inside the condition, so its branch has nothing left to do.
void press_escape(KeyTargets& t) {
  Open& open = t.open;
  menu::MenuOptions& menu = t.menu;
  if (menu.menu_open) {
    menu.menu_open = false;
  } else if (menu.bar_menu_open) {
    menu.bar_menu_open = false;
  } else if (menu.options_open) {
    menu.options_open = false;
  } else if (menu.move_open) {
    menu.move_open = false;
  } else if (esc_close_top_pane(t.panes, t.phone)) {
    // the newest pane closed
  } else if (open.repair_mode) {
    open.repair_mode = false;
  } else if (is_store_window_name(side_name(open))) {
    ORV_LOG(info, kLog, "windows: Esc closes the personal store window");
    // Closed directly, so the inventory stays open; the last closing step below goes through
    // inventory_open instead.
    close_side_window(open);
  } else if (open.expanded_open) {
    ORV_LOG(info, kLog, "windows: Esc closes the Expanded Inventory");
    clear_held_from_expansion(open);
    open.expanded_open = false;
  } else if (open.character_open) {
    open.character_open = false;
  } else if (open.inventory_open || open.talk) {
    open.inventory_open = false;
    open.held.held = false;
    // With a side window the closing rule closes it below; a bare talk ends here.
    if (!open.side && open.talk) close_the_dialog(open, t.server);
  } else {
    ORV_LOG(info, kLog, "windows: Esc opens the system menu");
    menu.menu_open = true;
  }
}

void press_window_keys(KeyTargets& t, const KeysDown& keys) {
  Open& open = t.open;
  const canvas::Typing& typing = t.typing;
  // While the system menu is up it takes the keyboard: Esc works only with pending_input at 255,
  // and the other window keys are ignored.
  if (t.menu.menu_open) {
    if (keys.esc && t.menu.pending_input == 255) press_escape(t);
    return;
  }
  if (keys.v_or_i && !any_standalone_pane(t.panes)) {
    open.inventory_open = !open.inventory_open;
    open.held.held = false;
    if (open.inventory_open) t.panes.close("quest");
  }
  if (keys.c && !typing.npc_window) toggle_character(open, t.panes);
  if (keys.m && !typing.npc_window) t.menu.move_open = !t.menu.move_open;
  if (keys.s) {
    // Opening only asks for the store with an OpenStore event, whereas closing acts on the side
    // window at once.
    if (!open.side && !typing.in_field && !typing.npc_window) {
      ORV_LOG(info, kLog, "windows: S opens the personal store");
      t.socials.push_back(ui::Social{ui::SocialAction::OpenStore, {}});
    } else if (side_is(open, "store") && !typing.in_field) {
      ORV_LOG(info, kLog, "windows: S closes the personal store");
      close_side_window(open);
    }
  }
  if (keys.k && open.inventory_open) {
    toggle_expanded_inventory(open, "K");
    t.sounds.push_back(audio::Sfx{"Sound/iButtonClick.wav"});
  }
  if (keys.h && side_is(open, "vault") && has_expanded_vault(*open.side)) {
    const bool opening = !expanded_vault_listed(open);
    ORV_LOG(info, kLog, "windows: H {} the Expanded Vault", opens_or_closes(opening));
    toggle_expanded_vault(open, opening);
  }
  if (keys.u && !typing.npc_window) t.menu.bar_menu_open = !t.menu.bar_menu_open;
  // L depends on the side window. With none, it switches self-repair on or off from level 50 up,
  // so at 49 nothing happens. With a repairing NPC there is no level limit, and Shift+L asks for
  // everything to be repaired at once. With other side windows it does nothing.
  if (keys.l && open.inventory_open) {
    if (!open.side) {
      if (t.hero_level >= 50) open.repair_mode = !open.repair_mode;
    } else if (open.side->npc_repairs) {
      if (keys.shift) send_repair_all(open, t.server);
      else open.repair_mode = !open.repair_mode;
    }
  }
  // Esc comes last and sees what the other keys did: with nothing else open, M and Esc in one
  // frame open the move window and close it again.
  if (keys.esc && t.menu.pending_input == 255) press_escape(t);
}

// Walking away from a trade, a store or a purchase closes it (the NPC talk watches its own
// windows). The inventory stays open.
void close_when_walked_away(engine::World& world, Open& open, ui::Panes& panes) {
  struct Saved {
    bool set = false;
    std::optional<player::Tile> goal;
  };
  Saved& saved = world.local<Saved>();
  const bool trading = side_is(open, "trade") || is_store_window_name(side_name(open));
  const player::HeroControl* hero = world.get_resource<player::HeroControl>();
  if (!trading || !hero) {
    // Forgetting the goal here makes the next trade or store start from a fresh one.
    saved = {};
    return;
  }
  // The first frame only notes where the hero was already heading, so a walk begun before the
  // window opened does not close it.
  if (!saved.set) {
    saved = {true, hero->goal};
    return;
  }
  // Both parts are needed: a new goal with an empty path does not count as walking away.
  if (hero->goal != saved.goal && !hero->path.empty()) {
    ORV_LOG(info, kLog, "windows: moved, the {} window closes", open.side->name);
    close_side_window(open);
    panes.click_guard = kWalkedAwayGuard;
    saved = {};
  }
}

template <class Fn>
void with_window_state(engine::World& world, Fn fn) {
  Open* open = world.get_resource_mut<Open>();
  ui::Panes* panes = world.get_resource_mut<ui::Panes>();
  if (!open || !panes) return;
  fn(*open, *panes);
}

}  // namespace

void send_repair_all(Open& open, const net::Server* server) {
  ORV_LOG(info, kLog, "repair: all");
  // Marks the click for show_repair_cursor, which starts its 2 s wait for the server's answer from
  // it.
  open.repair_clicked = true;
  if (server) net::send_packet(*server, net::Packet{0xC1, 0x05, 0x34, 0xFF, 0x00});
}

void manage_windows(engine::World& world) {
  // Server events are applied before the pointers below are fetched, so everything after works on
  // the updated windows.
  apply_side_window_events(world);
  Open* open = world.get_resource_mut<Open>();
  ui::Panes* panes = world.get_resource_mut<ui::Panes>();
  if (!open || !panes) return;
  const net::Server* server = world.get_resource<net::Server>();
  close_when_walked_away(world, *open, *panes);

  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const canvas::Typing typing = world.get_resource<canvas::Typing>() ? world.resource<canvas::Typing>() : canvas::Typing{};
  menu::MenuOptions* menu = world.get_resource_mut<menu::MenuOptions>();
  // Chat typing switches off the keys only; walking away and the closing rule still work.
  if (keys && menu && !typing.chat_typing) {
    const canvas::Stats* stats = world.get_resource<canvas::Stats>();
    KeyTargets t{*open, *panes, *menu, typing, stats ? stats->level : std::uint16_t{0}, server, {}, {}};
    const ui::PlacementEnv env = ui::placement_env();
    const std::optional<ui::WindowMetrics> window = ui::primary_window_metrics(world);
    t.phone = env.phone_env && window && ui::phone_arrangement(*window, env);
    press_window_keys(t, keys_down(*keys));
    for (ui::Social& s : t.socials) world.write(std::move(s));
    for (audio::Sfx& s : t.sounds) world.write(std::move(s));
  }
  apply_closing_rule(*open, world.get_resource_mut<chat::ChatLog>(), server);
}

void press_window_buttons(engine::World& world) {
  // Presses are gathered first and acted on after the query has ended, so the world is not changed
  // while it is being walked.
  std::vector<WinButtonKind> pressed;
  for (auto [e, button, state] : world.query<const WinButton, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) pressed.push_back(button.kind);
  if (pressed.empty()) return;
  with_window_state(world, [&](Open& open, ui::Panes& panes) {
    for (WinButtonKind kind : pressed) {
      ORV_LOG(info, kLog, "windows: {} button", win_button_name(kind));
      switch (kind) {
        case WinButtonKind::Quest: toggle_quest_pane(panes, open); break;
        case WinButtonKind::Pet:
          // The button is a toggle: close reports whether there was something to close, and only
          // if not is the pane opened. The inventory and the quest pane give way only on opening.
          if (!panes.is_open("pet")) {
            open.inventory_open = false;
            open.held.held = false;
            panes.close("quest");
          }
          if (!panes.close("pet")) panes.open("pet", 260, 0, 190, 429);
          break;
        case WinButtonKind::Store:
          if (side_is(open, "store")) close_side_window(open);
          else world.write(ui::Social{ui::SocialAction::OpenStore, {}});
          break;
        case WinButtonKind::Deposit:
        case WinButtonKind::Withdraw:
          // The action is stored before the amount box opens, since both buttons share that box.
          // The old amount is cleared so that a number typed for a deposit is not left over for a
          // withdrawal.
          if (auto* vault = world.get_resource_mut<Vault>())
            vault->pending_action = kind == WinButtonKind::Deposit ? kDepositPelk : kWithdrawPelk;
          if (auto* fields = world.get_resource_mut<ui::Fields>()) {
            fields->set("vault pelk", "amount", "");
            fields->focus = ui::FieldKey("vault pelk", "amount");
          }
          phone::request_keyboard_up("a box asks for a number");
          panes.open("vault pelk", 205, 100, 230, 147);
          break;
        case WinButtonKind::Lock: break;  // the vault's lock answers from the server
        case WinButtonKind::Expand:
          if (side_is(open, "vault")) toggle_expanded_vault(open, !expanded_vault_listed(open));
          break;
        case WinButtonKind::ExpandInv: toggle_expanded_inventory(open, "the button"); break;
        case WinButtonKind::Character:
          toggle_character(open, panes);
          ORV_LOG(info, kLog, "windows: the Character button {} the character window", opens_or_closes(open.character_open));
          break;
      }
    }
  });
}

void press_exit_buttons(engine::World& world) {
  std::vector<ExitButton> pressed;
  for (auto [e, button, state] : world.query<const ExitButton, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) pressed.push_back(button);
  if (pressed.empty()) return;
  with_window_state(world, [&](Open& open, ui::Panes&) {
    for (const ExitButton& b : pressed) {
      switch (b.kind) {
        case ExitKind::InventoryWindow:
        case ExitKind::SideWindow:
          // The side window's X clears the same flag as the inventory's; the closing rule in
          // manage_windows then closes the side window, or reopens the inventory if a mix box is
          // not empty.
          open.inventory_open = false;
          open.held.held = false;
          break;
        case ExitKind::CharacterWindow: open.character_open = false; break;
        case ExitKind::ExpandedVault:
          ORV_LOG(info, kLog, "windows: the Expanded Vault's X closes it");
          toggle_expanded_vault(open, false);
          break;
        case ExitKind::ExpandedInventory:
          ORV_LOG(info, kLog, "windows: the Expanded Inventory's X closes it");
          clear_held_from_expansion(open);
          open.expanded_open = false;
          break;
        case ExitKind::Slot: {
          // There are just two docked slots, so a higher index would read past the pair.
          if (b.slot > 1) break;
          SlotPair pair = current_slot_pair(open);
          ORV_LOG(info, kLog, "windows: the X of slot {} closes {}", b.slot, spot_text(pair[b.slot]));
          // This changes a copy that is written back to the dock at the end. Blanking slot 0 while
          // slot 1 still shows something leaves the inventory open; blanking slot 1 afterwards
          // makes both None, and the inventory closes.
          pair[b.slot] = Spot::none();
          open.held.held = false;
          if (pair[0].kind == SpotKind::None && pair[1].kind == SpotKind::None) {
            ORV_LOG(info, kLog, "windows: both slots closed, the inventory goes");
            open.inventory_open = false;
          }
          open.dock.slots = pair;
          break;
        }
      }
    }
  });
}

void press_repair_buttons(engine::World& world) {
  std::vector<bool> pressed;
  for (auto [e, button, state] : world.query<const RepairButton, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) pressed.push_back(button.all);
  if (pressed.empty()) return;
  const net::Server* server = world.get_resource<net::Server>();
  with_window_state(world, [&](Open& open, ui::Panes&) {
    for (bool all : pressed) {
      if (all) send_repair_all(open, server);
      else open.repair_mode = !open.repair_mode;
    }
  });
}

void close_side_windows(engine::World& world) {
  // The open side windows in the order they appeared, kept from frame to frame; new ones go to the
  // end.
  std::vector<std::string>& previous = world.local<std::vector<std::string>>();
  const Open* seen = world.get_resource<Open>();
  const ui::Panes* seen_panes = world.get_resource<ui::Panes>();
  if (!seen || !seen_panes) return;

  // 1. The Expanded Inventory does not outlive the inventory.
  if (seen->expanded_open && !seen->inventory_open) {
    Open& open = world.resource_mut<Open>();
    open.expanded_open = false;
    clear_held_from_expansion(open);
  }

  // 2-3. The side windows now, and the newcomers since the last frame.
  auto column_names = [](const ui::Panes& panes) {
    std::vector<std::string> names;
    for (const ui::PaneEntry& e : panes.entries)
      if (e.column != ui::Column::Free || e.name == "quest" || e.name == "pet") names.emplace_back(e.name);
    return names;
  };
  std::vector<std::string> current;
  if (seen->character_open) current.emplace_back("character");
  if (seen->inventory_open) current.emplace_back("inventory");
  if (seen->side) current.push_back(seen->side->name);
  for (std::string& n : column_names(*seen_panes)) current.push_back(std::move(n));
  auto listed = [](const std::vector<std::string>& v, const std::string& n) {
    return std::find(v.begin(), v.end(), n) != v.end();
  };
  // Closed windows are dropped before the comparison, so a window that closes and opens again in a
  // later frame counts as new.
  std::erase_if(previous, [&](const std::string& n) { return !listed(current, n); });
  std::vector<std::string> newcomers;
  for (const std::string& n : current)
    if (!listed(previous, n)) newcomers.push_back(n);
  for (const std::string& n : newcomers) previous.push_back(n);
  if (newcomers.empty()) return;
  const std::string joined = fmt::format("{}", fmt::join(newcomers, ", "));

  // 4. The inventory or the character window empties the right column.
  if (listed(newcomers, "inventory") || listed(newcomers, "character")) {
    ui::Panes& panes = world.resource_mut<ui::Panes>();
    if (panes.close_right()) {
      ORV_LOG(info, kLog, "ui: the right column's side windows close for {}", joined);
      const std::vector<std::string> kept = column_names(panes);
      std::erase_if(previous, [&](const std::string& n) { return !listed(kept, n); });
    }
  }

  // 5. Those that must give way.
  const std::vector<std::string> to_close = side_windows_to_close(previous, newcomers);
  if (to_close.empty()) return;
  Open& open = world.resource_mut<Open>();
  ui::Panes& panes = world.resource_mut<ui::Panes>();
  // A name can stand for a flag in Open, the side window or a pane, and each is closed in its own
  // way. The closed name also leaves previous, so that it counts as a newcomer when it returns.
  for (const std::string& name : to_close) {
    ORV_LOG(info, kLog, "ui: {} closes for {}", name, joined);
    if (name == "character") {
      open.character_open = false;
    } else if (name == "inventory") {
      open.inventory_open = false;
      open.held.held = false;
    } else if (open.side && open.side->name == name) {
      close_side_window(open);
    } else {
      panes.close(name);
    }
    std::erase(previous, name);
  }
}

void dock_standalone_panes(engine::World& world) {
  struct Seen {
    bool docking_window = false;
  };
  Seen& seen = world.local<Seen>();
  Open* open = world.get_resource_mut<Open>();
  ui::Panes* panes = world.get_resource_mut<ui::Panes>();
  if (!open || !panes) return;
  const bool docking_window = side_is(*open, "vault") || side_is(*open, "zaldrin") || side_is(*open, "shop");
  // Only the frame in which one of these windows appears clears the column; seen.docking_window
  // keeps later frames from doing it again.
  if (docking_window && !seen.docking_window) {
    panes->close_right();
    for (const char* name : {"friends", "pet", "quest"}) panes->close(name);
  }
  seen.docking_window = docking_window;

  auto alone = std::find_if(panes->entries.begin(), panes->entries.end(),
                            [](const ui::PaneEntry& e) { return e.column == ui::Column::RightNpc; });
  if (alone != panes->entries.end()) {
    // A copy of the name, since closing the pane removes the entry that alone points to.
    const std::string pane(alone->name);
    // Who gives way depends on the side window: without one the standalone pane wins and the
    // inventory, character, quest and pet windows close; with one the pane itself closes.
    if (!open->side) {
      std::vector<std::string> floating;
      for (const ui::PaneEntry& e : panes->entries)
        if (e.column == ui::Column::Free && (e.name == "quest" || e.name == "pet")) floating.emplace_back(e.name);
      if (open->inventory_open || open->character_open || !floating.empty()) {
        std::string listed;
        for (const std::string& f : floating) listed += ", " + f;
        ORV_LOG(info, kLog, "ui: {} stands alone in the right column: inventory {} and character {} close{}", pane,
                open->inventory_open, open->character_open, listed);
        open->inventory_open = false;
        open->character_open = false;
        for (const std::string& f : floating) panes->close(f);
      }
    } else {
      ORV_LOG(info, kLog, "ui: the {} window docks: {} closes", open->side->name, pane);
      panes->close(pane);
    }
  }
  // Measured after the closings above, so it reflects what is left. press_window_keys reads
  // npc_window and, while it is set, holds back C, M, U and opening the store with S.
  const bool column_taken = open->side.has_value() || std::any_of(panes->entries.begin(), panes->entries.end(), [](const ui::PaneEntry& e) {
                              return e.column == ui::Column::RightNpc;
                            });
  if (auto* typing = world.get_resource<canvas::Typing>(); typing && typing->npc_window != column_taken)
    world.resource_mut<canvas::Typing>().npc_window = column_taken;
}

void empty_lost_held_item(engine::World& world) {
  const Open* open = world.get_resource<Open>();
  if (!open || !open->held.held) return;
  const HeldItem held = open->held;
  // An item carried from a grid counts as gone once the side window has closed, because this then
  // stays false.
  bool there = false;
  if (held.kind == kOwnInventory) {
    const inventory::Inventory* inventory = world.get_resource<inventory::Inventory>();
    there = inventory && inventory_item(*inventory, held.slot);
  } else if (open->side) {
    const WindowGrid* grid = find_grid(*open->side, held.kind);
    there = grid && grid->items.contains(held.slot);
  }
  if (there) return;
  ORV_LOG(info, kLog, "windows: the carried item ({}, {}) is gone, the hand empties", held.kind, held.slot);
  world.resource_mut<Open>().held.held = false;
}

}  // namespace orv::windows
