/*
 * Answers presses on the player card by opening web pages or side panes, or by sending a command
 * aimed at the card's player. card_presses picks one pressed button and card_button_pressed acts
 * on its kind. For a command button the list from card_commands is built anew at the press, so a
 * refusal follows the state of that moment. The full details button has its own handler, which
 * opens the same profile page as the card's profile button.
 */
#include "player_info/card_actions.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "cmdwin/command_state.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "guild_core/guild.hpp"
#include "i18n/text_table.hpp"
#include "party_core/party.hpp"
#include "player_info/kudos.hpp"
#include "player_info/log_target.hpp"
#include "shell/switches.hpp"
#include "trade_core/state.hpp"
#include "ui/panes.hpp"
#include "web/web_jobs.hpp"
#include "wiki/wiki_target.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace orv::player_info {
namespace {

using cmdwin::CommandKind;

constexpr engine::Color kRefusalNotice = engine::Color::linear_rgba(1.0f, 210.0f / 255.0f, 100.0f / 255.0f, 1.0f);

// The card's key: the server kind, a colon, the name.
std::string card_key(const Card& card) { return web::server_kind() + ":" + card.name; }


struct CardEdges {
  float left, right, top;
  bool open;
};
CardEdges card_edges(const ui::Panes& panes) {
  if (const auto at = panes.rect_of(kCardPane)) return {at->x0, at->x1, at->y0, true};
  // Fixed edges for when the card pane has no rectangle; `open` is false so that callers can
  // choose their own position.
  return {130, 320, 90, false};
}

// Right of the card when that fits the canvas, else left of it.
float beside(const CardEdges& c, float width) {
  // For width 250, a right edge at 370 gives 374, since 374 + 250 = 624 fits. With edges 160 and
  // 400, 654 does not fit, and the left side would be -94, so the result is 0.
  if (c.right + 4 + width <= 640) return c.right + 4;
  return std::max(c.left - 4 - width, 0.0f);
}

}  // namespace

// The commands for the card's player, each with its refusal, or with nullopt when it is allowed.
// Buy comes first and only with an open store, the next eight are always listed, and the last four
// need the hero to be guild master. The hero's own card has none.
std::vector<CardCommand> card_commands(engine::World& world) {
  const Card& card = world.resource<Card>();
  if (card.ours) return {};
  const auto index = static_cast<std::uint16_t>(card.index);
  std::vector<CommandKind> kinds;
  if (const auto* store = world.get_resource<trade::Store>(); store && store->has_open_store(index))
    kinds.push_back(CommandKind::Buy);
  for (CommandKind k : {CommandKind::Trade, CommandKind::Party, CommandKind::Join, CommandKind::Whisper, CommandKind::Friend,
                        CommandKind::Follow, CommandKind::Guild, CommandKind::Duel})
    kinds.push_back(k);
  // Default values used when the resource is missing. The reference below may bind to this local,
  // so it has to live as long as the reference does; the stats and party locals work the same way.
  const guild::Guild guild_none;
  const guild::Guild& g = world.get_resource<guild::Guild>() ? world.resource<guild::Guild>() : guild_none;
  if (g.hero_in_guild && g.hero_status == guild::kGuildMaster)
    for (CommandKind k : {CommandKind::Alliance, CommandKind::Rival, CommandKind::RivalOff, CommandKind::Soccer}) kinds.push_back(k);
  const canvas::Stats stats_none;
  const party::Party party_none;
  const canvas::Stats& stats = world.get_resource<canvas::Stats>() ? world.resource<canvas::Stats>() : stats_none;
  const party::Party& party = world.get_resource<party::Party>() ? world.resource<party::Party>() : party_none;
  std::vector<CardCommand> out;
  for (const auto& [k, refusal] : cmdwin::command_refusals(kinds, index, stats, g, party))
    out.emplace_back(k, refusal == cmdwin::kAllowed ? std::nullopt : std::optional(static_cast<cmdwin::Refusal>(refusal)));
  return out;
}

std::string refusal_text(cmdwin::Refusal refusal) {
  // Indexed by the refusal's number, so the order must follow the Refusal values: number 2 gives
  // "player_info.why_in_guild". The remainder keeps the index inside the table.
  static constexpr std::string_view kKeys[8] = {"trade_level", "not_leader", "in_guild",  "not_master",
                                                "we_not_master", "no_guild", "duel_level", "in_party"};
  return std::string(i18n::tr(fmt::format("player_info.why_{}", kKeys[static_cast<std::size_t>(refusal) % 8])));
}

