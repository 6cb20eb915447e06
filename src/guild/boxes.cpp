/*
 * Turns clicks, typed codes and answers into guild packets. A press reaches guild_buttons through
 * the Btn component on the button's entity; it acts at once, opens a pane, or asks a question
 * whose id and value come back to guild_answers as a ui::Answer. Leaving, disbanding and kicking
 * end in the code box, and code_ok sends the code for the name held in Guild::target_name, so that
 * name must be set before the box is opened. guild_social handles requests aimed at another player
 * and needs no pane.
 */
#include "guild/boxes.hpp"

#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "guild/guild_core.hpp"
#include "guild/guild_window.hpp"
#include "guild/master.hpp"
#include "guild/widgets.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "net/server.hpp"
#include "net/wire.hpp"
#include "player_core/gestures.hpp"
#include "player_core/hero_control.hpp"
#include "ui/asks.hpp"
#include "ui/components.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"

#include <algorithm>

namespace orv::guild {
namespace {

// The id and value are the only link between a question and its answer: guild_answers picks its
// branch by the id and unpacks the value, so both sides must agree on each.
void ask(engine::World& world, std::string_view id, std::int32_t value, std::string text) {
  world.resource_mut<ui::Asks>().question(id, value, std::move(text));
}

// Expects target_name to be set by now, since code_ok reads it when the code is confirmed. It also
// asks for the focus to go to the code field.
void open_code_box(engine::World& world) {
  world.resource_mut<ui::Panes>().open(kCodePane, 205, 100, 230, 150);
  world.resource_mut<FocusNext>().field = std::pair{std::string(kCodePane), std::string("code")};
}

// The Btn is put on the same entity as the picture, which is how guild_buttons finds it when its
// Interaction changes.
void picture_button(ui::Painter& p, std::string_view file, float x, float y, Btn btn) {
  const engine::Entity e = p.picture_button(file, {x, y, 54, 30}, ui::Source{0, 0, 54, 30}, 42, ui::Frames{54.0f, 30.0f});
  p.commands.entity(e).insert(btn);
}

std::string hero_name(const engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  return stats ? stats->name : std::string();
}

// The 8-way direction index of a tile step, in the hero's step order; 0 for no step.
std::uint8_t step_direction(int dx, int dy) {
  // The position in this table is the value sent, so the order must stay. A step of (1, 0) gives
  // 3; (-1, -1) gives 0, the same as no step.
  constexpr int kSteps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
  for (std::uint8_t d = 0; d < 8; ++d)
    if (kSteps[d][0] == dx && kSteps[d][1] == dy) return d;
  return 0;
}

// The second byte is the packet's whole length, 7, and the index goes high byte first: 0x0123 is
// sent as 01 23.
void relationship_request(engine::World& world, std::uint8_t kind, std::uint8_t type, std::uint16_t index) {
  ORV_LOG(info, kLog, "guild: relationship {}/{} to {}", kind, type, index);
  send_guild_packet(world, {0xC1, 0x07, 0xE5, kind, type, static_cast<std::uint8_t>(index >> 8),
                            static_cast<std::uint8_t>(index & 0xFF)});
}

// Ending a hostility bows toward the other player first: the hero turns to them (when they are
// in view) and plays gesture 217, told to the server as 146. Nothing at all without a hero.
bool bow_toward(engine::World& world, std::uint16_t index) {
  std::optional<engine::Entity> hero;
  player::Tile hero_tile{0, 0};
  for (auto [e, p] : world.query<const player::Player>()) {
    hero = e;
    hero_tile = p.tile;
  }
  if (!hero) return false;
  int dx = 0, dy = 0;
  if (const auto* actors = world.get_resource<actors::Actors>())
    if (const auto e = actors->find(index))
      if (const auto* a = world.get<actors::Actor>(*e)) {
        // Each difference is cut down to its sign, so a distant player still gives one of the
        // eight steps. From (10, 10) to (14, 7) the step is (1, -1), which is direction 2 and a
        // heading of 45 degrees.
        dx = (a->tile.first > hero_tile.first) - (a->tile.first < hero_tile.first);
        dy = (a->tile.second > hero_tile.second) - (a->tile.second < hero_tile.second);
      }
  const std::uint8_t direction = step_direction(dx, dy);
  // With the other player out of view or on the same tile the hero keeps the present heading, but
  // the gesture below still goes out, with direction 0.
  if (dx != 0 || dy != 0)
    if (auto* place = world.get_mut<engine::Transform>(*hero))
      place->rotation = player::heading_rotation(45.0f * (static_cast<float>(direction) - 1.0f));
  world.write(chat::Gesture{direction, 217, 146});
  return true;
}

}  // namespace

// The height returned by msgbox_frame places the two buttons. The field's name "code" together
// with the pane id forms the key that code_ok, code_submit and the cancel button look up.
void draw_code_box(ui::Painter& p, engine::World& world) {
  if (!world.resource<ui::Panes>().is_open(kCodePane)) return;
  const float y = msgbox_frame(p, 2);
  p.text(item_info::game_text(427), {205, 135, 230}, engine::colors::white, ui::Justify::Centre, 42);
  p.plain_label(i18n::tr("guild.enter_your_security_code_if"), {205, 151, 230}, engine::colors::white,
                ui::Justify::Centre, 42);
  p.fill({270, 170, 100, 16}, engine::colors::black, 42);
  p.field_box("code", {275, 172, 90, 14}, 10, true, 43);
  picture_button(p, "newui_button_ok.OZT", 235, y, {Btn::Kind::CodeOk});
  picture_button(p, "newui_button_cancel.OZT", 350, y, {Btn::Kind::CodeCancel});
}

// Each choice carries its rank byte as the button's value, 64 or 32, which the Appoint branch
// later packs into its question.
void draw_rank_box(ui::Painter& p, engine::World& world) {
  if (!world.resource<ui::Panes>().is_open(kRankPane)) return;
  const float y = msgbox_frame(p, 3);
  guild_button(p, item_info::game_text(1311), {230, 130, 180}, {Btn::Kind::Appoint, kOfficerHigh}, 42);
  guild_button(p, item_info::game_text(1312), {230, 165, 180}, {Btn::Kind::Appoint, kOfficerLow}, 42);
  picture_button(p, "newui_button_cancel.OZT", 293, y, {Btn::Kind::RankCancel});
}

// Reached both from the OK button and from Enter in the field. An untouched field has no entry in
// the texts, and the packet then goes out with an empty code.
void code_ok(engine::World& world) {
  ui::Fields& fields = world.resource_mut<ui::Fields>();
  std::string code;
  const ui::FieldKey key(std::string(kCodePane), "code");
  if (auto it = fields.texts.find(key); it != fields.texts.end()) {
    code = std::move(it->second);
    fields.texts.erase(it);
  }
  // The caret and the focus belong to the same key as the text; they are dropped with it so that
  // the closed box no longer takes the typing.
  fields.carets.erase(key);
  if (fields.focus == key) fields.focus.reset();
  world.resource_mut<ui::Panes>().close(kCodePane);
  const std::string target = world.resource<Guild>().target_name;
  ORV_LOG(info, kLog, "guild: 53 for {}", target);
  std::vector<std::uint8_t> packet = security_code_packet(target, code);
  std::fill(code.begin(), code.end(), '\0');
  send_guild_packet(world, packet);
  std::fill(packet.begin(), packet.end(), 0);
}

void guild_buttons(engine::World& world) {
  std::optional<Btn> pressed;
  // Only interactions that changed are looked at, so holding a button down does not repeat its
  // action. If several are pressed at once, the first one found wins.
  for (auto [e, b, interaction] : world.query<const Btn, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed && !pressed) pressed = b;
  if (!pressed) return;
  ORV_LOG(info, kLog, "guild: button {}", btn_text(*pressed));
  const Guild& g = world.resource<Guild>();
  // The selection is a plain row number and may outlive a shorter roster, hence the range check; a
  // stale row counts as no selection.
  const RosterMember* selected =
      g.selected_member && *g.selected_member < g.roster.size() ? &g.roster[*g.selected_member] : nullptr;
  const bool master = g.hero_in_guild && g.hero_status == kGuildMaster;
  const GuildRecord* own = own_guild_info(g);
  // An alliance bears the name of the guild that heads it, so equal names mark the hero's guild as
  // the head.
  const bool heads_alliance = own && own->name == own->alliance;
  // The 0 stands in when nothing is selected; the branches that use the row check for a selected
  // member first.
  const std::int32_t row = g.selected_member ? static_cast<std::int32_t>(*g.selected_member) : 0;
  switch (pressed->kind) {
    case Btn::Kind::Create: press_create(world); break;
    case Btn::Kind::Back: press_back(world); break;
    case Btn::Kind::Next: press_next(world); break;
    case Btn::Kind::Tab: {
      Guild& m = world.resource_mut<Guild>();
      m.tab = pressed->value;
      // The member list is asked for on each press of tab 1. The alliance list is asked for only
      // while alliance_asked is false, and only if the guild has an alliance.
      if (m.tab == 1) send_guild_packet(world, members_request());
      else if (m.tab == 2 && !m.alliance_asked && own && !own->alliance.empty()) {
        m.alliance_asked = true;
        send_guild_packet(world, alliance_request());
      }
      break;
    }
    case Btn::Kind::Row: {
      Guild& m = world.resource_mut<Guild>();
      // Pressing the selected row again clears the selection: with row 3 selected, 3 gives none
      // and 5 gives 5.
      m.selected_member = m.selected_member == pressed->value ? std::nullopt : std::optional<std::size_t>(pressed->value);
      break;
    }
    case Btn::Kind::AllyRow: {
      Guild& m = world.resource_mut<Guild>();
      m.selected_ally = m.selected_ally == pressed->value ? std::nullopt : std::optional<std::size_t>(pressed->value);
      break;
    }
    // A master who heads an alliance is only told a text. Any other master is asked to confirm the
    // disbanding first, and a member goes straight to the code box. The target is the hero's own
    // name in both cases.
    case Btn::Kind::Out:
      if (master) {
        if (heads_alliance) {
          world.resource_mut<ui::Asks>().tell(item_info::game_text(1270));
        } else {
          world.resource_mut<Guild>().target_name = hero_name(world);
          ask(world, "guild.disband", 0,
              item_info::game_text(1363) + "\n" + item_info::game_text(1364) + "\n" + item_info::game_text(1365) + "\n" +
                  item_info::game_text(1366));
        }
      } else {
        world.resource_mut<Guild>().target_name = hero_name(world);
        open_code_box(world);
      }
      break;
    case Btn::Kind::Position:
      if (selected && selected->role != kGuildMaster && master) {
        ORV_LOG(info, kLog, "guild: rank chooser for {}", selected->name);
        // The row is stored apart from the selection, because the appointment comes with a later
        // press and must still mean the member the chooser was opened for.
        world.resource_mut<Guild>().rank_row = *g.selected_member;
        world.resource_mut<ui::Panes>().open(kRankPane, 205, 100, 230, 160);
      }
      break;
    case Btn::Kind::Dissolve:
      // Only the two officer ranks can be taken away; for a plain member or the master the press
      // does nothing.
      if (selected && (selected->role == kOfficerHigh || selected->role == kOfficerLow) && master)
        ask(world, "guild.dissolve", row, item_info::game_text_fmt(1367, {selected->name}) + "\n" + item_info::game_text(1368));
      break;
    case Btn::Kind::Release:
      if (selected && selected->role != kGuildMaster && master)
        ask(world, "guild.kick", row, item_info::game_text_fmt(1367, {selected->name}) + "\n" + item_info::game_text(1369));
      break;
    case Btn::Kind::AllyKick: {
      const std::string ours = own ? own->name : std::string();
      // The hero's own guild cannot be kicked from the list; leaving has its own button.
      if (g.selected_ally && *g.selected_ally < g.alliance.size() && g.alliance[*g.selected_ally].name != ours && master)
        ask(world, "guild.allykick", static_cast<std::int32_t>(*g.selected_ally),
            item_info::game_text_fmt(1423, {g.alliance[*g.selected_ally].name}) + "\n" + item_info::game_text(1369));
      break;
    }
    case Btn::Kind::AllyLeave:
      if (!master) break;
      // The head of the alliance gets a text instead of a packet. For another guild's master the
      // request goes out at once, without a question.
      if (heads_alliance) world.resource_mut<ui::Asks>().tell(item_info::game_text(1271));
      else send_guild_packet(world, leave_alliance_packet());
      break;
    case Btn::Kind::Appoint:
      world.resource_mut<ui::Panes>().close(kRankPane);
      if (g.rank_row < g.roster.size()) {
        const std::string rank = item_info::game_text(pressed->value == kOfficerHigh ? 1301 : 1302);
        // Rank and row share one number: rank 64 for row 3 is 64 * 256 + 3 = 16387, and
        // guild_answers gets them back as 16387 / 256 = 64 and 16387 % 256 = 3. The row therefore
        // has to stay below 256.
        ask(world, "guild.appoint", static_cast<std::int32_t>(pressed->value * 256 + g.rank_row),
            item_info::game_text_fmt(1314, {g.roster[g.rank_row].name, rank}) + "\n" + item_info::game_text(1315));
      }
      break;
    case Btn::Kind::RankCancel: world.resource_mut<ui::Panes>().close(kRankPane); break;
    case Btn::Kind::CodeOk: code_ok(world); break;
    // Clears the same text, caret and focus as code_ok but sends nothing, so the next opening
    // starts with an empty field.
    case Btn::Kind::CodeCancel: {
      ui::Fields& fields = world.resource_mut<ui::Fields>();
      const ui::FieldKey key(std::string(kCodePane), "code");
      fields.texts.erase(key);
      fields.carets.erase(key);
      if (fields.focus == key) fields.focus.reset();
      world.resource_mut<ui::Panes>().close(kCodePane);
      break;
    }
  }
}

// The answers are copied out before any is handled, since handling them changes resources and
// opens panes. Ids without the "guild." prefix are left to others.
void guild_answers(engine::World& world) {
  std::vector<ui::Answer> answers;
  for (const ui::Answer& a : world.read<ui::Answer>())
    if (a.id.starts_with("guild.")) answers.push_back(a);
  for (const ui::Answer& a : answers) {
    const std::uint8_t yes = a.button;
    const auto v = static_cast<std::uint32_t>(a.value);
    const Guild& g = world.resource<Guild>();
    if (a.id == "guild.war") {
      send_guild_packet(world, {0xC1, 0x04, 0x61, yes});
      // Only a refusal clears the pending war here; after a yes the entry stays.
      if (!yes) world.resource_mut<Guild>().war.reset();
    } else if (a.id == "guild.rel") {
      // The value holds four packet bytes with the answer set between the two pairs: 0x01020123
      // with yes = 1 is sent as 01 02 01 01 23 after the E6.
      send_guild_packet(world, {0xC1, 0x08, 0xE6, static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                                yes, static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
    } else if (a.id == "guild.join") {
      send_guild_packet(world, {0xC1, 0x06, 0x51, yes, static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
    } else if (a.id == "guild.kick") {
      // The roster can change while the question is open, so the row is checked again before it is
      // used.
      if (yes && (v % 256) < g.roster.size()) {
        world.resource_mut<Guild>().target_name = g.roster[v % 256].name;
        open_code_box(world);
      }
    } else if (a.id == "guild.disband") {
      // The target name was already set to the hero's own when the question was asked.
      if (yes) open_code_box(world);
    } else if (a.id == "guild.appoint") {
      if (yes && (v % 256) < g.roster.size()) {
        const RosterMember& m = g.roster[v % 256];
        const auto rank = static_cast<std::uint8_t>(v / 256);
        ORV_LOG(info, kLog, "guild: appoint {} as {}", m.name, rank);
        // The action byte tells a first appointment from a change: 1 for a member whose role is 0,
        // 2 for one who already has a role.
        send_guild_packet(world, rank_packet(m.role != 0 ? 2 : 1, rank, m.name));
        // The list is asked for again right after the change, so that the roster does not have to
        // be edited here.
        send_guild_packet(world, members_request());
      }
    } else if (a.id == "guild.dissolve") {
      if (yes && (v % 256) < g.roster.size()) {
        send_guild_packet(world, rank_packet(3, 0, g.roster[v % 256].name));
        send_guild_packet(world, members_request());
      }
    } else if (a.id == "guild.allykick") {
      if (yes == 1 && v < g.alliance.size()) {
        std::vector<std::uint8_t> p{0xC1, 0x0C, 0xEB, 0x01};
        std::vector<std::uint8_t> name = net::zero_padded(g.alliance[v].name, 8);
        // Cuts a longer name so that the packet matches its length byte: 4 + 8 = 12 = 0x0C.
        name.resize(8);
        p.insert(p.end(), name.begin(), name.end());
        send_guild_packet(world, std::move(p));
      }
    }
  }
}

void code_submit(engine::World& world) {
  bool submitted = false;
  // Reads through all the messages without stopping early, and several submits in one run still
  // send the code once.
  for (const ui::Submit& s : world.read<ui::Submit>()) submitted |= s.pane == kCodePane && s.key == "code";
  if (submitted) code_ok(world);
}

void guild_social(engine::World& world) {
  std::vector<ui::Social> mine;
  for (const ui::Social& s : world.read<ui::Social>()) {
    const auto action = static_cast<std::uint8_t>(s.action);
    // Lets through only the actions handled here; the matches are copied first because sending and
    // bowing work on the world.
    if (action >= 4 && action <= 8) mine.push_back(s);
  }
  for (const ui::Social& s : mine) {
    switch (s.action) {
      case ui::SocialAction::Guild:
        ORV_LOG(info, kLog, "guild: asking {} to join", s.index);
        send_guild_packet(world, {0xC1, 0x05, 0x50, static_cast<std::uint8_t>(s.index >> 8), static_cast<std::uint8_t>(s.index)});
        break;
      case ui::SocialAction::Alliance: relationship_request(world, 1, 1, s.index); break;
      case ui::SocialAction::Rival: relationship_request(world, 2, 1, s.index); break;
      case ui::SocialAction::RivalOff:
        // The bow is written before the request goes out, and without a hero neither happens.
        if (bow_toward(world, s.index)) relationship_request(world, 2, 2, s.index);
        break;
      case ui::SocialAction::Soccer:
        // The target becomes part of a chat command line, so a name that fails the check for 8
        // characters ends here, and the log does not repeat it.
        if (!net::command_safe_name(s.target, 8)) {
          ORV_LOG(info, kLog, "guild: no trimmok ball challenge: the name is no guild's name");
          break;
        }
        ORV_LOG(info, kLog, "guild: challenging {} to trimmok ball", s.target);
        if (const auto* server = world.get_resource<net::Server>())
          net::send_chat_line(*server, hero_name(world), "/trimmokball " + s.target);
        break;
      default: break;
    }
  }
}

}  // namespace orv::guild
