/*
 * Turns the server's guild packets into the stored Guild state and into what the player sees: chat
 * notices, centre lines, questions, panes opened or closed, and gestures. guild_news drives it: it
 * decides from read-only state whether the frame has work, then repeats due info requests, clears
 * the members after a map switch and handles the kept events in the order read. Packets go to c1
 * or c2 by their head byte, and the larger kinds go on to a handler of their own. The handlers
 * share one News value with the world, the writable Guild and the frame's time.
 */
#include "guild/news.hpp"

#include "chat/centre_notices.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "guild/guild_core.hpp"
#include "item_info/game_text.hpp"
#include "login/scene/pictures.hpp"
#include "net/events.hpp"
#include "net/wire.hpp"
#include "player_core/gestures.hpp"
#include "player_core/hero_control.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "world/world_state.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <variant>

namespace orv::guild {
namespace {

constexpr engine::Color kRed = engine::Color::linear_rgba(1.0f, 0.1176f, 0.0f, 1.0f);
constexpr engine::Color kBlue = engine::Color::linear_rgba(0.3922f, 0.5882f, 1.0f, 1.0f);

// Built for one call of guild_news and holding references, so it must not be kept beyond that
// call. Guild is reset by assigning to it in place, which leaves the guild reference here usable.
struct News {
  engine::World& world;
  Guild& guild;
  float now = 0.0f;

