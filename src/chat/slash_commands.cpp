#include "chat/slash_commands.hpp"

#include "actors/actor.hpp"
#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_line.hpp"
#include "chat/chat_log.hpp"
#include "chat/log_target.hpp"
#include "chat/macros.hpp"
#include "chat/text_cuts.hpp"
#include "chat/warp_command.hpp"
#include "chatwin_core/post_gate.hpp"
#include "combat_core/hovered.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "guild_core/guild.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "items/item_def.hpp"
#include "items/item_models.hpp"
#include "net/server.hpp"
#include "net/server_address.hpp"
#include "party_core/party.hpp"
#include "player_core/gestures.hpp"
#include "player_core/hero_control.hpp"
#include "shell/content.hpp"
#include "shell/text.hpp"
#include "shell/unicode.hpp"
#include "tooltip/tooltip.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::chat {
namespace {

bool zaldrin_map(std::uint16_t map) { return (map >= 18 && map <= 23) || map == 53; }

std::vector<std::uint32_t> text_range(std::uint32_t first, std::uint32_t last) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t n = first; n <= last; ++n) out.push_back(n);
  return out;
}

// The hero's entity with its state and facing.
struct HeroView {
  engine::Entity entity = engine::Entity::null();
  const player::Player* state = nullptr;
  float yaw_degrees = 0.0f;
};
std::optional<HeroView> hero_view(engine::World& world) {
  for (auto [e, p, t] : world.query<const player::Player, const engine::Transform>())
    return HeroView{e, &p, player::heading_degrees(t.rotation)};
  return std::nullopt;
}

// Everything one line's handling reads and writes.
struct Line {
  engine::World& world;
  std::string text;
  const canvas::Stats* stats;
  const net::Server* server;

  void to_server(std::string_view what) const {
    if (server) net::send_chat_line(*server, stats ? stats->name : std::string(), what);
  }
  void refuse(const std::string& notice, engine::Color colour) {
    ORV_LOG(info, kLog, "chat: {}: refused ({})", text, notice);
    post_notice(world.resource_mut<ChatLog>(), notice, colour);
  }
  std::uint16_t level() const { return stats ? stats->level : 0; }
};

bool hero_leads_or_alone(const Line& l) {
  const auto* party = l.world.get_resource<party::Party>();
  if (!party || party->members.empty()) return true;
  return l.stats && party->members.front().name == l.stats->name;
}

bool hero_in_guild(const Line& l) {
  const auto* guild = l.world.get_resource<guild::Guild>();
  return guild && guild->hero_in_guild;
}

bool trading_window_open(const Line& l) {
  if (const auto* open = l.world.get_resource<windows::Open>()) {
    if (open->talk)
      for (std::string_view kind : {"vault", "zaldrin", "shop"})
        if (open->talk->kind == kind) return true;
    if (windows::side_is(*open, "trade")) return true;
  }
  return false;
}

// The check before codes 0..9; the refusal's notice, when one applies.
std::optional<std::pair<std::string, engine::Color>> command_refusal(const Line& l, std::uint8_t code) {
  using item_info::game_text;
  switch (code) {
    case 0: if (l.level() < 6) return std::pair{game_text(478), kNoticeBlue}; break;
    case 1: if (!hero_leads_or_alone(l)) return std::pair{game_text(257), kNoticeBlue}; break;
    case 2: if (hero_in_guild(l)) return std::pair{game_text(255), kNoticeBlue}; break;
    case 3:
    case 4:
    case 5: if (!hero_in_guild(l)) return std::pair{game_text(1355), kNoticeBlue}; break;
    case 6: if (l.level() < 30) return std::pair{item_info::game_text_fmt(2704, {30}), kNoticeRed}; break;
    case 8: if (l.level() < 6) return std::pair{item_info::game_text_fmt(1123, {6}), kNoticeBlue}; break;
    case 9: if (trading_window_open(l)) return std::pair{game_text(1121), kNoticeBlue}; break;
    default: break;
  }
  return std::nullopt;
}

ui::Social social_of(ui::SocialAction action, std::uint16_t index, const std::string& name = {}) {
  ui::Social s;
  s.action = action;
  s.index = index;
  s.target = name;
  return s;
}