void card_presses(engine::World& world) {
  // Only the first pressed button found counts; others in the same run are ignored. The action
  // waits until the query loop is over, because it changes the world.
  std::optional<CardButton> pressed;
  for (auto [e, b, interaction] : world.query<const CardButton, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed && !pressed) pressed = b;
  if (pressed) card_button_pressed(world, *pressed);
}

void card_button_pressed(engine::World& world, CardButton button) {
  const Card& card = world.resource<Card>();
  ORV_LOG(info, kLog, "player_info: {} pressed on {}", card_button_text(button), card.name);
  ui::Panes& panes = world.resource_mut<ui::Panes>();
  const CardEdges edges = card_edges(panes);
  switch (button.kind) {
    case CardButton::Kind::Profile:
      wiki::open_wiki_target(wiki::ProfilePage{card_key(card)}, card.name, world.init_resource<chat::ChatLog>());
      break;
    case CardButton::Kind::Stall: {
      // The showcase's key carries a slash where the profile's has its colon: 1x/Alice.
      std::string key = card_key(card);
      std::ranges::replace(key, ':', '/');
      wiki::open_wiki_target(wiki::StallPage{std::move(key)}, card.name, world.init_resource<chat::ChatLog>());
      break;
    }
    case CardButton::Kind::Gear: {
      // Each gear row takes 30 units on top of 140, with room for at least one row: 5 items give
      // 290, none gives 170, the same as with no profile yet.
      const float h = card.public_profile ? 30.0f * static_cast<float>(std::max<std::size_t>(card.public_profile->gear.size(), 1)) + 140
                                          : 170.0f;
      panes.open(kGearPane, edges.open ? beside(edges, 250) : 324.0f, 30, 250, h);
      break;
    }
    case CardButton::Kind::Cmd: {
      const auto kind = static_cast<CommandKind>(button.value);
      const std::string label = cmdwin::social_entry_label(kind);
      const std::vector<CardCommand> commands = card_commands(world);
      const auto it = std::ranges::find_if(commands, [&](const CardCommand& c) { return c.first == kind; });
      // The button can be older than the list: a store closed since then takes Buy off it, and the
      // press is only logged.
      if (it == commands.end()) {
        ORV_LOG(info, "orv_client::player_info", "lookup: {} is not on {}'s card", label, card.name);
      } else if (!it->second) {
        ORV_LOG(info, "orv_client::player_info", "lookup: {} -> {} ({})", label, card.name, card.index);
        // An allowed command is sent and closes the card. A refused one leaves the card open and
        // posts the reason to the chat log, if there is one.
        world.write(cmdwin::Command{kind, static_cast<std::uint16_t>(card.index)});
        world.resource_mut<ui::Panes>().close(kCardPane);
      } else {
        ORV_LOG(info, "orv_client::player_info", "lookup: {} on {} greyed: {}", label, card.name, cmdwin::refusal_name(*it->second));
        if (auto* log = world.get_resource_mut<chat::ChatLog>())
          chat::post_notice(*log, cmdwin::command_label(cmdwin::command_row(kind).label) + ": " + refusal_text(*it->second),
                            kRefusalNotice);
      }
      break;
    }
    case CardButton::Kind::Commend:
    case CardButton::Kind::Report: {
      if (card.ours) break;
      const bool commend = button.kind == CardButton::Kind::Commend;
      // On the phone layout the menu is centred over the card: edges 130 and 380 give 255 - 95 =
      // 160. Otherwise it goes beside the card.
      const float x = shell::switch_present("ORV_PHONE") ? (edges.left + edges.right) / 2 - 95 : beside(edges, 190);
      panes.open(kPickPane, x, edges.open ? edges.top : 90.0f, 190, commend ? 274.0f : 227.0f);
      Card& c = world.resource_mut<Card>();
      c.pick = commend ? 0 : 1;
      if (commend) {
        // Starts from an empty view, so counts from an earlier read do not show. `asking` is set
        // before the request, because an unsendable one clears it again right after.
        c.kudos = KudosView{};
        c.kudos.asking = true;
        // Without an account nothing goes out and the menu keeps asking until the card opens again.
        if (post_to_front(world, PostKind::Commend, KudosMode::Read, c.name, "") == PostStart::Unsendable)
          world.resource_mut<Card>().kudos.asking = false;
      }
      break;
    }
  }
}

// Several presses in one run open the profile page once.
void full_details_presses(engine::World& world) {
  bool pressed = false;
  for (auto [e, f, interaction] : world.query<const FullDetails, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    pressed |= interaction == engine::Interaction::Pressed;
  if (!pressed) return;
  const Card& card = world.resource<Card>();
  wiki::open_wiki_target(wiki::ProfilePage{card_key(card)}, card.name, world.init_resource<chat::ChatLog>());
}

}  // namespace orv::player_info
