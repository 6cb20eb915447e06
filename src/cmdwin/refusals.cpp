/*
 * Decides whether a command on a player may go ahead and turns the answer into something to show,
 * send or log. command_refusal holds the rules and changes nothing; resolve_command runs it first
 * and builds the social action only when it finds no refusal. command_refusals runs the same rules
 * over a list of commands and stores each result as a byte, which command_labels turns back into a
 * name. Stats, guild and party are passed in on each call, so an answer holds only for the state
 * it was given.
 */
#include "cmdwin/refusals.hpp"

#include "actors/names/guild_lines.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"

#include <fmt/format.h>

namespace orv::cmdwin {
namespace {

using ui::SocialAction;

// A default Role stands for a player with no entry in the guild's member map, so master is never
// true while listed is false.
struct Role {
  bool listed = false;
  bool master = false;
};

Role role_of(const guild::Guild& guild, std::uint16_t target) {
  const auto it = guild.members.find(target);
  if (it == guild.members.end()) return {};
  return {true, it->second.status == guild::kGuildMaster};
}

// The master status counts only together with hero_in_guild.
bool we_lead_a_guild(const guild::Guild& guild) { return guild.hero_in_guild && guild.hero_status == guild::kGuildMaster; }

// The name comes last here, though ui::Social takes it before the index, so that actions without a
// name can leave it out.
ui::Social social(SocialAction action, std::uint16_t index, std::string name = {}) {
  return ui::Social{action, std::move(name), index};
}

}  // namespace

std::string_view refusal_name(Refusal refusal) {
  switch (refusal) {
    case Refusal::TradeLevel: return "TradeLevel";
    case Refusal::NotLeader: return "NotLeader";
    case Refusal::InGuild: return "InGuild";
    case Refusal::NotMaster: return "NotMaster";
    case Refusal::WeNotMaster: return "WeNotMaster";
    case Refusal::NoGuild: return "NoGuild";
    case Refusal::DuelLevel: return "DuelLevel";
    case Refusal::InParty: return "InParty";
  }
  // command_labels casts a raw byte to Refusal, so a value without an enumerator can arrive here.
  return "?";
}

Notice refusal_notice(Refusal refusal) {
  switch (refusal) {
    case Refusal::TradeLevel: return {item_info::game_text(478), kNoticeBlue};
    case Refusal::NotLeader: return {item_info::game_text(257), kNoticeRed};
    case Refusal::InGuild: return {item_info::game_text(255), kNoticeBlue};
    case Refusal::NotMaster: return {item_info::game_text(507), kNoticeBlue};
    case Refusal::WeNotMaster: return {item_info::game_text(1320), kNoticeBlue};
    case Refusal::NoGuild: return {item_info::game_text(1385), kNoticeBlue};
    // The 30 repeats the level limit tested in command_refusal; change both together or the notice
    // and the rule disagree.
    case Refusal::DuelLevel: return {item_info::game_text_fmt(2704, {30}), kNoticeRed};
    case Refusal::InParty: return {std::string(i18n::tr("cmdwin.you_are_in_a_party")), kNoticeBlue};
  }
  return {};
}

// Checks run in order and the first failure is the one reported, so reordering them changes which
// notice the user sees. A hero who leads no guild gets WeNotMaster for an alliance even when the
// target has no guild either.
std::optional<Refusal> command_refusal(CommandKind kind, std::uint16_t target, const canvas::Stats& stats,
                                       const guild::Guild& guild, const party::Party& party) {
  switch (kind) {
    case CommandKind::Trade:
      // Level 5 is refused, level 6 passes.
      if (stats.level < 6) return Refusal::TradeLevel;
      return std::nullopt;
    case CommandKind::Buy:
    case CommandKind::Whisper:
    case CommandKind::Friend:
    case CommandKind::Follow: return std::nullopt;
    case CommandKind::Party:
      // The first member counts as the leader and is recognised by name. The empty test must stay
      // first, because front() on an empty container is undefined.
      if (party.members.empty() || party.members.front().name == stats.name) return std::nullopt;
      return Refusal::NotLeader;
    case CommandKind::Join:
      // Being in a party blocks joining even for its leader, who may still use Party above.
      if (!party.members.empty()) return Refusal::InParty;
      return std::nullopt;
    case CommandKind::Duel:
      if (stats.level < 30) return Refusal::DuelLevel;
      return std::nullopt;
    case CommandKind::Guild: {
      if (guild.hero_in_guild) return Refusal::InGuild;
      const Role role = role_of(guild, target);
      // An unlisted target has master false, so it is refused as NotMaster here and under Rival,
      // where Alliance and Soccer answer NoGuild.
      if (target == kSelf || !role.master) return Refusal::NotMaster;
      return std::nullopt;
    }
    case CommandKind::Alliance: {
      if (!we_lead_a_guild(guild)) return Refusal::WeNotMaster;
      if (target == kSelf) return std::nullopt;
      const Role role = role_of(guild, target);
      // An unlisted player fails both tests, so listed has to be checked first or NoGuild could
      // never be returned here.
      if (!role.listed) return Refusal::NoGuild;
      if (!role.master) return Refusal::NotMaster;
      return std::nullopt;
    }
    case CommandKind::Rival:
    case CommandKind::RivalOff: {
      if (!we_lead_a_guild(guild)) return Refusal::WeNotMaster;
      if (target == kSelf) return std::nullopt;
      if (!role_of(guild, target).master) return Refusal::NotMaster;
      return std::nullopt;
    }
    case CommandKind::Soccer: {
      if (!we_lead_a_guild(guild)) return Refusal::WeNotMaster;
      if (target == kSelf) {
        // social_for sends the guild's name for Soccer, so even the hero's own guild must have one
        // that can be looked up.
        if (actors::guild_name_of_index(guild, kSelf)) return std::nullopt;
        return Refusal::NoGuild;
      }
      const Role role = role_of(guild, target);
      if (!role.listed) return Refusal::NoGuild;
      if (!role.master) return Refusal::NotMaster;
      // Being listed as a master does not prove that a guild name is found; without this test
      // social_for would send an empty one.
      if (!actors::guild_name_of_index(guild, target)) return Refusal::NoGuild;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Makes no permission check, so command_refusal has to pass first. Whisper, Friend, Join and
// Soccer identify their target by text and leave the index at 0, Buy and DuelStart carry both name
// and index, and the rest carry the index alone.
ui::Social social_for(CommandKind kind, std::uint16_t target, std::string_view name, const guild::Guild& guild) {
  switch (kind) {
    case CommandKind::Trade: return social(SocialAction::Trade, target);
    case CommandKind::Buy: return social(SocialAction::Buy, target, std::string(name));
    case CommandKind::Party: return social(SocialAction::Party, target);
    case CommandKind::Whisper: return social(SocialAction::Whisper, 0, std::string(name));
    case CommandKind::Guild: return social(SocialAction::Guild, target);
    case CommandKind::Alliance: return social(SocialAction::Alliance, target);
    case CommandKind::Rival: return social(SocialAction::Rival, target);
    case CommandKind::RivalOff: return social(SocialAction::RivalOff, target);
    case CommandKind::Friend: return social(SocialAction::Friend, 0, std::string(name));
    case CommandKind::Follow: return social(SocialAction::Follow, target);
    case CommandKind::Duel: return social(SocialAction::DuelStart, target, std::string(name));
    case CommandKind::Join: return social(SocialAction::Join, 0, std::string(name));
    case CommandKind::Soccer:
      return social(SocialAction::Soccer, 0, std::string(actors::guild_name_of_index(guild, target).value_or("")));
  }
  return {};
}

std::variant<ui::Social, Notice> resolve_command(CommandKind kind, std::uint16_t target, std::string_view name,
                                                 const canvas::Stats& stats, const guild::Guild& guild,
                                                 const party::Party& party) {
  if (const std::optional<Refusal> refusal = command_refusal(kind, target, stats, guild, party))
    return refusal_notice(*refusal);
  return social_for(kind, target, name, guild);
}

// Gives one row per entry of kinds, in the same order and with duplicates kept. Zero could not
// mean allowed, because it is the value of TradeLevel.
std::vector<std::pair<CommandKind, std::uint8_t>> command_refusals(std::span<const CommandKind> kinds, std::uint16_t target,
                                                                   const canvas::Stats& stats, const guild::Guild& guild,
                                                                   const party::Party& party) {
  std::vector<std::pair<CommandKind, std::uint8_t>> out;
  out.reserve(kinds.size());
  for (CommandKind kind : kinds) {
    const std::optional<Refusal> refusal = command_refusal(kind, target, stats, guild, party);
    out.emplace_back(kind, refusal ? static_cast<std::uint8_t>(*refusal) : kAllowed);
  }
  return out;
}

std::vector<std::string> command_labels(std::span<const std::pair<CommandKind, std::uint8_t>> rows) {
  std::vector<std::string> out;
  out.reserve(rows.size());
  for (const auto& [kind, refusal] : rows) {
    std::string label = social_entry_label(kind);
    // kAllowed has to be ruled out before the cast, as no enumerator has the value 255. A duel
    // refused for its level gets " (DuelLevel)" after its label.
    if (refusal != kAllowed) label += fmt::format(" ({})", refusal_name(static_cast<Refusal>(refusal)));
    out.push_back(std::move(label));
  }
  return out;
}

std::string social_text(const ui::Social& s) {
  // The {:?} format adds the quotes and escapes those inside the text, so the name A"B is logged
  // as "A\"B" and cannot be taken for the end of the argument.
  const auto quoted = [](std::string_view text) { return fmt::format("{:?}", text); };
  switch (s.action) {
    case SocialAction::Whisper: return fmt::format("Whisper({})", quoted(s.target));
    case SocialAction::Trade: return fmt::format("Trade({})", s.index);
    case SocialAction::Party: return fmt::format("Party({})", s.index);
    case SocialAction::Join: return fmt::format("Join({})", quoted(s.target));
    case SocialAction::Guild: return fmt::format("Guild({})", s.index);
    case SocialAction::Alliance: return fmt::format("Alliance({})", s.index);
    case SocialAction::Rival: return fmt::format("Rival({})", s.index);
    case SocialAction::RivalOff: return fmt::format("RivalOff({})", s.index);
    case SocialAction::Soccer: return fmt::format("Soccer({})", quoted(s.target));
    case SocialAction::Friend: return fmt::format("Friend({})", quoted(s.target));
    case SocialAction::Follow: return fmt::format("Follow({})", s.index);
    case SocialAction::Buy: return fmt::format("Buy({}, {})", s.index, quoted(s.target));
    case SocialAction::OpenStore: return "OpenStore";
    case SocialAction::StoreTitles: return fmt::format("StoreTitles({})", s.flag);
    case SocialAction::DuelStart: return fmt::format("DuelStart({}, {})", s.index, quoted(s.target));
    case SocialAction::DuelStop: return "DuelStop";
    case SocialAction::Chat: return "Chat";
    case SocialAction::Thread: return fmt::format("Thread({})", quoted(s.target));
  }
  // An action value without a case above is logged by its number.
  return fmt::format("Social({})", static_cast<unsigned>(s.action));
}

}  // namespace orv::cmdwin
