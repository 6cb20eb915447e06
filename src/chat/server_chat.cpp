#include "chat/server_chat.hpp"

#include "actors/actor.hpp"
#include "actors/names/speech.hpp"
#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "chat/balloons.hpp"
#include "chat/centre_notices.hpp"
#include "chat/chat_line.hpp"
#include "chat/chat_log.hpp"
#include "chat/log_target.hpp"
#include "chat/text_cuts.hpp"
#include "effects_core/buffs.hpp"
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "login/front/restart.hpp"
#include "menu/game_options.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"

#include <algorithm>
#include <unordered_map>
#include <variant>

namespace orv::chat {
namespace {

constexpr std::uint8_t kGmEffect = 28;
constexpr const char* kWhisperSound = "Sound/iWhisper.wav";

// The bytes from `from` up to the first NUL (or `to`, or the end), as UTF-8 with bad bytes replaced.
std::string field_text(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
  to = std::min(to, bytes.size());
  if (from >= to) return {};
  const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(from);
  const auto end = std::find(begin, bytes.begin() + static_cast<std::ptrdiff_t>(to), std::uint8_t{0});
  const std::string_view raw(reinterpret_cast<const char*>(&*begin), static_cast<std::size_t>(end - begin));
  if (shell::is_utf8(raw)) return std::string(raw);
  return shell::to_utf8(shell::to_chars(raw));
}

float server_chat_now(const engine::World& world) {
  const engine::Time* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

float speech_life(std::string_view text) { return 160.0f + 2.0f * static_cast<float>(char_count(text)); }

// A plain number 0..max with an optional "+".
template <class T>
std::optional<T> pin_number(std::string_view text, unsigned max) {
  const auto value = shell::parse_unsigned<std::uint32_t>(text);
  if (!value || *value > max) return std::nullopt;
  return static_cast<T>(*value);
}

struct ChatFrame {
  engine::World& world;
  ChatLog& log;
  Notices& notices;
  Gms& gms;
  const canvas::Stats* stats;
  bool hero_gm = false;
  bool whisper_sound = false;
  bool whispers_blocked = false;
};

bool is_gm_speaker(const ChatFrame& f, std::string_view name) {
  if (f.gms.names.contains(std::string(name))) return true;
  return f.stats && !f.stats->name.empty() && f.stats->name == name && f.hero_gm;
}

void chat_line_packet(ChatFrame& f, const std::vector<std::uint8_t>& bytes) {
  auto line = read_chat_packet(bytes);
  if (!line) return;
  std::string_view text = line->text;
  if (text.starts_with("~") && parse_pin_tag(text.substr(1))) return;  // a party member's map pin

  ChatKind kind = ChatKind::Normal;
  if (text.starts_with("~")) kind = ChatKind::Party, text.remove_prefix(1);
  else if (text.starts_with("@@")) kind = ChatKind::Alliance, text.remove_prefix(2);
  else if (text.starts_with("#")) kind = ChatKind::Long, text.remove_prefix(1);
  else if (text.starts_with("@")) kind = ChatKind::Guild, text.remove_prefix(1);
  const bool gm = is_gm_speaker(f, line->name);
  // The text is chat: only its length is logged.
  ORV_LOG(info, kLog, "chat: {} : ({} bytes)", line->name, text.size());

  if ((kind == ChatKind::Normal || kind == ChatKind::Long) && !f.log.filter_words.empty() && f.whisper_sound) {
    const bool hit = std::any_of(f.log.filter_words.begin(), f.log.filter_words.end(), [&](const std::string& w) {
      return line->name.find(w) != std::string::npos || text.find(w) != std::string_view::npos;
    });
    if (hit) f.world.write(audio::Sfx{kWhisperSound});
  }
  if (kind == ChatKind::Normal || (kind == ChatKind::Long && gm)) {
    spawn_balloon(f.world, find_speaker(f.world, line->name), line->name, text, speech_life(text), gm);
    if (gm) kind = ChatKind::Gm;
    else kind = ChatKind::Normal;
  } else if (kind == ChatKind::Long) {
    spawn_balloon(f.world, find_speaker(f.world, line->name), line->name, text, 1000.0f, false);
    kind = ChatKind::Normal;
  }
  add_chat_message(f.log, kind, line->name, "", std::string(text));
}

void whisper_packet(ChatFrame& f, const std::vector<std::uint8_t>& bytes) {
  auto line = read_chat_packet(bytes);
  if (!line) return;
  if (f.whispers_blocked) {
    ORV_LOG(info, kLog, "chat: whisper dropped ({})", line->name);
    return;
  }
  ORV_LOG(info, kLog, "chat: whisper from {} ({} bytes)", line->name, line->text.size());
  add_chat_message(f.log, ChatKind::Whisper, line->name, "", std::move(line->text));
  if (f.whisper_sound) f.world.write(audio::Sfx{kWhisperSound});
}

void speech_packet(ChatFrame& f, const std::vector<std::uint8_t>& bytes) {
  auto speech = read_speech_packet(bytes);
  if (!speech) return;
  std::optional<engine::Entity> speaker;
  if (speech->index == actors::kHeroIndex) {
    for (auto [e, hero] : f.world.query<const player::Player>()) speaker = e;
  } else if (const auto* registry = f.world.get_resource<actors::Actors>()) {
    speaker = registry->find(speech->index);
  }
  std::string name = f.stats ? f.stats->name : std::string();
  if (speaker)
    if (const auto* actor = f.world.get<actors::Actor>(*speaker)) name = actor->name;
  ORV_LOG(info, kLog, "chat: {} says ({} bytes)", name, speech->text.size());
  if (speaker) spawn_balloon(f.world, speaker, name, speech->text, speech_life(speech->text), false);
}

void notice_packet(ChatFrame& f, const std::vector<std::uint8_t>& bytes) {
  auto notice = read_notice_packet(bytes);
  if (!notice) return;
  ORV_LOG(info, kLog, "chat: notice {} {}", notice->type, notice->text);
  switch (notice->type) {
    case 0:
      login::note_restart_notice(notice->text);
      f.log.lines.push(new_chat_line(kAnnouncementsChannel, "", "", notice->text));
      push_wrapped_line(f.notices, notice->text, true);
      break;
    case 1:
      if (notice->text.starts_with("#who ")) break;
      if (parse_attack_notice(notice->text)) {
        push_notice_ring(f.log, std::move(notice->text), kNoticeBlue);
      } else if (parse_party_pickup(notice->text)) {
        push_notice_ring(f.log, std::string(strip_leading(notice->text, "[Party] ")), kNoticeBlue);
      } else {
        post_notice(f.log, std::move(notice->text), kNoticeBlue);
      }
      break;
    case 2: push_wrapped_line(f.notices, item_info::game_text_fmt(483, {notice->text}), false); break;
    default: break;
  }
}

void in_view_packet(ChatFrame& f, const std::vector<std::uint8_t>& bytes) {
  auto mark = read_in_view_packet(bytes);
  if (!mark) return;
  if (mark->gm) f.gms.names.insert(mark->name);
  else f.gms.names.erase(mark->name);
}

void raw_packet(ChatFrame& f, const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 3) return;
  if (bytes[0] == 0xC1) {
    switch (bytes[2]) {
      case 0x00: chat_line_packet(f, bytes); break;
      case 0x01: speech_packet(f, bytes); break;
      case 0x02: whisper_packet(f, bytes); break;
      case 0x0D: notice_packet(f, bytes); break;
      default: break;
    }
  } else if (bytes[0] == 0xC2 && bytes.size() >= 4 && bytes[3] == 0x12) {
    in_view_packet(f, bytes);
  }
}

// The last NpcSay of the frame for each speaker, in the order the speakers first spoke.
void npc_speech(ChatFrame& f) {
  std::vector<actors::NpcSay> said;
  std::unordered_map<engine::Entity, std::size_t> slot;
  for (const actors::NpcSay& say : f.world.read<actors::NpcSay>()) {
    const auto [it, fresh] = slot.try_emplace(say.speaker, said.size());
    if (fresh) said.push_back(say);
    else said[it->second] = say;
  }
  const float now = server_chat_now(f.world);
  for (const actors::NpcSay& say : said) {
    if (!f.world.alive(say.speaker)) continue;
    const actors::Actor* actor = f.world.get<actors::Actor>(say.speaker);
    if (actor == nullptr || actor->dying) continue;
    const std::vector<std::string> rows = split_in_two(say.text);
    bool same = false;
    for (auto [e, balloon] : f.world.query<const Balloon>()) {
      if (balloon.speaker != say.speaker || balloon.rows.size() != rows.size()) continue;
      same = true;
      for (std::size_t i = 0; i < rows.size(); ++i)
        if (balloon.rows[i].text != rows[i] || balloon.rows[i].until - now <= 1.0f) same = false;
      if (same) break;
    }
    if (same) continue;
    ORV_LOG(info, kLog, "chat: balloon over {} ({}): {}", actor->name, actor->index, say.text);
    spawn_balloon(f.world, say.speaker, actor->name, say.text, speech_life(say.text), false);
  }
}

}  // namespace

std::optional<PinTag> parse_pin_tag(std::string_view text) {
  if (text == "[pin:off]") return PinTag{PinKind::Off};
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
  std::string_view body = text.substr(1, text.size() - 2);
  PinKind kind;
  if (body.starts_with("ping:")) kind = PinKind::Ping, body.remove_prefix(5);
  else if (body.starts_with("pin:")) kind = PinKind::Pin, body.remove_prefix(4);
  else return std::nullopt;
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t colon = body.find(':');
    parts.push_back(body.substr(0, colon));
    if (colon == std::string_view::npos) break;
    body.remove_prefix(colon + 1);
  }
  if (parts.size() != 3) return std::nullopt;
  const auto a = pin_number<std::uint16_t>(parts[0], 65535);
  const auto b = pin_number<std::uint8_t>(parts[1], 255);
  const auto c = pin_number<std::uint8_t>(parts[2], 255);
  if (!a || !b || !c) return std::nullopt;
  return PinTag{kind, *a, *b, *c};
}