  void notice(std::uint32_t text, engine::Color colour) {
    if (auto* log = world.get_resource_mut<chat::ChatLog>()) chat::post_notice(*log, item_info::game_text(text), colour);
  }
  // A line of the centre notices across the middle of the screen, highlighted (the war's start
  // and end; not the chat log, nor the small notice ring).
  void centre_line(std::string_view text) {
    if (auto* notices = world.get_resource_mut<chat::Notices>()) chat::push_wrapped_line(*notices, text, true);
  }
  void ask(std::string_view id, std::int32_t value, std::string text) {
    world.resource_mut<ui::Asks>().question(id, value, std::move(text));
  }
  // No Panes resource counts as closed, which also keeps close() from asking for one that is not
  // there.
  bool pane_open(std::string_view pane) {
    const auto* panes = world.get_resource<ui::Panes>();
    return panes && panes->is_open(pane);
  }
  // Panes is taken for writing only when the pane is open, so closing a closed one touches
  // nothing.
  void close(std::string_view pane) {
    if (pane_open(pane)) world.resource_mut<ui::Panes>().close(pane);
  }
  // The hero plays a gesture facing where it faces; nothing without a hero.
  void gesture(std::uint64_t action, std::uint8_t code) {
    for (auto [e, hero, place] : world.query<const player::Player, const engine::Transform>()) {
      world.write(chat::Gesture{player::direction_8_of(place.rotation), action, code});
      return;
    }
  }
  // The class code of the first player found, or 0 without a hero; the end of a war picks its
  // gesture by it.
  std::uint8_t pose_variant() {
    for (auto [e, hero] : world.query<const player::Player>()) return hero.class_code;
    return 0;
  }
  // Sends the first request for a guild's info, unless its record is known or a request is already
  // noted. The entry {now, 1} starts the count that asks_due and guild_news carry on. While the
  // entry stays, even after the last try, this method sends nothing more for that number.
  void ask_info(std::uint32_t number) {
    const auto id = static_cast<std::int32_t>(number);
    if (guild.guilds.contains(id) || guild.asked.contains(id)) return;
    ORV_LOG(info, kLog, "guild: 66 request {}", number);
    guild.asked[id] = {now, 1};
    send_guild_packet(world, guild_info_request(number));
  }
};

// A field starting at or past the packet's end gives an empty string: a member list of exactly 13
// bytes has nothing at offset 13, so its rival is empty.
std::string text_at(std::span<const std::uint8_t> p, std::size_t at, std::size_t width) {
  return at < p.size() ? net::string_from_field(p, at, width) : std::string();
}

void around_guilds(News& n, std::span<const std::uint8_t> p) {
  bool ours = false;
  // Both the packet's own count and its real length limit the loop. With a count of 3 in 30 bytes,
  // two records are read, as 5 + 24 fits and 5 + 36 does not.
  for (std::size_t i = 0; i < p[4] && 5 + 12 * (i + 1) <= p.size(); ++i) {
    const std::span<const std::uint8_t> r = p.subspan(5 + 12 * i, 12);
    const std::uint32_t number = net::le32(r, 0);
    const std::uint8_t role = r[4];
    const std::uint16_t index = net::be_index(r, 7);
    // Index 512 stands for the hero, whose guild goes into the hero fields and not into members.
    if (index == 512) {
      n.guild.hero_in_guild = true;
      n.guild.hero_guild_id = static_cast<std::int32_t>(number);
      n.guild.hero_status = role;
      if (const auto it = n.guild.guilds.find(n.guild.hero_guild_id); it != n.guild.guilds.end())
        ORV_LOG(info, kLog, "guild: me {} role {}", it->second.name, role);
    } else {
      ORV_LOG(info, kLog, "guild: {} is in guild {} role {}{}", index, number, role, (r[7] & 0x80) ? " (new)" : "");
      n.guild.members[index] = {static_cast<std::int32_t>(number), role};
    }
    // Tested after the branch above, so a record that has just put the hero into a guild counts
    // too.
    ours |= n.guild.hero_in_guild && n.guild.hero_guild_id == static_cast<std::int32_t>(number);
    n.ask_info(number);
  }
  // Asked once after the loop, however many records concern the hero's guild, and only while the
  // window showing the list is open.
  if (ours && n.pane_open("guild")) send_guild_packet(n.world, members_request());
}

// Replaces the whole roster. The 13 bytes checked by c2 cover the fixed fields up to the score;
// the records start at 24, so a shorter packet gives an empty list.
void members(News& n, std::span<const std::uint8_t> p) {
  std::vector<RosterMember> list;
  for (std::size_t i = 0; i < p[5] && 24 + 13 * (i + 1) <= p.size(); ++i) {
    const std::span<const std::uint8_t> r = p.subspan(24 + 13 * i, 13);
    // Byte 11 holds two values: 0x83 gives the flag true and the number 3.
    list.push_back({net::string_from_field(r, 0, 10), (r[11] & 0x80) != 0, static_cast<std::uint8_t>(r[11] & 0x7F), r[12]});
  }
  rank_order(list);
  n.guild.roster = std::move(list);
  n.guild.list_ok = p[4] != 0;
  n.guild.score = net::le32(p, 8);
  n.guild.rival = text_at(p, 13, 8);
  // The list is new and freshly ordered, so a selection made in the old one no longer holds.
  n.guild.selected_member.reset();
  ORV_LOG(info, kLog, "guild: list of {} (score {}, rival {})", n.guild.roster.size(), n.guild.score, n.guild.rival);
}

// Needs the 57 bytes checked by c1: the packed mark takes 32 bytes from offset 25 and so ends
// exactly there.
void info(News& n, std::span<const std::uint8_t> p) {
  const std::uint32_t number = net::le32(p, 4);
  GuildRecord rec{static_cast<std::int32_t>(number), text_at(p, 17, 8), text_at(p, 9, 8), unpack_mark(p.subspan(25, 32)), {}};
  // The same mark again keeps its picture; a new one gets a picture of its own.
  const auto known = n.guild.guilds.find(rec.id);
  if (known != n.guild.guilds.end() && known->second.mark == rec.mark && known->second.image) rec.image = known->second.image;
  else rec.image = mark_image(n.world, rec.mark);
  ORV_LOG(info, kLog, "guild: info {} {} alliance {}", number, rec.name, rec.alliance);
  // The answer ends the repeated requests for this number.
  n.guild.asked.erase(rec.id);
  if (n.guild.hero_in_guild && n.guild.hero_guild_id == rec.id)
    ORV_LOG(info, kLog, "guild: me {} role {}", rec.name, n.guild.hero_status);
  n.guild.guilds[rec.id] = std::move(rec);
}

// Names the asker by guild when that guild's record is known, and otherwise by the player's own
// name, since the info may not have arrived yet.
void relation_request(News& n, std::uint8_t kind, std::uint8_t type, std::uint16_t index) {
  ORV_LOG(info, kLog, "guild: relationship request {}/{} from {}", kind, type, index);
  const Guild& g = n.guild;
  std::optional<std::int32_t> number;
  if (index == 512) {
    if (g.hero_in_guild) number = g.hero_guild_id;
  } else if (const auto it = g.members.find(index); it != g.members.end()) {
    number = it->second.guild_id;
  }
  std::string name;
  if (const auto it = number ? g.guilds.find(*number) : g.guilds.end(); it != g.guilds.end()) name = it->second.name;
  else name = player_name_of(n.world, index);
  const std::uint32_t t = kind == 1 ? (type == 1 ? 1281 : 1282) : (type == 1 ? 1286 : 1285);
  // The question carries the whole request in one number so that the answer can be matched to it:
  // kind 1, type 2 from index 300 gives 0x0102012C.
  const std::uint32_t value = (std::uint32_t{kind} << 24) | (std::uint32_t{type} << 16) | index;
  n.ask("guild.rel", static_cast<std::int32_t>(value),
        item_info::game_text_fmt(kind == 1 ? 1280 : 1284, {name}) + "\n" + item_info::game_text(t) + "\n" +
            item_info::game_text(1283));
}

void relation_result(News& n, std::uint8_t kind, std::uint8_t type, std::uint8_t result) {
  ORV_LOG(info, kLog, "guild: relationship result {}/{} = {}", kind, type, result);
  // Stays the text for a result that no case below names.
  std::uint32_t text = 1328;
  switch (result) {
    // Success has four texts: kind 1 gives 1381 or 1382 and kind 2 gives 1383 or 1384, the higher
    // of each pair for type 2.
    case 1: text = 1381 + (kind == 2 ? 2 : 0) + (type == 2 ? 1 : 0); break;
    case 16: text = 1637; break;
    case 17: text = 1386; break;
    case 27: text = 1333; break;
    case 28: text = 1329; break;
    case 29: text = 1331; break;
    case 30: text = 1287; break;
    case 32: text = 1268; break;
    default:
      // Results 21 to 26 map in order to texts 1250 to 1255.
      if (result >= 21 && result <= 26) text = 1229 + result;
      break;
  }
  n.notice(text, result == 1 ? kBlue : kRed);
  if (result != 1) return;
  send_guild_packet(n.world, members_request());
  // The alliance held may be out of date now. It is asked for at once when its tab is showing;
  // otherwise the flag stays false, marking it as not yet asked for.
  n.guild.alliance_asked = false;
  if (n.pane_open("guild") && n.guild.tab == 2) {
    n.guild.alliance_asked = true;
    send_guild_packet(n.world, alliance_request());
  }
}

// guild_packet vouches for only three bytes on most codes, so a case checks the length before it
// reads further, and a packet too short for its case is mostly ignored.
void c1(News& n, std::span<const std::uint8_t> p) {
  Guild& g = n.guild;
  const std::uint8_t code = p[2];
  const std::size_t size = p.size();
  switch (code) {
    case 0x0D:
      if (size >= 13 && p[3] == 2) {
        std::string text = text_at(p, 13, 256);
        ORV_LOG(info, kLog, "guild: notice '{}'", text);
        g.notices.push_back(std::move(text));
      }
      break;
    case 0x50:
      if (size >= 5) {
        const std::uint16_t index = net::be_index(p, 3);
        ORV_LOG(info, kLog, "guild: join request from {}", index);
        n.ask("guild.join", index, player_name_of(n.world, index) + "\n" + item_info::game_text(429));
      }
      break;
    case 0x51:
      if (size >= 4) {
        ORV_LOG(info, kLog, "guild: join result {}", p[3]);
        // Results 0 to 7 map to texts 503 to 510, and only 1 is shown in blue; higher values show
        // nothing.
        if (p[3] < 8) n.notice(503u + p[3], p[3] == 1 ? kBlue : kRed);
      }
      break;
    case 0x53:
      if (size >= 4) {
        ORV_LOG(info, kLog, "guild: kick result {}", p[3]);
        if (p[3] < 5) n.notice(511u + p[3], kRed);
        // With these two results the hero is no longer in the guild, so the own-guild state and
        // its window go together.
        if (p[3] == 1 || p[3] == 4) {
          forget_own_guild(g);
          n.close("guild");
        }
      }
      break;
    case 0x54:
      ORV_LOG(info, kLog, "guild: master dialog");
      // A fresh Maker goes in before the pane opens, so the dialog does not start with entries
      // from an earlier time.
      n.world.insert_resource(Maker{});
      n.world.resource_mut<ui::Panes>().open_right("guildmaster");
      break;
    case 0x56:
      if (size >= 4) {
        ORV_LOG(info, kLog, "guild: 56 success {} ({})", p[3], size >= 5 ? p[4] : 0);
        // A refusal leaves the dialog open, so what was entered is still there for another try.
        if (p[3] != 0) n.close("guildmaster");
        else n.notice(516, kRed);
      }
      break;
    case 0x5D:
      if (size >= 5) {
        const std::uint16_t index = net::be_index(p, 3);
        ORV_LOG(info, kLog, "guild: {} left (master {})", index, (p[3] & 0x80) != 0);
        // Another member's leaving drops just that entry; the hero's own clears the guild state
        // and closes the window.
        if (index != 512) g.members.erase(index);
        else {
          forget_own_guild(g);
          n.close("guild");
        }
        if (n.pane_open("guild")) send_guild_packet(n.world, members_request());
      }
      break;
    case 0x60:
      if (size >= 4) {
        ORV_LOG(info, kLog, "guild: war request result {}", p[3]);
        if (p[3] < 7) n.notice(519u + p[3], p[3] == 1 ? kBlue : kRed);
        // Any result but 1 means that no war comes of the request, so a stored one is dropped.
        if (p[3] != 1) g.war.reset();
      }
      break;
    case 0x61: {
      // The length is worked out by hand because a packet of three bytes can get here, and size -
      // 3 is unsigned: it must not be taken below zero.
      const std::string name = text_at(p, 3, std::min<std::size_t>(8, size > 3 ? size - 3 : 0));
      const std::uint8_t kind = size >= 12 ? p[11] : 0;
      ORV_LOG(info, kLog, "guild: {} challenges us ({})", name, kind);
      n.ask("guild.war", 0, item_info::game_text_fmt(430, {name}) + "\n" + item_info::game_text(kind == 1 ? 432 : 431));
      break;
    }
    case 0x62:
      if (size >= 13) {
        const std::string name = text_at(p, 3, 8);
        ORV_LOG(info, kLog, "guild: war on {} kind {} team {}", name, p[11], p[12]);
        n.centre_line(item_info::game_text_fmt(p[11] == 1 ? 533 : 526, {name}));
        // The war starts at 0:0. The kind is kept as a yes or no for the ball game, and the team
        // byte later decides which side is drawn in red.
        g.war = War{name, 0, 0, p[11] == 1, p[12]};
        n.gesture(228, 148);
      }
      break;
    case 0x63:
      if (size >= 4) {
        ORV_LOG(info, kLog, "guild: war with {} over ({})", text_at(p, 4, 8), p[3]);
        if (p[3] < 6) n.centre_line(item_info::game_text(527u + p[3]));
        else if (p[3] == 6) n.centre_line(item_info::game_text(480));
        // Result 6 has a line of its own and no gesture. Results 1, 2 and 4 cheer and the rest
        // play the other gesture, including values above 6, which show no line.
        if (p[3] != 6) {
          const bool cheer = p[3] >= 1 && p[3] <= 4 && p[3] != 3;
          // Class code 3 uses the next action number with the same code: a cheer is 208 with 141
          // instead of 207 with 141.
          n.gesture((cheer ? 207 : 201) + (n.pose_variant() == 3 ? 1 : 0), cheer ? 141 : 137);
        }
        g.war.reset();
      }
      break;
    case 0x64:
      if (size >= 5) {
        ORV_LOG(info, kLog, "guild: score {}:{}", p[3], p[4]);
        // A score without a running war has nowhere to go and is dropped.
        if (g.war) {
          g.war->ours = p[3];
          g.war->theirs = p[4];
        }
      }
      break;
    case 0x66:
      if (size >= 57) info(n, p);
      break;
    case 0xE5:
      if (size >= 7) relation_request(n, p[3], p[4], net::be_index(p, 5));
      break;
    case 0xE6:
      if (size >= 8) relation_result(n, p[3], p[4], p[5]);
      break;
    case 0xEB:
      if (size >= 5 && p[3] == 1) {
        ORV_LOG(info, kLog, "guild: alliance removal {}", p[4] != 0);
        // The list is emptied at once and asked for again, so the removed guild is not shown while
        // the answer is on its way.
        if (p[4] != 0) {
          g.alliance.clear();
          send_guild_packet(n.world, alliance_request());
        }
      }
      break;
    default: break;
  }
}

// These packets carry their code at offset 3, one byte later than those of c1.
void c2(News& n, std::span<const std::uint8_t> p) {
  switch (p[3]) {
    case 0x52:
      if (p.size() >= 13) members(n, p);
      break;
    case 0x65:
      if (p.size() >= 5) around_guilds(n, p);
      break;
    case 0xE9:
      if (p.size() >= 5) {
        std::vector<AllianceEntry> list;
        for (std::size_t i = 0; i < p[4]; ++i) {
          const auto record = login::parse_guild_record(i, p);
          // The first record that cannot be read ends the list; those before it are kept and still
          // replace the old alliance.
          if (!record) break;
          AllianceEntry entry{{record->cells.begin(), record->cells.end()}, {}, record->first, record->name};
          entry.image = mark_image(n.world, entry.mark);
          list.push_back(std::move(entry));
        }
        ORV_LOG(info, kLog, "guild: alliance of {}", list.size());
        n.guild.alliance = std::move(list);
        n.guild.selected_ally.reset();
      }
      break;
    default: break;
  }
}

// Whether a raw packet is one of the guild's, by its head, code and length (the decoding checks
// each kind's own minimum again).
bool guild_packet(std::span<const std::uint8_t> p) {
  if (p.size() >= 3 && (p[0] == 0xC1 || p[0] == 0xC3)) {
    switch (p[2]) {
      // This code is accepted only with 2 in the next byte; other packets with the same code are
      // left alone here.
      case 0x0D: return p.size() >= 13 && p[3] == 2;
      case 0x50: case 0x51: case 0x53: case 0x54: case 0x56: case 0x5D: case 0x60: case 0x61: case 0x62: case 0x63:
      case 0x64: case 0x66: case 0xE5: case 0xE6: case 0xEB: return true;
      default: return false;
    }
  }
  return p.size() >= 4 && (p[0] == 0xC2 || p[0] == 0xC4) && (p[3] == 0x52 || p[3] == 0x65 || p[3] == 0xE9);
}

// Guild numbers seen but unanswered whose next request is due: every 5 s, five requests in all.
std::vector<std::int32_t> asks_due(const Guild& guild, float now) {
  // Only guilds still needed are gathered, the hero's own and those of known members, so a number
  // whose members have all gone is not asked for again.
  std::vector<std::int32_t> unknown;
  if (guild.hero_in_guild && !guild.guilds.contains(guild.hero_guild_id)) unknown.push_back(guild.hero_guild_id);
  for (const auto& [index, member] : guild.members)
    if (!guild.guilds.contains(member.guild_id)) unknown.push_back(member.guild_id);
  std::vector<std::int32_t> due;
  for (std::int32_t id : unknown) {
    const auto it = guild.asked.find(id);
    // The count includes the first request: at 4 the fifth is sent and the count becomes 5, which
    // stops it. An answer erases the entry, so it is skipped as well.
    if (it == guild.asked.end() || now - it->second.first < 5.0f || it->second.second > 4) continue;
    // Several members may share one unknown guild, which must be asked for once and not once per
    // member.
    if (std::find(due.begin(), due.end(), id) == due.end()) due.push_back(id);
  }
  return due;
}

}  // namespace

void guild_news(engine::World& world) {
  const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
  // The record is taken for writing only in a frame that changes it, so the windows that show it
  // redraw (and copy it) only then.
  const Guild& seen = world.resource<Guild>();
  const std::vector<std::int32_t> due = asks_due(seen, now);
  bool switched = false;
  for ([[maybe_unused]] const world::MapSwitched& m : world.read<world::MapSwitched>()) switched = true;
  std::vector<net::NetEvent> events;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (std::holds_alternative<net::EnteredWorld>(event)) {
      events.push_back(event);
    } else if (const auto* gone = std::get_if<net::OutOfView>(&event)) {
      // Leaving players who are not in members change nothing here, so their event is not a reason
      // to write the Guild.
      if (std::any_of(gone->indexes.begin(), gone->indexes.end(), [&](std::uint16_t i) { return seen.members.contains(i); }))
        events.push_back(event);
    } else if (const auto* raw = std::get_if<net::Raw>(&event); raw && guild_packet(raw->bytes)) {
      events.push_back(event);
    }
  }
  if (due.empty() && !(switched && !seen.members.empty()) && events.empty()) return;
  Guild& guild = world.resource_mut<Guild>();
  News n{world, guild, now};
  for (std::int32_t id : due) {
    // asks_due returns only numbers that have an entry, and nothing has been erased since, so at()
    // finds each one.
    auto& [asked_at, count] = guild.asked.at(id);
    asked_at = now;
    ++count;
    ORV_LOG(info, kLog, "guild: 66 request {} again, no answer yet (try {})", static_cast<std::uint32_t>(id), count);
    send_guild_packet(world, guild_info_request(static_cast<std::uint32_t>(id)));
  }
  // Done before the events, so members reported in the same frame as the switch are kept.
  if (switched) guild.members.clear();
  for (const net::NetEvent& event : events) {
    if (std::holds_alternative<net::EnteredWorld>(event)) {
      // Entering the world forgets everything, request counts included. Packets later in the same
      // frame then fill the fresh state.
      guild = Guild{};
    } else if (const auto* gone = std::get_if<net::OutOfView>(&event)) {
      for (std::uint16_t index : gone->indexes) guild.members.erase(index);
    } else if (const auto* raw = std::get_if<net::Raw>(&event)) {
      const std::vector<std::uint8_t>& p = raw->bytes;
      if (p[0] == 0xC1 || p[0] == 0xC3) c1(n, p);
      else c2(n, p);
    }
  }
}

}  // namespace orv::guild
