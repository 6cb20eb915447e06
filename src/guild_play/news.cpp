/*
 * Applies the server's guild packets to the guild state and raises the notices, questions and pane
 * changes that follow from them. guild_news runs the pass: it repeats unanswered guild requests,
 * drops the players in view after a map switch, then takes the network events in order. Raw
 * packets go by their first byte to c1 or c2, which choose a case by the type byte and check the
 * length before reading further. The handlers share one News, which holds the world, the guild
 * state and the clock for that pass.
 */
#include "guild_play/news.hpp"

#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "guild_play/guild_core.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "net/wire.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "world/world_state.hpp"

#include <fmt/format.h>

#include <variant>

namespace orv::guild {
namespace {

constexpr engine::Color kRed = engine::Color::linear_rgba(1.0f, 0.1176f, 0.0f, 1.0f);
constexpr engine::Color kBlue = engine::Color::linear_rgba(0.3922f, 0.5882f, 1.0f, 1.0f);

// Lives for one pass of guild_news. The guild is held by reference, so a reset made in that pass
// is seen by the handlers that run after it.
struct News {
  engine::World& world;
  Guild& guild;
  float now = 0.0f;

  void notice(std::uint32_t text, engine::Color colour) {
    if (auto* log = world.get_resource_mut<chat::ChatLog>()) chat::post_notice(*log, item_info::game_text(text), colour);
  }
  void chat_line(std::string text) {
    if (auto* log = world.get_resource_mut<chat::ChatLog>()) chat::post_notice(*log, std::move(text), kBlue);
  }
  // The id says which question is asked and the value carries what the answer will need, such as
  // the player's index. Questions queue up, so a second one does not replace the first.
  void ask(std::string_view id, std::int32_t value, std::string text) {
    ui::Ask a;
    a.text = std::move(text);
    a.id = std::string(id);
    a.value = value;
    a.two_buttons = true;
    world.resource_mut<ui::Asks>().queue.push_back(std::move(a));
  }
  bool pane_open(std::string_view pane) {
    const auto* panes = world.get_resource<ui::Panes>();
    return panes && panes->is_open(pane);
  }
  void close(std::string_view pane) {
    if (pane_open(pane)) world.resource_mut<ui::Panes>().close(pane);
  }
  // Sends the first request for an unknown guild and notes its time. A guild already known or
  // already asked for is passed over; guild_news does the repeats.
  void ask_info(std::uint32_t number) {
    const auto id = static_cast<std::int32_t>(number);
    if (guild.guilds.contains(id) || guild.asked.contains(id)) return;
    ORV_LOG(info, kLog, "guild: 66 request {}", number);
    guild.asked[id] = {now, 1};
    send_guild_packet(world, guild_info_request(number));
  }
};

// An offset at or past the end gives an empty string, so short packets lose the text but are still
// handled.
std::string text_at(std::span<const std::uint8_t> p, std::size_t at, std::size_t width) {
  return at < p.size() ? net::string_from_field(p, at, width) : std::string();
}

void around_guilds(News& n, std::span<const std::uint8_t> p) {
  bool ours = false;
  // The count byte is not enough: a record must also fit in the packet. With a count of 3 and 29
  // bytes, two records of 12 fit after the 5 header bytes and the third is skipped.
  for (std::size_t i = 0; i < p[4] && 5 + 12 * (i + 1) <= p.size(); ++i) {
    const std::span<const std::uint8_t> r = p.subspan(5 + 12 * i, 12);
    const std::uint32_t number = net::le32(r, 0);
    const std::uint8_t role = r[4];
    const std::uint16_t index = net::be_index(r, 7);
    // Index 512 is our own player, whose membership is kept apart from that of the players in
    // view.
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
    // Set by our own record or by another player's in the same guild. It is tested after our own
    // membership is updated, so a guild joined in this packet counts.
    ours |= n.guild.hero_in_guild && n.guild.hero_guild_id == static_cast<std::int32_t>(number);
    n.ask_info(number);
  }
  // Asked once after the loop, however many records belong to our guild.
  if (ours && n.pane_open("guild")) send_guild_packet(n.world, members_request());
}

// Replaces the roster with the list in the packet. The caller must have checked for 13 bytes, as
// the score is read from bytes 8 to 11 even when the list is empty.
void members(News& n, std::span<const std::uint8_t> p) {
  std::vector<RosterMember> list;
  for (std::size_t i = 0; i < p[5] && 24 + 13 * (i + 1) <= p.size(); ++i) {
    const std::span<const std::uint8_t> r = p.subspan(24 + 13 * i, 13);
    // Byte 11 holds two things: 0x83 means online on server 3, the high bit being the online flag.
    list.push_back({net::string_from_field(r, 0, 10), (r[11] & 0x80) != 0, static_cast<std::uint8_t>(r[11] & 0x7F), r[12]});
  }
  rank_order(list);
  n.guild.roster = std::move(list);
  n.guild.list_ok = p[4] != 0;
  n.guild.score = net::le32(p, 8);
  n.guild.rival = text_at(p, 13, 8);
  // The selection is a row number, and that row may now hold someone else.
  n.guild.selected_member.reset();
  ORV_LOG(info, kLog, "guild: list of {} (score {}, rival {})", n.guild.roster.size(), n.guild.score, n.guild.rival);
}

// Stores the answer to a guild request. The caller must have checked for 57 bytes, because the
// mark takes 32 bytes from offset 25.
void info(News& n, std::span<const std::uint8_t> p) {
  const std::uint32_t number = net::le32(p, 4);
  GuildRecord rec{static_cast<std::int32_t>(number), text_at(p, 17, 8), text_at(p, 9, 8), unpack_mark(p.subspan(25, 32))};
  ORV_LOG(info, kLog, "guild: info {} {} alliance {}", number, rec.name, rec.alliance);
  // The request is answered, so its time and count are dropped.
  n.guild.asked.erase(rec.id);
  if (n.guild.hero_in_guild && n.guild.hero_guild_id == rec.id)
    ORV_LOG(info, kLog, "guild: me {} role {}", rec.name, n.guild.hero_status);
  // Comes last, since the record is moved from and the log lines above still read its name. An
  // older record of the same guild is replaced.
  n.guild.guilds[rec.id] = std::move(rec);
}

// The caller guarantees three bytes, enough for the type; the cases that read on check the size
// themselves. Unknown types are ignored.
void c1(News& n, std::span<const std::uint8_t> p) {
  Guild& g = n.guild;
  const std::uint8_t code = p[2];
  const std::size_t size = p.size();
  switch (code) {
    case 0x0D:
      // Only kind 2 is kept as a guild notice. A packet of exactly 13 bytes adds an empty one.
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
        // The player's index travels with the question, so the answer can name who asked.
        n.ask("guild.join", index, player_name_of(n.world, index) + "\n" + item_info::game_text(429));
      }
      break;
    case 0x51:
      if (size >= 4) {
        ORV_LOG(info, kLog, "guild: join result {}", p[3]);
        // The result is an offset into the game texts: 1 gives text 504 in blue, 2 gives 505 in
        // red. Results of 8 and above show nothing.
        if (p[3] < 8) n.notice(503u + p[3], p[3] == 1 ? kBlue : kRed);
      }
      break;
    case 0x53:
      if (size >= 4) {
        ORV_LOG(info, kLog, "guild: kick result {}", p[3]);
        if (p[3] < 5) n.notice(511u + p[3], kRed);
        // Only these two results mean that we are no longer in the guild.
        if (p[3] == 1 || p[3] == 4) {
          forget_own_guild(g);
          n.close("guild");
        }
      }
      break;
    case 0x54:
      ORV_LOG(info, kLog, "guild: master dialog");
      // A fresh Maker puts the dialog at its introduction with an empty mark, whatever an earlier
      // visit left behind.
      n.world.insert_resource(Maker{});
      n.world.resource_mut<ui::Panes>().open_right("guildmaster");
      break;
    case 0x56:
      if (size >= 4) {
        ORV_LOG(info, kLog, "guild: 56 success {} ({})", p[3], size >= 5 ? p[4] : 0);
        // The dialog may already be closed, as it closes when the request is sent; the helper then
        // does nothing.
        if (p[3] != 0) n.close("guildmaster");
        else n.notice(516, kRed);
      }
      break;
    case 0x5D:
      if (size >= 5) {
        const std::uint16_t index = net::be_index(p, 3);
        ORV_LOG(info, kLog, "guild: {} left (master {})", index, (p[3] & 0x80) != 0);
        if (index != 512) g.members.erase(index);
        else {
          forget_own_guild(g);
          n.close("guild");
        }
        // When we ourselves left, the pane has just been closed, so no list is requested for a
        // guild we are no longer in.
        if (n.pane_open("guild")) send_guild_packet(n.world, members_request());
      }
      break;
    case 0x60:
      if (size >= 4) {
        ORV_LOG(info, kLog, "guild: war request result {}", p[3]);
        if (p[3] < 7) n.notice(519u + p[3], p[3] == 1 ? kBlue : kRed);
        if (p[3] != 1) g.war.reset();
      }
      break;
    case 0x61: {
      // The name is cut to what the packet holds: 7 bytes leave a width of 4, and 3 bytes leave 0
      // and an empty name.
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
        n.chat_line(item_info::game_text_fmt(p[11] == 1 ? 533 : 526, {name}));
        // A new war starts at 0:0 and replaces any earlier one.
        g.war = War{name, 0, 0, p[11] == 1, p[12]};
        g.hostile_name = name;
      }
      break;
    case 0x63:
      if (size >= 4) {
        ORV_LOG(info, kLog, "guild: war with {} over ({})", text_at(p, 4, 8), p[3]);
        // Results 0 to 5 map to texts 527 to 532 and 6 has its own text. A higher value says
        // nothing, yet the war still ends.
        if (p[3] < 6) n.chat_line(item_info::game_text(527u + p[3]));
        else if (p[3] == 6) n.chat_line(item_info::game_text(480));
        g.war.reset();
        g.hostile_name.reset();
      }
      break;
    case 0x64:
      if (size >= 5) {
        ORV_LOG(info, kLog, "guild: score {}:{}", p[3], p[4]);
        // A score that arrives while no war is held is ignored.
        if (g.war) {
          g.war->ours = p[3];
          g.war->theirs = p[4];
        }
      }
      break;
    case 0x66:
      if (size >= 57) info(n, p);
      break;
    case 0xEB:
      if (size >= 5 && p[3] == 1) {
        ORV_LOG(info, kLog, "guild: alliance removal {}", p[4] != 0);
        if (p[4] != 0) {
          // The old alliance goes at once, and the list requested next fills it again.
          g.alliance.clear();
          send_guild_packet(n.world, alliance_request());
        }
      }
      break;
    default: break;
  }
}

// The type byte sits one place further on than in c1, so the caller checks for four bytes.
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
        for (std::size_t i = 0; i < p[4] && 8 + 41 * (i + 1) <= p.size(); ++i) {
          const std::span<const std::uint8_t> r = p.subspan(8 + 41 * i, 41);
          list.push_back({unpack_mark(r.subspan(1, 32)), r[0], net::string_from_field(r, 33, 8)});
        }
        ORV_LOG(info, kLog, "guild: alliance of {}", list.size());
        n.guild.alliance = std::move(list);
        n.guild.selected_ally.reset();
      }
      break;
    default: break;
  }
}

}  // namespace