std::optional<AttackNotice> parse_attack_notice(std::string_view text) {
  constexpr std::string_view kStart = "Self defense is initiated by ", kMid = "'s attack to ";
  constexpr std::string_view kOff = "Self defense of ", kAgainst = " against ", kEnd = " diminishes.";
  if (text.size() > 29 && text.starts_with(kStart) && text.ends_with("!")) {
    const std::string_view rest = text.substr(kStart.size(), text.size() - kStart.size() - 1);
    const std::size_t at = rest.find(kMid);
    if (at != std::string_view::npos)
      return AttackNotice{0, std::string(rest.substr(0, at)), std::string(rest.substr(at + kMid.size()))};
  }
  if (text.size() > 27 && text.starts_with(kOff) && text.ends_with(kEnd)) {
    const std::string_view rest = text.substr(kOff.size(), text.size() - kOff.size() - kEnd.size());
    const std::size_t at = rest.find(kAgainst);
    if (at != std::string_view::npos)
      return AttackNotice{1, std::string(rest.substr(0, at)), std::string(rest.substr(at + kAgainst.size()))};
  }
  return std::nullopt;
}

std::optional<PartyPickup> parse_party_pickup(std::string_view text) {
  constexpr std::string_view kLead = "[Party] ", kPicked = " picked up ";
  if (text.size() <= 7 || !text.starts_with(kLead)) return std::nullopt;
  const std::string_view rest = text.substr(kLead.size());
  if (const std::size_t at = rest.find(kPicked); at != std::string_view::npos && at > 0 && at + kPicked.size() < rest.size()) {
    const std::string who(rest.substr(0, at));
    const std::string item(rest.substr(at + kPicked.size()));
    return PartyPickup{who, i18n::fill_placeholders(i18n::tr("chatwin.name_picked_up_item"), {{"name", who}, {"item", item}})};
  }
  PartyPickup out;
  out.message = std::string(rest);
  const std::size_t space = rest.find(' ');
  if (space != std::string_view::npos) {
    std::string_view word = rest.substr(0, space);
    while (word.ends_with(':')) word.remove_suffix(1);
    if (word != "Rules") out.who = std::string(word);
  }
  return out;
}

