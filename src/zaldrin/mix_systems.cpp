/*
 * Drives the mix dialogues on the World screen. Talk messages open a menu, a question or a box;
 * the menu choices and yes/no answers then pick the machine group, mend a pet or send the mix; raw
 * packets go to apply_mix_answers, whose effects become chat notices, sounds and information
 * boxes. The menu, choice and answer systems share the Mix and windows::Open resources and do
 * nothing while either is absent. build chains the systems, so a change made by an earlier one is
 * seen by the later ones in the same frame.
 */
#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "menu/menu_options.hpp"
#include "net/events.hpp"
#include "npc/choice.hpp"
#include "npc/talk.hpp"
#include "screen/screen.hpp"
#include "shell/content.hpp"
#include "ui/asks.hpp"
#include "windows/items/item_value.hpp"
#include "windows_core/ask.hpp"
#include "zaldrin/mix_button.hpp"
#include "zaldrin/mix_flow.hpp"
#include "zaldrin/mix_window.hpp"
#include "zaldrin/sparkles.hpp"
#include "engine/render/ui/ui_render_plugin.hpp"

namespace orv::zaldrin {
namespace {



// Shows nothing when the Choice resource is absent. The what string comes back in npc::Chosen, so
// it must be one that is_mix_menu knows, or the choice is passed over.
void open_menu(engine::World& world, std::string_view what, std::uint32_t title, const std::vector<std::string>& lines,
               const std::vector<std::string>& buttons) {
  auto* choice = world.get_resource_mut<npc::Choice>();
  if (!choice) return;
  std::vector<npc::ChoiceLine> text;
  for (const std::string& l : lines) text.push_back({l});
  npc::set_choice(*choice, what, 0, item_info::game_text(title), text, buttons);
}

// Each machine's paragraph stands above its button; the list of machines leaves out those of
// content that is switched off.
void open_zaldrin_menu(engine::World& world, const MixTable& table) {
  auto* choice = world.get_resource_mut<npc::Choice>();
  if (!choice) return;
  const auto line = [](std::string text) { return npc::ChoiceEntry{std::move(text), engine::colors::white, false}; };
  const auto button = [](std::string text) { return npc::ChoiceEntry{std::move(text), engine::colors::white, true}; };
  // The buttons stand in group order, 735, 736 and then 2193, because mix_choice_system takes the
  // number of the choice as mix.group 0, 1 or 2.
  std::vector<npc::ChoiceEntry> entries{line(item_info::game_text(872)), line(item_info::game_text(873)),
                                        line(gated_machine_list(item_info::game_text(1680), shell::content_list())),
                                        button(item_info::game_text(735)),
                                        line(item_info::game_text(870)), line(item_info::game_text(871)),
                                        button(item_info::game_text(736))};
  if (!recipes_of_group(table, 2).empty()) {
    entries.push_back(line(item_info::game_text(2194)));
    entries.push_back(button(item_info::game_text(2193)));
  }
  npc::set_choice_entries(*choice, "zaldrin menu", 0, item_info::game_text(734), entries);
}

// The two buttons come back as choices 0 and 1: the first leads to the pet, the second to the
// group 4 box.
void open_trainer_menu(engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  open_menu(world, "trainer menu", 1227,
            {item_info::game_text(1202), item_info::game_text_fmt(1203, {stats ? stats->name : std::string()})},
            {item_info::game_text(1204), item_info::game_text(1205)});
}

void open_savrith_menu(engine::World& world, std::uint32_t line) {
  open_menu(world, "savrith menu", 2206, {item_info::game_text(line)},
            {item_info::game_text(2201), item_info::game_text(2202), item_info::game_text(2203)});
}

bool is_mix_menu(std::string_view what) {
  return what == "zaldrin menu" || what == "trainer menu" || what == "savrith menu";
}

void end_talk(engine::World& world, windows::Open& open) {
  npc::end_npc_talk(open, world.get_resource<net::Server>());
}

}  // namespace

// Talk kinds are gathered first, so a frame without a mix talk ends before the resources are
// fetched. Only kinds 3 and 19 open a box here; 7, 17 and 18 put a menu or question first, and
// mix_choice_system opens the box on the reply.
void mix_menu_system(engine::World& world) {
  std::vector<std::uint8_t> kinds;
  for (const net::NetEvent& e : world.read<net::NetEvent>())
    if (const auto* talk = std::get_if<net::NpcTalk>(&e))
      if (talk->kind == 3 || talk->kind == 7 || talk->kind == 17 || talk->kind == 18 || talk->kind == 19)
        kinds.push_back(talk->kind);
  if (kinds.empty()) return;
  auto* open = world.get_resource_mut<windows::Open>();
  auto* mix = world.get_resource_mut<Mix>();
  if (!open || !mix) return;
  const MixTable& table = mix_table();
  for (std::uint8_t kind : kinds) {
    if (kind == 3) {
      open_mix_box(*open, *mix, 0);
      open_zaldrin_menu(world, table);
    } else if (kind == 7) {
      open_trainer_menu(world);
    } else if (kind == 17) {
      open_savrith_menu(world, 2200);
    } else if (kind == 18) {
      if (auto* asks = world.get_resource_mut<ui::Asks>())
        windows::open_ask(*asks, "pellandro", 0, item_info::game_text(2063) + "\n" + item_info::game_text(2224));
    } else if (!recipes_of_group(table, 6).empty()) {
      open_mix_box(*open, *mix, 6);
    } else {
      // Without a group 6 recipe there is nothing to mix, so the talk is ended here instead of
      // staying open with no window.
      ORV_LOG(info, kMixLog, "mix: Vossamir's restore not in mix.bmd, no window");
      end_talk(world, *open);
    }
  }
}

void mix_choice_system(engine::World& world) {
  std::vector<npc::Chosen> chosen;
  for (const npc::Chosen& c : world.read<npc::Chosen>())
    if (is_mix_menu(c.what)) chosen.push_back(c);
  std::vector<ui::Answer> answers;
  for (const ui::Answer& a : world.read<ui::Answer>())
    if (a.id == "zaldrin mix" || a.id == "pellandro" || a.id == "trainer recover") answers.push_back(a);
  if (chosen.empty() && answers.empty()) return;
  auto* open = world.get_resource_mut<windows::Open>();
  auto* mix = world.get_resource_mut<Mix>();
  if (!open || !mix) return;
  for (const npc::Chosen& c : chosen) {
    if (c.choice && c.what == "zaldrin menu") {
      // The box made when the talk began is kept: groups 0, 1 and 2 have the same store id, so
      // only the group needs to change.
      mix->open = true;
      mix->group = *c.choice;
      ORV_LOG(info, kMixLog, "mix: window type {}", mix->group);
    } else if (c.choice && c.what == "trainer menu") {
      if (*c.choice >= 1) {
        open_mix_box(*open, *mix, 4);
        continue;
      }
      const auto* inventory = world.get_resource<inventory::Inventory>();
      const auto slot = inventory ? pet_to_recover(inventory->items) : std::nullopt;
      auto* asks = world.get_resource_mut<ui::Asks>();
      if (slot && asks) {
        // The slot travels as the question's value and comes back in a.value, so a yes mends the
        // slot that was priced. The at() cannot miss, since pet_to_recover found the slot in the
        // same map.
        const std::int64_t cost = windows::repair_cost(inventory->items.at(*slot), false);
        windows::open_ask(*asks, "trainer recover", *slot,
                          item_info::game_text(1554) + "\n" + item_info::game_text_fmt(238, {cost}));
      } else {
        // With no pet to mend, the price text is shown with 0 and the talk ends.
        if (asks) asks->tell(item_info::game_text_fmt(238, {0}));
        end_talk(world, *open);
      }
    } else if (c.choice && c.what == "savrith menu") {
      // Choices 0 and 1 show the same menu again with another line, so the talk goes on until the
      // box is opened or the menu is left.
      if (*c.choice >= 2) open_mix_box(*open, *mix, 7);
      else open_savrith_menu(world, *c.choice == 0 ? 2198 : 2199);
    } else {
      // Reached when a mix menu was left without a choice: the side window goes together with the
      // talk.
      mix->open = false;
      end_talk(world, *open);
      windows::close_side_window(*open);
    }
  }
  for (const ui::Answer& a : answers) {
    const bool yes = a.button == 1;
    if (a.id == "pellandro") {
      if (yes) open_mix_box(*open, *mix, 5);
      else end_talk(world, *open);
      continue;
    }
    if (a.id == "trainer recover") {
      if (yes) {
        const auto slot = static_cast<std::uint8_t>(a.value);
        ORV_LOG(info, kMixLog, "mix: mending the pet in slot {}", slot);
        if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, pet_recovery_packet(slot));
        open->recovery_pending = true;
      }
      // The talk ends on yes and no alike; on yes the mend packet goes out first.
      end_talk(world, *open);
      continue;
    }
    world.write(audio::Sfx{play_mix_sound("iButtonClick.wav", yes ? "mix confirmed" : "mix declined")});
    // A no leaves the box open and sends nothing. A negative value is no recipe index and is
    // stopped before the unsigned cast below.
    if (!yes || a.value < 0) continue;
    send_combination(mix_table(), static_cast<std::size_t>(a.value), *mix, *open, world.get_resource<net::Server>());
  }
}