void guild_news(engine::World& world) {
  const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
  Guild& guild = world.resource_mut<Guild>();
  News n{world, guild, now};
  // Guild numbers seen but unanswered: asked again every 5 s, five requests in all.
  std::vector<std::int32_t> unknown;
  // Our own guild is looked up separately, because our player is not among the members in view.
  if (guild.hero_in_guild && !guild.guilds.contains(guild.hero_guild_id)) unknown.push_back(guild.hero_guild_id);
  for (const auto& [index, member] : guild.members)
    if (!guild.guilds.contains(member.guild_id)) unknown.push_back(member.guild_id);
  for (std::int32_t id : unknown) {
    const auto it = guild.asked.find(id);
    // No entry means no first request, which is left to ask_info. The same guild can be in the
    // list several times; the first hit renews the time, so the others fail the 5 s test and one
    // request goes out. The count runs from 1 to 5 and then stops.
    if (it == guild.asked.end() || now - it->second.first < 5.0f || it->second.second > 4) continue;
    it->second = {now, static_cast<std::uint8_t>(it->second.second + 1)};
    ORV_LOG(info, kLog, "guild: 66 request {} again, no answer yet (try {})", static_cast<std::uint32_t>(id),
            it->second.second);
    send_guild_packet(world, guild_info_request(static_cast<std::uint32_t>(id)));
  }
  bool switched = false;
  for ([[maybe_unused]] const world::MapSwitched& m : world.read<world::MapSwitched>()) switched = true;
  // Done before the network events are read, so players announced in this same frame are kept.
  if (switched) guild.members.clear();
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (std::holds_alternative<net::EnteredWorld>(event)) {
      // Starts from nothing on entering the world. Events earlier in this batch are lost with the
      // old state, and later ones fill the new.
      guild = Guild{};
    } else if (const auto* gone = std::get_if<net::OutOfView>(&event)) {
      for (std::uint16_t index : gone->indexes) guild.members.erase(index);
    } else if (const auto* raw = std::get_if<net::Raw>(&event)) {
      const std::vector<std::uint8_t>& p = raw->bytes;
      // The first byte decides where the type is found, and the length test ensures that this byte
      // exists.
      if (p.size() >= 3 && (p[0] == 0xC1 || p[0] == 0xC3)) c1(n, p);
      else if (p.size() >= 4 && (p[0] == 0xC2 || p[0] == 0xC4)) c2(n, p);
    }
  }
}

}  // namespace orv::guild