std::string_view strip_leading(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return text;
  while (text.starts_with(pattern)) text.remove_prefix(pattern.size());
  return text;
}

std::optional<ServerLine> read_chat_packet(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 14) return std::nullopt;
  return ServerLine{field_text(bytes, 3, 13), field_text(bytes, 13, bytes.size())};
}

std::optional<SpeechLine> read_speech_packet(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 6) return std::nullopt;
  const auto index = static_cast<std::uint16_t>((bytes[3] & 0x7F) << 8 | bytes[4]);
  return SpeechLine{index, field_text(bytes, 5, bytes.size())};
}

std::optional<ServerNotice> read_notice_packet(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 13) return std::nullopt;
  return ServerNotice{bytes[3], field_text(bytes, 13, bytes.size())};
}

std::optional<InViewMark> read_in_view_packet(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 54) return std::nullopt;
  InViewMark out{field_text(bytes, 16, 26), false};
  const std::size_t count = bytes[53];
  if (54 + count <= bytes.size())
    out.gm = std::find(bytes.begin() + 54, bytes.begin() + 54 + static_cast<std::ptrdiff_t>(count), kGmEffect) !=
             bytes.begin() + 54 + static_cast<std::ptrdiff_t>(count);
  return out;
}

void read_server_chat(engine::World& world) {
  ChatLog& log = world.resource_mut<ChatLog>();
  Notices& notices = world.resource_mut<Notices>();
  Gms& gms = world.resource_mut<Gms>();
  ChatFrame f{world, log, notices, gms, world.get_resource<canvas::Stats>()};
  const auto* buffs = world.get_resource<effects::Buffs>();
  f.hero_gm = buffs && buffs->has(effects::kHeroNumber, kGmEffect);
  const auto* options = world.get_resource<menu::GameOptions>();
  f.whisper_sound = options && options->whisper_sound != 0;
  const auto* chat = world.get_resource<Chat>();
  f.whispers_blocked = chat && chat->whispers_blocked;

  std::vector<std::vector<std::uint8_t>> raws;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (const auto* added = std::get_if<net::StatAdded>(&event)) {
      ORV_LOG(info, kLog, "chat: /add answered: stat {} +{}", added->stat, added->amount);
    } else if (const auto* raw = std::get_if<net::Raw>(&event)) {
      raws.push_back(raw->bytes);
    }
  }
  for (const auto& bytes : raws) raw_packet(f, bytes);
  npc_speech(f);
}

}  // namespace orv::chat