void command_effect(Line& l, const SlashRow& row, const std::string& argument) {
  engine::World& world = l.world;
  const auto by_index = [](ui::SocialAction a) { return [a](std::uint16_t i, const std::string&) { return social_of(a, i); }; };
  const auto by_name = [](ui::SocialAction a) { return [a](std::uint16_t i, const std::string& n) { return social_of(a, i, n); }; };
  switch (row.code) {
    case 0: social_target(world, l.text, by_index(ui::SocialAction::Trade)); break;
    case 1:
      if (auto name = social_target(world, l.text, by_index(ui::SocialAction::Party)))
        post_notice(world.resource_mut<ChatLog>(), item_info::game_text_fmt(476, {*name}), kNoticeBlue);
      break;
    case 2:
      if (auto name = social_target(world, l.text, by_index(ui::SocialAction::Guild)))
        post_notice(world.resource_mut<ChatLog>(), item_info::game_text_fmt(477, {*name}), kNoticeBlue);
      break;
    case 3: social_target(world, l.text, by_index(ui::SocialAction::Alliance)); break;
    case 4: social_target(world, l.text, by_index(ui::SocialAction::Rival)); break;
    case 5: social_target(world, l.text, by_index(ui::SocialAction::RivalOff)); break;
    case 6: social_target(world, l.text, by_name(ui::SocialAction::DuelStart)); break;
    case 7: world.write(social_of(ui::SocialAction::DuelStop, 0)); break;
    case 8: world.write(social_of(ui::SocialAction::OpenStore, 0)); break;
    case 9: {
      if (argument.empty()) {
        social_target(world, l.text, by_name(ui::SocialAction::Buy));
        break;
      }
      std::optional<ui::Social> found;
      for (auto [e, actor] : world.query<const actors::Actor>()) {
        if (actor.kind != actors::ActorKind::Player || !shell::equals_ascii_ignoring_case(actor.name, argument)) continue;
        found = social_of(ui::SocialAction::Buy, actor.index, actor.name);
        break;
      }
      if (found) {
        ORV_LOG(info, kLog, "chat: {} -> {}", l.text, found->target);
        world.write(std::move(*found));
      } else {
        ORV_LOG(info, kLog, "chat: {}: not in view", l.text);
      }
      break;
    }
    case 10: {
      ui::Social s = social_of(ui::SocialAction::StoreTitles, 0);
      s.flag = row.argument == 1;
      world.write(std::move(s));
      break;
    }
    case 11: warp_command(world, l.text, argument); break;
    case 12: {
      ChatLog& log = world.resource_mut<ChatLog>();
      log.filter_words.clear();
      for (std::string_view w : shell::words(argument)) {
        if (log.filter_words.size() == 5) break;
        log.filter_words.emplace_back(w);
      }
      add_chat_message(log, ChatKind::System, "", "", item_info::game_text(log.filter_words.empty() ? 756 : 755));
      break;
    }
    case 13: {
      const bool on = row.argument == 1;
      ORV_LOG(info, kLog, "chat: whispers {}", on ? "on" : "off");
      world.resource_mut<Chat>().whispers_blocked = !on;
      add_chat_message(world.resource_mut<ChatLog>(), ChatKind::System, "", "", item_info::game_text(on ? 268 : 267));
      break;
    }
    case 14: world.write(social_of(ui::SocialAction::Chat, 0)); break;
    default: break;
  }
}

bool hero_rides(const inventory::Inventory* inventory) {
  if (!inventory) return false;
  const items::Item* mount = inventory::item_at(*inventory, item_info::slot::kPet);
  if (!mount || mount->group != 13) return false;
  return mount->index == 2 || mount->index == 3 || mount->index == 4 || mount->index == 37;
}

void maybe_gesture(Line& l) {
  const GestureRow* row = gesture_in(l.text);
  if (!row) return;
  const auto hero = hero_view(l.world);
  if (!hero) return;
  // Walking, acting or riding heroes play no gesture (the line still goes out); off its mount
  // a hero may.
  if (!hero->state->path.empty() || hero->state->goal || hero->state->cast_hold > 0.0f) return;
  if (!hero->state->mount_off && hero_rides(l.world.get_resource<inventory::Inventory>())) return;
  std::uint64_t action = row->action;
  if (l.stats && l.stats->class_code == 3 && action < 217) ++action;
  l.world.write(Gesture{gesture_direction(hero->yaw_degrees), action, row->code});
}