void mix_answer_system(engine::World& world) {
  std::vector<std::vector<std::uint8_t>> packets;
  for (const net::NetEvent& e : world.read<net::NetEvent>())
    if (const auto* raw = std::get_if<net::Raw>(&e); raw && raw->bytes.size() >= 4) packets.push_back(raw->bytes);
  auto* mix = world.get_resource_mut<Mix>();
  auto* open = world.get_resource_mut<windows::Open>();
  if (!mix || !open) return;
  // Even without packets the step must run while answers are held, to release them when the
  // sparkles end, and once after the side window has gone, so that mix.open is cleared.
  if (packets.empty() && mix->held.empty() && !(mix->open && !windows::side_is(*open, "zaldrin"))) return;
  const auto* options = world.get_resource<menu::MenuOptions>();
  AnswerEffects out;
  apply_mix_answers(*mix, *open, packets, options && options->enhanced_looks, out);
  if (auto* chat = world.get_resource_mut<chat::ChatLog>())
    for (auto& [text, colour] : out.notices) chat::post_notice(*chat, std::move(text), mix_rgb(colour));
  for (std::string& path : out.sounds) world.write(audio::Sfx{std::move(path)});
  if (auto* asks = world.get_resource_mut<ui::Asks>())
    for (std::string& text : out.infos) asks->tell(std::move(text));
}

// Drops the tax and the held answers too. The sparkles are removed by hand because
// mix_sparkle_system runs only on the World screen.
void mix_reset(engine::World& world) {
  if (auto* mix = world.get_resource_mut<Mix>()) reset_mix(*mix);
  despawn_sparkles(world);
}

// Registers the Mix resource and the message types the systems read or write, so that they exist
// before the first Update.
void ZaldrinPlugin::build(engine::App& app) {
  app.init_resource<Mix>();
  app.add_message<ui::Answer>();
  app.add_message<npc::Chosen>();
  app.add_message<audio::Sfx>();
  app.add_plugins(engine::UiMaterialPlugin<Additive>{});
  app.add_systems(engine::Startup, add_additive_shader);
  // The talk opens the box before the same frame's box list fills it; the window draws last.
  app.add_systems(engine::Update, {mix_menu_system, mix_choice_system, mix_button_system, mix_answer_system,
                                   mix_sparkle_system, mix_window_system})
      .chain()
      .run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), mix_reset);
}

}  // namespace orv::zaldrin
