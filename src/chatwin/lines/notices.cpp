/*
 * Posts System lines for the pass's network events first, then compares the hero's PK level, the
 * global post's wait and the self-defence countdowns with the values stored last. Raw packets are
 * decoded to text and go to the party-pickup parser or the self-defence parser. The countdown list
 * in ChatWin links the steps: a notice adds or drops entries, and the end of the same pass removes
 * expired ones and refreshes the whole seconds.
 */
#include "chatwin/lines/notices.hpp"

#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "chat/server_chat.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/lines/post_targets.hpp"
#include "chatwin/log_target.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "inventory/item_desc.hpp"
#include "items/item_wire.hpp"
#include "net/events.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"
#include "windows_core/records.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::chatwin {
namespace {

using i18n::fill_placeholders;
using i18n::tr;

constexpr engine::Color kNotice = chat::kNoticeBlue;

// The PK level of the last pass, kept in world.local; `seen` is false until a first level is
// stored, so that one is not announced as a change.
struct PkSeen {
  bool seen = false;
  std::uint8_t last = 0;
};

// Rounds up, so 0.2 s left still gives 1. The negated test also sends NaN to 0, and the upper
// bound is checked before the cast because converting an out-of-range double is undefined.
std::uint32_t ceil_u32(float x) {
  const double up = std::ceil(static_cast<double>(x));
  if (!(up > 0.0)) return 0;
  if (up >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(up);
}

struct Who {
  std::string name;
  bool player = false;
};

// None when the actor table, the index or the actor's component is absent; the caller then posts a
// line without a name or nothing.
std::optional<Who> actor_name_and_kind(engine::World& world, std::uint16_t index) {
  const auto* actors = world.get_resource<actors::Actors>();
  if (!actors) return std::nullopt;
  const auto e = actors->find(index);
  if (!e) return std::nullopt;
  const actors::Actor* a = world.get<actors::Actor>(*e);
  if (!a) return std::nullopt;
  return Who{a->name, a->kind == actors::ActorKind::Player};
}

// The blue notice's text of a raw C1 0D packet of type 1.
std::optional<std::string> blue_notice(const std::vector<std::uint8_t>& p) {
  // The text starts at byte 13, so a packet of 13 bytes or fewer has none; it runs to the first
  // zero byte or, without one, to the packet's end.
  if (p.size() <= 13 || p[0] != 0xC1 || p[2] != 0x0D || p[3] != 1) return std::nullopt;
  const auto end = std::find(p.begin() + 13, p.end(), std::uint8_t{0});
  const std::string bytes(p.begin() + 13, end);
  return shell::is_utf8(bytes) ? bytes : shell::to_utf8(shell::to_chars(bytes));
}

// Form 0 tells of an attack by the first name on the second, form 1 of the end of the first name's
// self-defence against the second. The hero can be on either side, and `other` is the opposite
// one; a notice with the hero on neither side is dropped.
void self_defence_notice(engine::World& world, const std::string& text, float now) {
  const auto* stats = world.get_resource<canvas::Stats>();
  const std::string hero = stats ? stats->name : std::string();
  const auto notice = chat::parse_attack_notice(text);
  if (!notice) return;
  const std::string& a = notice->first;
  const std::string& b = notice->second;
  std::string line, other;
  bool attacked = false;
  if (notice->form == 1 && shell::equals_ascii_ignoring_case(hero, a)) {
    line = fill_placeholders(tr("chatwin.self_defence_against_attacker_ended"), {{"attacker", b}});
    other = b;
  } else if (notice->form == 1 && shell::equals_ascii_ignoring_case(hero, b)) {
    line = fill_placeholders(tr("chatwin.defender_s_self_defence_against"), {{"defender", a}});
    other = a;
  } else if (notice->form == 0 && shell::equals_ascii_ignoring_case(hero, b)) {
    line = fill_placeholders(tr("chatwin.attacker_attacked_you_you_can"), {{"attacker", a}, {"SELF_DEFENSE_SECS", 60}});
    other = a;
    attacked = true;
  } else if (notice->form == 0 && shell::equals_ascii_ignoring_case(hero, a)) {
    line = fill_placeholders(tr("chatwin.you_attacked_defender_defender_can"), {{"defender", b}, {"SELF_DEFENSE_SECS", 60}});
    other = b;
  } else {
    return;
  }
  ORV_LOG(info, kLog, "chat: self-defence: {}", text);
  ChatWin& win = world.resource_mut<ChatWin>();
  // Dropping the old entry first keeps one countdown per name: a new attack restarts it at the
  // full time instead of adding a second. In the other three cases the entry just goes.
  std::erase_if(win.self_defence, [&](const auto& d) { return shell::equals_ascii_ignoring_case(d.first, other); });
  if (attacked) win.self_defence.emplace_back(other, now + kSelfDefenceSecs);
  win.dirty = true;
  post_system_line(world.resource_mut<chat::ChatLog>(), other, std::move(line));
}

}  // namespace

void post_system_line(chat::ChatLog& log, std::string sender, std::string text) {
  const bool ring = std::find(log.hidden_channels.begin(), log.hidden_channels.end(), kSystem) == log.hidden_channels.end();
  // The ring has to get the text before the next statement moves it away.
  if (ring) chat::push_notice_ring(log, text, kNotice);
  log.lines.push(chat::new_chat_line(kSystem, std::move(sender), "", std::move(text)));
}

std::string pk_status_name(std::uint8_t level) {
  switch (level) {
    case 1:
    case 2: return std::string(tr("chatwin.hero"));
    case 3: return std::string(tr("chatwin.commoner"));
    case 4: return std::string(tr("chatwin.outlaw"));
    case 5: return std::string(tr("chatwin.murderer"));
    case 6: return std::string(tr("chatwin.murderer_level_2"));
    default: return "unknown";
  }
}

void post_chat_notices(engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  std::vector<net::NetEvent> events;
  // Copied out first, because the handling below takes resources of the same world for writing.
  for (const net::NetEvent& e : world.read<net::NetEvent>())
    if (std::holds_alternative<net::Killed>(e) || std::holds_alternative<net::ItemAdded>(e) || std::holds_alternative<net::Raw>(e))
      events.push_back(e);
  for (const net::NetEvent& e : events) {
    if (const auto* killed = std::get_if<net::Killed>(&e)) {
      chat::ChatLog& log = world.resource_mut<chat::ChatLog>();
      // A victim that is set matters only when the hero is the killer and the dead is a player; no
      // victim means the hero died.
      if (killed->victim) {
        if (killed->killer != actors::kHeroIndex) continue;
        if (auto dead = actor_name_and_kind(world, *killed->victim); dead && dead->player)
          post_system_line(log, dead->name, fill_placeholders(tr("chatwin.you_killed_n"), {{"n", dead->name}}));
        continue;
      }
      const auto killer = actor_name_and_kind(world, killed->killer);
      if (!killer) post_system_line(log, "", std::string(tr("chatwin.you_died")));
      else if (!killer->player) post_system_line(log, "", fill_placeholders(tr("chatwin.you_were_killed_by_n"), {{"n", killer->name}}));
      else post_system_line(log, killer->name, fill_placeholders(tr("chatwin.n_killed_you"), {{"n", killer->name}}));
    } else if (const auto* added = std::get_if<net::ItemAdded>(&e)) {
      const auto item = items::parse_item(added->bytes);
      if (!item) continue;
      const std::string title = inventory::item_heading(*item).text;
      post_system_line(world.resource_mut<chat::ChatLog>(), "",
                       fill_placeholders(tr("chatwin.you_picked_up_text_luck"),
                                         {{"text", title}, {"luck", item->luck ? std::string(tr("chatwin.luck")) : std::string()}}));
    } else if (const auto* raw = std::get_if<net::Raw>(&e)) {
      const auto text = blue_notice(raw->bytes);
      if (!text) continue;
      if (text->starts_with("[Party] ") && text->find(" picked up ") != std::string::npos) {
        // A text that looks like a pickup but does not parse, or names nobody, falls through to
        // the self-defence parser.
        if (auto pick = chat::parse_party_pickup(*text); pick && !pick->who.empty()) {
          ORV_LOG(info, kLog, "chat: party pickup: {}", pick->message);
          post_system_line(world.resource_mut<chat::ChatLog>(), pick->who, pick->message);
          continue;
        }
      }
      self_defence_notice(world, *text, now);
    }
  }

  if (const auto* hero = world.get_resource<windows::Hero>()) {
    PkSeen& pk = world.local<PkSeen>();
    // Last 3 and now 4 posts the outlaw line once, since the new level is stored right after.
    if (pk.seen && hero->pk_level != pk.last)
      post_system_line(world.resource_mut<chat::ChatLog>(), "",
                       fill_placeholders(tr("chatwin.your_pk_status_pk"), {{"pk", pk_status_name(hero->pk_level)}}));
    pk = {true, hero->pk_level};
  }

  const ChatWin& view = world.resource<ChatWin>();
  const bool phone = shell::switch_present("ORV_PHONE");
  const PostGate* gate = world.get_resource<PostGate>();
  const std::optional<std::uint32_t> left = post_wait_left(gate ? *gate : PostGate{}, now);
  // Compared in whole seconds, so the window is marked dirty when the shown number changes, not on
  // each pass. With ORV_PHONE present the values are stored without marking it.
  if (left && (!view.post_wait_shown || view.post_wait_secs != *left)) {
    ChatWin& win = world.resource_mut<ChatWin>();
    win.post_wait_shown = true;
    win.post_wait_secs = *left;
    if (!phone) win.dirty = true;
  } else if (!left && view.post_wait_shown) {
    ChatWin& win = world.resource_mut<ChatWin>();
    win.post_wait_shown = false;
    if (!phone) win.dirty = true;
  }

  const ChatWin& w = world.resource<ChatWin>();
  // An entry ending at 160 shows 60 at time 100.5 (59.5 rounded up), 1 at 159.5, and expires at
  // exactly 160. Attacks noticed earlier in this pass are already in the list.
  bool expired = std::any_of(w.self_defence.begin(), w.self_defence.end(), [&](const auto& d) { return !(d.second > now); });
  std::vector<std::uint32_t> secs;
  for (const auto& d : w.self_defence)
    if (d.second > now) secs.push_back(ceil_u32(d.second - now));
  if (!expired && secs == w.self_defence_secs) return;
  ChatWin& win = world.resource_mut<ChatWin>();
  if (expired) std::erase_if(win.self_defence, [&](const auto& d) { return !(d.second > now); });
  if (secs != win.self_defence_secs) {
    win.self_defence_secs = std::move(secs);
    win.dirty = true;
  }
}

}  // namespace orv::chatwin
