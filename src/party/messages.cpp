/*
 * Applies the server's party packets to Party and Rules and gathers the resulting answers, notices
 * and questions in a PartyOutcome. party_messages takes a snapshot of the world, feeds the
 * matching packets through apply_party_packet in order, and carries out the outcome after the last
 * one. Order matters: a join notice leaves the asker's details in Rules, and the next request
 * packet uses them up.
 */
#include "party/messages.hpp"

#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/log/log.hpp"
#include "friends_core/messenger.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "party/log_target.hpp"
#include "net/wire.hpp"
#include "shell/text.hpp"
#include "ui/asks.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <variant>

namespace orv::party {
namespace {

constexpr engine::Color kPartyRed = engine::Color::linear_rgba(1.0f, 30.0f / 255.0f, 0.0f, 1.0f);
// read_notice recognises notices by this exact wording; text in another form leaves the rules
// alone.
constexpr std::string_view kPrefix = "[Party] ";
constexpr std::string_view kAsksToJoin = " asks to join your party.";

// The text of a NUL-padded field: up to the first NUL, invalid UTF-8 replaced.
std::string field_text(std::span<const std::uint8_t> bytes) { return net::string_from_field(bytes, 0, bytes.size()); }

// Reads a whole number of 0..65535 with blanks around it and one leading plus allowed: " +400 "
// gives 400, while "12a", "70000" and an empty text give nothing.
std::optional<std::uint16_t> level_number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars does not accept a plus sign, so it is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first non-digit without an error, so the end must be compared too.
  // Parsing into 32 bits lets 65536 be seen as too large instead of wrapping.
  if (ec != std::errc{} || end != text.data() + text.size() || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // cannot loop. from must not be empty.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Handles two notices: the state of the party's rules, and a player asking to join. The first
// changes only the two switches, the second only the asker's details.
void read_notice(std::string_view text, Rules& rules) {
  if (!text.starts_with(kPrefix)) return;
  const std::string_view body = text.substr(kPrefix.size());
  const std::size_t pelk = body.find("pelk ");
  const std::size_t join = body.find("join requests ");
  if (pelk != std::string_view::npos && join != std::string_view::npos) {
    // 5 and 14 are the lengths of the phrases searched for, so each substring starts at the word
    // behind its phrase. A word other than "shared" or "on" switches the rule off.
    rules.pelk_shared = body.substr(pelk + 5, 6) == "shared";
    rules.join_on = body.substr(join + 14, 2) == "on";
  } else if (text.size() >= 33 && text.ends_with(kAsksToJoin)) {
    // The prefix has 8 characters and the ending 25, so the minimum of 33 keeps this subtraction
    // from wrapping.
    const std::string_view middle = text.substr(kPrefix.size(), text.size() - kPrefix.size() - kAsksToJoin.size());
    constexpr std::string_view kLevel = " (level ";
    const std::size_t at = middle.find(kLevel);
    // Cleared first so that an asker without a stated level does not inherit the previous one's.
    rules.asker_text.reset();
    rules.asker_has_level = 0;
    // "Hero1 (level 320, Elf)" gives the asker "Hero1", the level 320 and the rest "320 Elf". The
    // length test leaves room for the closing bracket, so the inner length cannot go below 0.
    if (at != std::string_view::npos && middle.ends_with(')') && at + kLevel.size() < middle.size()) {
      rules.asker = std::string(middle.substr(0, at));
      const std::string_view inner = middle.substr(at + kLevel.size(), middle.size() - 1 - at - kLevel.size());
      // Only the part before the first comma is the number. If it does not parse, the description
      // is still kept but the level counts as unknown.
      if (const auto level = level_number(inner.substr(0, inner.find(',')))) {
        rules.asker_has_level = 1;
        rules.asker_level = *level;
      }
      rules.asker_text = i18n::fill_placeholders(i18n::tr("party.level_rest"), {{"rest", replace_all(std::string(inner), ", ", " ")}});
    } else {
      // Without a well-formed level part, the whole middle is taken as the name.
      rules.asker = std::string(middle);
    }
  } else {
    return;
  }
  ORV_LOG(info, kLog, "party: rules pelk {} join requests {}{}", rules.pelk_shared ? "shared" : "picker",
          rules.join_on ? "on" : "off", rules.asker ? fmt::format(", {} asks to join", *rules.asker) : std::string());
}

bool is_friend(const PartyView& view, std::uint16_t index, std::string_view name) {
  // An unknown name is never a friend, even when the index belongs to a guild mate.
  if (name.empty()) return false;
  if (std::ranges::any_of(view.friends, [&](const std::string& f) { return shell::equals_ascii_ignoring_case(f, name); })) return true;
  return view.guild && is_guild_mate(*view.guild, index, name);
}

bool auto_accepts(AutoMode mode, bool friendly) {
  return mode == AutoMode::Anyone || (mode == AutoMode::Friends && friendly);
}

// Decides between accepting at once and asking the player. The caller guarantees at least 5 bytes.
void party_request(std::span<const std::uint8_t> p, Party& party, Rules& rules, const PartyView& view,
                   PartyOutcome& out) {
  // High byte first, with its top bit masked off: 0x81 0x02 gives 258.
  const auto index = static_cast<std::uint16_t>(((p[3] & 0x7F) << 8) | p[4]);
  const auto seen = std::ranges::find(view.seen, index, &SeenCharacter::index);
  // Moving from an optional leaves it holding a value, so the resets below are needed. They make
  // the details count for one request only; a later one must not be taken for the same asker.
  const std::optional<std::string> asker = std::move(rules.asker);
  const std::optional<std::string> description = std::move(rules.asker_text);
  const bool has_level = rules.asker_has_level != 0;
  const std::uint16_t level = rules.asker_level;
  rules.asker.reset();
  rules.asker_text.reset();
  rules.asker_has_level = 0;

  // With an announced asker or a party we lead, somebody wants in; otherwise the packet is an
  // invitation to us.
  const bool join_request = asker.has_value() || we_lead(party, view.hero);
  // The character in view wins over the name in the notice; with neither, the name is empty.
  const std::string name = seen != view.seen.end() ? seen->name : asker.value_or("");
  const bool friendly = is_friend(view, index, name);
  const Settings settings = view.settings ? *view.settings : Settings{};
  bool accept = false;
  if (join_request) {
    accept = auto_accepts(settings.auto_requests, friendly);
    // Level limits apply only when one is set, and then an unknown level is not accepted. With
    // join_level 200 and max_level 0 (no upper limit), 250 passes and 150 does not. Failing here
    // leads to a question, not to a refusal.
    if (accept && (settings.join_level != 0 || settings.max_level != 0))
      accept = has_level && settings.join_level <= level && (settings.max_level == 0 || level <= settings.max_level);
  } else {
    accept = auto_accepts(settings.auto_invites, friendly);
  }
  if (accept) {
    ORV_LOG(info, kLog, "party: auto-accepted {} from {} ({})", join_request ? "join request" : "invite", name, index);
    out.sent.push_back(party_answer_packet(true, index));
    return;
  }
  ORV_LOG(info, kLog, "party: {} from {} ({})", join_request ? "join request" : "request", name, index);
  const std::string_view question =
      i18n::tr(join_request ? "party.wants_to_join_your_party" : "party.requests_you_to_join");
  std::string text;
  // The most detailed text available is used: the notice's description, then the class of a
  // character in view, then the bare name.
  if (join_request && description) text = fmt::format("{}, {}\n{}", name, *description, question);
  else if (seen != view.seen.end() && !seen->class_name.empty())
    text = fmt::format("{} ({})\n{}", name, seen->class_name, question);
  else text = fmt::format("{}\n{}", name, question);
  out.questions.push_back({std::move(text), index});
}

// Replaces the whole member list, so members missing from the packet disappear. The caller
// guarantees 5 bytes; a status other than 1 changes nothing.
void member_list(std::span<const std::uint8_t> p, Party& party) {
  if (p[3] != 1) return;
  std::vector<PartyMember> members;
  // Stops at the count or at the last complete record: a count of 3 in 53 bytes (5 + 2 * 24) gives
  // two members.
  for (std::size_t i = 0; i < p[4] && 5 + 24 * (i + 1) <= p.size(); ++i) {
    const std::span<const std::uint8_t> r = p.subspan(5 + 24 * i, 24);
    PartyMember m;
    m.name = field_text(r.first(10));
    m.number = r[10];
    m.map = r[11];
    m.x = r[12];
    m.y = r[13];
    // Bytes 14 and 15 of the record are not read.
    m.life = net::le32(r, 16);
    m.max_life = net::le32(r, 20);
    // party.members is still the old list here. A member already known keeps its tenths, which
    // health packets update; a new one gets them from its life, so 350 of 1000 gives 3.
    const auto known = std::ranges::find(party.members, m.name, &PartyMember::name);
    if (known != party.members.end()) m.hp_tenths = known->hp_tenths;
    // 64 bits: life times ten overflows 32 bits for lives above 429 million.
    else if (m.max_life != 0)
      m.hp_tenths = static_cast<std::uint8_t>(std::min<std::uint64_t>(10, std::uint64_t{m.life} * 10 / m.max_life));
    members.push_back(std::move(m));
  }
  party.members = std::move(members);
  std::vector<std::string_view> names;
  for (const PartyMember& m : party.members) names.push_back(m.name);
  ORV_LOG(info, kLog, "party: list {} [{}]", party.members.size(), fmt::join(names, ", "));
}

// Ends the party for us when the hero is the one leaving, is not in the list, or when no member
// has the number. Otherwise only that member is removed.
void member_left(std::uint8_t k, Party& party, Rules& rules, std::string_view hero, PartyOutcome& out) {
  const auto own = std::ranges::find(party.members, hero, &PartyMember::name);
  const bool anyone = std::ranges::any_of(party.members, [k](const PartyMember& m) { return m.number == k; });
  if (own == party.members.end() || own->number == k || !anyone) {
    party.members.clear();
    // Also drops the details of a waiting asker.
    rules = Rules{};
    ORV_LOG(info, kLog, "party: left");
    out.notices.push_back(502);
    return;
  }
  std::erase_if(party.members, [k](const PartyMember& m) { return m.number == k; });
}

void member_health(std::span<const std::uint8_t> p, Party& party) {
  const std::size_t n = p[3];
  // A packet shorter than its count is ignored as a whole, before a member changes.
  if (4 + n > p.size()) return;
  for (std::size_t i = 0; i < n; ++i) {
    // One byte per member, the number in the high half and the tenths in the low half: 0x37 sets
    // member 3 to 7, and 0x2F is capped at 10 for member 2. Numbers not in the list have no
    // effect.
    const std::uint8_t number = p[4 + i] >> 4;
    const auto tenths = static_cast<std::uint8_t>(std::min(p[4 + i] & 0x0F, 10));
    for (PartyMember& m : party.members)
      if (m.number == number) m.hp_tenths = tenths;
  }
  std::vector<std::string> items;
  for (const PartyMember& m : party.members) items.push_back(fmt::format("{}={}", m.name, m.hp_tenths));
  ORV_LOG(info, kLog, "party: health [{}]", fmt::join(items, ", "));
}

}  // namespace

bool is_guild_mate(const guild::Guild& guild, std::uint16_t index, std::string_view name) {
  if (!guild.hero_in_guild) return false;
  // The index is tried first and must carry the hero's guild id. When that fails, the roster is
  // searched by name, which also finds mates whose index is not known.
  if (const auto it = guild.members.find(index); it != guild.members.end() && it->second.guild_id == guild.hero_guild_id)
    return true;
  return std::ranges::any_of(guild.roster,
                             [&](const guild::RosterMember& m) { return shell::equals_ascii_ignoring_case(m.name, name); });
}

// The index goes high byte first, as party_request reads it: yes to 258 gives C1 06 41 01 01 02.
std::vector<std::uint8_t> party_answer_packet(bool yes, std::uint16_t index) {
  return {0xC1, 0x06, 0x41, static_cast<std::uint8_t>(yes ? 1 : 0), static_cast<std::uint8_t>(index >> 8),
          static_cast<std::uint8_t>(index & 0xFF)};
}

void apply_party_packet(std::span<const std::uint8_t> p, Party& party, Rules& rules, const PartyView& view,
                        PartyOutcome& out) {
  // Four bytes make p[2] and p[3] readable in every case below; cases that read further test for
  // more themselves.
  if (p.size() < 4 || p[0] != 0xC1) return;
  switch (p[2]) {
    case 0x0D:
      // The notice text starts at byte 13, so 14 bytes are the least that hold any.
      if (p.size() >= 14 && p[3] == 1) read_notice(field_text(p.subspan(13)), rules);
      break;
    case 0x40:
      if (p.size() >= 5) party_request(p, party, rules, view, out);
      break;
    case 0x41:
      ORV_LOG(info, kLog, "party: result {}", p[3]);
      // Results 0 to 5 become the texts 497 to 502, the last being the one member_left posts.
      // Higher results are only logged.
      if (p[3] <= 5) out.notices.push_back(497u + p[3]);
      break;
    case 0x42:
      if (p.size() >= 5) member_list(p, party);
      break;
    case 0x43: member_left(p[3], party, rules, view.hero, out); break;
    case 0x44: member_health(p, party); break;
    default: break;
  }
}

void party_messages(engine::World& world) {
  // Every character in view, also one being removed: a request it sent still names it.
  std::vector<SeenCharacter> seen;
  for (auto [e, a] : world.query<const actors::Actor>())
    if (a.kind == actors::ActorKind::Player)
      seen.push_back({a.index, a.name, item_info::class_name(static_cast<std::uint8_t>(a.body))});
  const auto* stats = world.get_resource<canvas::Stats>();
  const std::string hero = stats ? stats->name : std::string();
  std::vector<std::string> friends;
  if (const auto* messenger = world.get_resource<friends::Messenger>())
    for (const friends::Friend& f : messenger->friend_list) friends.push_back(f.name);
  PartyView view{hero, seen, friends, world.get_resource<guild::Guild>(), world.get_resource<Settings>()};
  const Settings settings = view.settings ? *view.settings : Settings{};
  // Points the view at a local copy, so view.settings is never null below and the same values hold
  // for all packets of this call.
  view.settings = &settings;

  PartyOutcome out;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    const auto* raw = std::get_if<net::Raw>(&event);
    // Filtered before Party and Rules are fetched for writing, so other traffic does not touch
    // them.
    if (raw == nullptr || raw->bytes.size() < 4 || raw->bytes[0] != 0xC1) continue;
    const std::uint8_t code = raw->bytes[2];
    if (code != 0x0D && (code < 0x40 || code > 0x44)) continue;
    apply_party_packet(raw->bytes, world.resource_mut<Party>(), world.resource_mut<Rules>(), view, out);
  }
  // Answers are dropped when there is no server, and the notices below when there is no chat log;
  // the changes to Party and Rules stand either way.
  if (const auto* server = world.get_resource<net::Server>())
    for (auto& packet : out.sent) net::send_packet(*server, std::move(packet));
  if (auto* log = world.get_resource_mut<chat::ChatLog>())
    for (std::uint32_t text : out.notices) chat::post_notice(*log, item_info::game_text(text), kPartyRed);
  // Asks is fetched only when there is a question to add.
  if (!out.questions.empty()) {
    ui::Asks& asks = world.resource_mut<ui::Asks>();
    for (auto& q : out.questions) asks.question("party", q.index, std::move(q.text));
  }
}

}  // namespace orv::party