void handle_said(engine::World& world, const Said& said) {
  Line l{world, std::string(cut_at_boundary(said.text, kSaidTextCap)), world.get_resource<canvas::Stats>(),
         world.get_resource<net::Server>()};
  const std::string hero_name = l.stats ? l.stats->name : std::string();
  if (said.to) {
    send_whisper(l.server, world.resource_mut<ChatLog>(), hero_name, *said.to, l.text);
    return;
  }
  if (auto definition = macro_definition(l.text)) {
    define_macro(world, l.text, *definition);
    return;
  }
  const std::string_view trimmed = shell::trim(l.text);
  if (shell::equals_ascii_ignoring_case(trimmed, "/gm") || shell::equals_ascii_ignoring_case(trimmed, "/bug")) return;
  if (auto notice = level_reset_notice(l.text, net::world_offset() == 0)) {
    ORV_LOG(info, kLog, "chat: {}: no level resets", l.text);
    post_notice(world.resource_mut<ChatLog>(), *notice, kNoticeBlue);
    return;
  }
  if (auto match = match_slash_command(l.text)) {
    const auto* terrain = world.get_resource<world::TerrainMap>();
    const std::uint16_t map = terrain ? terrain->record.map : 0;
    const std::uint8_t code = match->row->code;
    if (zaldrin_map(map) && (code < 10 || code > 13)) {
      l.refuse(item_info::game_text(1150), kNoticeBlue);
      l.to_server(l.text);
      return;
    }
    if (code <= 9) {
      if (auto refusal = command_refusal(l, code)) {
        l.refuse(refusal->first, refusal->second);
        if (code == 9) l.to_server(l.text);
        return;
      }
    }
    command_effect(l, *match->row, match->argument);
    return;
  }
  if (auto item = item_by_slash_name(l.text)) {
    ORV_LOG(info, kLog, "chat: item help {} -> {}/{}", item->name, item->group, item->index);
    world.init_resource<tooltip::ItemHelp>();
    world.resource_mut<tooltip::ItemHelp>().kind = tooltip::ItemKind{item->group, item->index};
    world.init_resource<ui::Panes>();
    world.resource_mut<ui::Panes>().open("item help", 0.0f, 0.0f, 0.0f, 0.0f);
    world.write(audio::Sfx{"Sound/iButtonClick.wav"});
    return;
  }
  // A line for the server may carry what the player says: only its first word is logged.
  if (l.text.starts_with("/")) ORV_LOG(info, kLog, "chat: to the server: {} ({} bytes)", first_word(l.text), l.text.size());
  maybe_gesture(l);
  const engine::Time* time = world.get_resource<engine::Time>();
  send_typed_line(l.server, l.stats, l.text, world.init_resource<chatwin::PostGate>(), world.resource_mut<ChatLog>(),
                  time ? time->elapsed_secs : 0.0f);
}

}  // namespace

const std::vector<SlashRow>& slash_commands() {
  static const std::vector<SlashRow> rows = {
      {{258, 259}, {"/trade", "/exchange"}, 0, 0},
      {{256}, {"/party", "/pt"}, 1, 0},
      {{254}, {"/guild"}, 2, 0},
      {{1354}, {"/alliance", "/union"}, 3, 0},
      {{1356}, {"/hostilities", "/rival"}, 4, 0},
      {{1357}, {"/suspend hostilities", "/rivaloff"}, 5, 0},
      {{908}, {"/duelchallenge", "/duelstart"}, 6, 0},
      {{909}, {"/duelcancel", "/duelend"}, 7, 0},
      {{1117}, {"/personal store", "/personalshop"}, 8, 0},
      {{1118}, {"/buy", "/purchase"}, 9, 0},
      {{1136}, {"/view store on"}, 10, 1},
      {{1137}, {"/view store off"}, 10, 0},
      {{260}, {"/warp", "/move"}, 11, 0},
      {{753}, {"/filter"}, 12, 0},
      {{264}, {"/whisper off"}, 13, 0},
      {{265}, {"/whisper on"}, 13, 1},
      {{}, {"/chat"}, 14, 0},
  };
  return rows;
}

const std::vector<GestureRow>& gesture_words() {
  static const std::vector<GestureRow> rows = {
      {{}, text_range(270, 277), 187, 131},
      {{}, text_range(278, 280), 189, 132},
      {{}, text_range(281, 286), 191, 133},
      {{}, text_range(287, 290), 197, 134},
      {{}, text_range(292, 295), 195, 135},
      {{}, text_range(296, 302), 199, 136},
      {{";"}, text_range(303, 305), 203, 139},
      {{"T_T"}, text_range(306, 309), 201, 137},
      {{"-.-", "-_-"}, text_range(310, 311), 205, 140},
      {{"^^", "^.^", "^_^"}, text_range(312, 316), 209, 142},
      {{}, {317, 319, 320, 321}, 193, 138},
      {{}, text_range(322, 325), 207, 141},
      {{}, text_range(326, 329), 211, 143},
      {{}, text_range(330, 334), 213, 144},
      {{}, text_range(335, 337), 215, 145},
      {{}, text_range(339, 341), 217, 146},
      {{}, text_range(342, 343), 218, 147},
      {{}, text_range(344, 347), 228, 148},
  };
  return rows;
}

std::optional<SlashMatch> match_slash_command(std::string_view line) {
  const std::string lowered = shell::unicode_lower(line);
  const auto matches = [&](std::string_view word) {
    return lowered == word || (lowered.size() > word.size() && lowered.starts_with(word) && lowered[word.size()] == ' ');
  };
  for (const SlashRow& row : slash_commands()) {
    std::vector<std::string> words;
    for (std::uint32_t n : row.texts) {
      std::string word = shell::unicode_lower(item_info::game_text(n));
      if (!word.empty() && word.starts_with("/")) words.push_back(std::move(word));
    }
    for (std::string_view alias : row.aliases)
      if (alias.starts_with("/")) words.emplace_back(alias);
    for (const std::string& word : words) {
      if (!matches(word)) continue;
      const std::string_view rest = word.size() < line.size() ? line.substr(word.size()) : std::string_view();
      return SlashMatch{&row, std::string(shell::trim(rest))};
    }
  }
  return std::nullopt;
}

const GestureRow* gesture_in(std::string_view line) {
  for (const GestureRow& row : gesture_words()) {
    for (std::string_view alias : row.aliases)
      if (line.find(alias) != std::string_view::npos) return &row;
    for (std::uint32_t n : row.texts) {
      const std::string word = item_info::game_text(n);
      if (!word.empty() && line.find(word) != std::string_view::npos) return &row;
    }
  }
  return nullptr;
}

std::uint8_t gesture_direction(float yaw_degrees) {
  float yaw = std::fmod(yaw_degrees, 360.0f);
  if (yaw < 0.0f) yaw += 360.0f;
  const float step = std::clamp((yaw + 22.5f) / 45.0f + 1.0f, 0.0f, 255.0f);
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(step) & 7u);
}

std::optional<std::string> level_reset_notice(std::string_view line, bool asked) {
  const std::string_view word = first_word(line);
  if (!asked || word.size() != 6 || !shell::equals_ascii_ignoring_case(word, "/reset")) return std::nullopt;
  return "No level resets here. /resetstats gives all your stat points back, free.";
}

std::optional<ItemKindFound> item_by_slash_name(std::string_view line) {
  if (!line.starts_with("/")) return std::nullopt;
  const std::string_view name = line.substr(1);
  if (name.empty()) return std::nullopt;
  for (std::uint8_t group = 0; group <= 15; ++group) {
    for (std::uint16_t index = 0; index < 512; ++index) {
      const auto def = items::item_def(group, index);
      if (!def || def->name.size() != name.size() || !shell::equals_ascii_ignoring_case(def->name, name)) continue;
      if (!items::item_model_file(group, index)) continue;
      if (!shell::content_enabled(shell::item_content_tier(group, index))) continue;
      return ItemKindFound{group, index, std::string(def->name)};
    }
  }
  return std::nullopt;
}

std::optional<std::string> social_target(engine::World& world, std::string_view line,
                                         const std::function<ui::Social(std::uint16_t index, const std::string& name)>& make) {
  const auto hero = hero_view(world);
  struct Candidate {
    engine::Entity e;
    std::uint16_t index;
    std::string name;
    float yaw;
  };
  std::optional<Candidate> found;
  if (hero) {
    const auto near = [&](const actors::Actor& a) {
      return std::max(std::abs(a.tile.first - hero->state->tile.first), std::abs(a.tile.second - hero->state->tile.second)) <= 1;
    };
    const auto* hovered = world.get_resource<combat::Hovered>();
    if (hovered && hovered->entity)
      if (const auto* a = world.get<actors::Actor>(*hovered->entity); a && a->kind == actors::ActorKind::Player && near(*a))
        found = Candidate{*hovered->entity, a->index, a->name, 0.0f};
    if (!found) {
      const float hero_yaw = hero->yaw_degrees * std::numbers::pi_v<float> / 180.0f;
      for (auto [e, a, t] : world.query<const actors::Actor, const engine::Transform>()) {
        if (a.kind != actors::ActorKind::Player || !near(a)) continue;
        const float yaw = player::heading_degrees(t.rotation) * std::numbers::pi_v<float> / 180.0f;
        float d = std::fmod(yaw - hero_yaw, 2.0f * std::numbers::pi_v<float>);
        if (d < 0.0f) d += 2.0f * std::numbers::pi_v<float>;
        if (std::abs(d - std::numbers::pi_v<float>) < 0.5f) {
          found = Candidate{e, a.index, a.name, yaw};
          break;
        }
      }
    }
  }
  if (!found) {
    ORV_LOG(info, kLog, "chat: {}: nobody pointed at", line);
    return std::nullopt;
  }
  ORV_LOG(info, kLog, "chat: {} -> {}", line, found->name);
  world.write(make(found->index, found->name));
  return found->name;
}

void said_line_interpreter(engine::World& world) {
  std::vector<Said> lines;
  for (const Said& said : world.read<Said>()) lines.push_back(said);
  for (const Said& said : lines) handle_said(world, said);
}

}  // namespace orv::chat
