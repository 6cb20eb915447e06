// The command table and pages, the refusal rules, and what a command on a player becomes.
#include "cmdwin/commands.hpp"
#include "cmdwin/menu_buttons.hpp"
#include "cmdwin/refusals.hpp"
#include "cmdwin_rig.hpp"
#include "engine/core/system_state.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "touch_core/menu_row.hpp"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace cmdwin_test;
using cmdwin::EntryKind;
using cmdwin::Refusal;
using orv::ui::SocialAction;

// Calls the command window's free functions with hand-built stats, guild and party values and
// compares what they return, so most of it needs no running app. The refusal rules are seen from
// three sides: as a bare Refusal, as the Notice or Social that resolve_command hands back, and as
// the reason in brackets on a label. The free-function tests that compare wording call
// provide_texts first, because labels and notices are looked up in those texts. The last test
// alone builds a CommandRig, since menu rows are entities and have to be spawned into a world
// before their labels can be read.
TEST(CommandPages, EntriesStepThirtyUnitsAndFifteenAfterASpacer) {
  struct Want {
    EntryKind kind;
    CommandKind command;
    float y;
  };
  // The heights follow from a start at 63: the next entry is at 93, then a spacer makes the step
  // 30 + 15 and gives 138. Three plain steps lead to 228, and the second spacer puts Duel at 273.
  const std::vector<Want> player{{EntryKind::Command, CommandKind::Trade, 63},  {EntryKind::Command, CommandKind::Buy, 93},
                                 {EntryKind::Command, CommandKind::Party, 138}, {EntryKind::Command, CommandKind::Join, 168},
                                 {EntryKind::PartyRules, CommandKind::Trade, 198},
                                 {EntryKind::Command, CommandKind::Follow, 228}, {EntryKind::Command, CommandKind::Duel, 273}};
  const std::vector<cmdwin::PageEntry> got = cmdwin::page_entries(0);
  // The sizes must agree before the loop, which indexes both lists with the same i.
  ASSERT_EQ(got.size(), player.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].kind, player[i].kind) << i;
    // A PartyRules entry is no command, so the Trade in its expected row is only a filler and is
    // left out of the comparison.
    if (got[i].kind == EntryKind::Command) EXPECT_EQ(got[i].command, player[i].command) << i;
    EXPECT_EQ(got[i].y, player[i].y) << i;
  }
  const std::vector<cmdwin::PageEntry> social = cmdwin::page_entries(1);
  ASSERT_EQ(social.size(), 8u);
  EXPECT_EQ(social[2].kind, EntryKind::GlobalChat);
  EXPECT_EQ(social[3].y, 168.0f);  // Guild, after the bar
  EXPECT_EQ(social[7].command, CommandKind::Soccer);
  // Four plain steps below Guild: 168 + 4 * 30 = 288, so no second spacer may slip in between.
  EXPECT_EQ(social[7].y, 288.0f);
  const std::vector<cmdwin::PageEntry> tools = cmdwin::page_entries(2);
  ASSERT_EQ(tools.size(), 4u);
  EXPECT_EQ(tools[3].view, 1);
  // The GM button starts where another entry would stand after a spacer, so a longer Tools page
  // has to move kGmButtonTop with it.
  EXPECT_EQ(tools[3].y + 30.0f + 15.0f, cmdwin::kGmButtonTop);
  // Pages are numbered 0 to 2; one past the end gives an empty list, not an error.
  EXPECT_TRUE(cmdwin::page_entries(3).empty());
  // Soccer, at 12, is the highest command value, so 13 is the first number that must turn into no
  // command.
  EXPECT_EQ(cmdwin::command_of_value(13), std::nullopt);
  EXPECT_EQ(cmdwin::command_of_value(12), CommandKind::Soccer);
}

TEST(CommandLabels, TextKeysAndGameTexts) {
  provide_texts();
  // 0 and 1 are not looked up as game texts: they stand for two labels that have text keys of
  // their own.
  EXPECT_EQ(cmdwin::command_label(0), "Request to Join");
  EXPECT_EQ(cmdwin::command_label(1), "Trimmok Ball");
  EXPECT_EQ(cmdwin::social_entry_label(CommandKind::Party), "Invite");
  EXPECT_EQ(cmdwin::social_entry_label(CommandKind::RivalOff), "") << "game text 1322 is missing";
}

// One row of the refusal table. The hero is index 512 and the usual target is 300; a target of 512
// therefore means the command is used on ourselves. The loop below turns a row into the stats,
// party and guild the rules read.
struct RefusalCase {
  const char* what;
  CommandKind kind;
  std::uint16_t target;
  std::uint16_t level;
  // Order matters: the first name is the leader. An empty list means no party.
  std::vector<std::string> party;
  bool in_guild;
  std::uint8_t our_rank;
  std::optional<std::uint8_t> target_rank;  // the target's listed rank in guild 7
  // Whether guild 7 has an entry with a name. Being listed as a member and the guild being named
  // are separate facts, and the rules can ask for either.
  bool guild_7_named;
  // Empty when the command is allowed.
  std::optional<Refusal> want;
};

TEST(CommandRefusal, TheRulesOfEveryCommand) {
  constexpr std::uint8_t M = orv::guild::kGuildMaster;
  // Level limits are tested on both sides, 5 and 6 for a trade, 29 and 30 for a duel. The guild
  // rows also fix which reason is given: with nobody listed an alliance answers NoGuild but a
  // rivalry NotMaster, and soccer on a master answers NoGuild when his guild has no name. An
  // alliance on ourselves passes without a named guild, while soccer on ourselves does not.
  const std::vector<RefusalCase> cases{
      {"trade below 6", CommandKind::Trade, 300, 5, {}, false, 0, {}, false, Refusal::TradeLevel},
      {"trade at 6", CommandKind::Trade, 300, 6, {}, false, 0, {}, false, std::nullopt},
      {"party alone", CommandKind::Party, 300, 1, {}, false, 0, {}, false, std::nullopt},
      {"party led by another", CommandKind::Party, 300, 50, {"Mira", "Hero"}, false, 0, {}, false, Refusal::NotLeader},
      {"party we lead", CommandKind::Party, 300, 50, {"Hero", "Mira"}, false, 0, {}, false, std::nullopt},
      {"join in a party", CommandKind::Join, 300, 50, {"Mira"}, false, 0, {}, false, Refusal::InParty},
      {"join alone", CommandKind::Join, 300, 50, {}, false, 0, {}, false, std::nullopt},
      {"duel below 30", CommandKind::Duel, 300, 29, {}, false, 0, {}, false, Refusal::DuelLevel},
      {"duel at 30", CommandKind::Duel, 300, 30, {}, false, 0, {}, false, std::nullopt},
      {"buy", CommandKind::Buy, 300, 1, {"Mira"}, true, 0, {}, false, std::nullopt},
      {"whisper", CommandKind::Whisper, 300, 1, {}, false, 0, {}, false, std::nullopt},
      {"guild while in one", CommandKind::Guild, 300, 50, {}, true, 0, M, true, Refusal::InGuild},
      {"guild on a member", CommandKind::Guild, 300, 50, {}, false, 0, 0, true, Refusal::NotMaster},
      {"guild on nobody listed", CommandKind::Guild, 300, 50, {}, false, 0, {}, false, Refusal::NotMaster},
      {"guild on a master", CommandKind::Guild, 300, 50, {}, false, 0, M, true, std::nullopt},
      {"guild on ourselves", CommandKind::Guild, 512, 50, {}, false, 0, {}, false, Refusal::NotMaster},
      {"alliance not leading", CommandKind::Alliance, 300, 50, {}, true, 0, M, true, Refusal::WeNotMaster},
      {"alliance on ourselves", CommandKind::Alliance, 512, 50, {}, true, M, {}, false, std::nullopt},
      {"alliance on nobody listed", CommandKind::Alliance, 300, 50, {}, true, M, {}, false, Refusal::NoGuild},
      {"alliance on a member", CommandKind::Alliance, 300, 50, {}, true, M, 0, true, Refusal::NotMaster},
      {"alliance on a master", CommandKind::Alliance, 300, 50, {}, true, M, M, true, std::nullopt},
      {"rival on nobody listed", CommandKind::Rival, 300, 50, {}, true, M, {}, false, Refusal::NotMaster},
      {"rival off on a master", CommandKind::RivalOff, 300, 50, {}, true, M, M, true, std::nullopt},
      {"soccer outside a guild", CommandKind::Soccer, 300, 50, {}, false, 0, M, true, Refusal::WeNotMaster},
      {"soccer on ourselves, our guild unnamed", CommandKind::Soccer, 512, 50, {}, true, M, {}, false, Refusal::NoGuild},
      {"soccer on ourselves", CommandKind::Soccer, 512, 50, {}, true, M, {}, true, std::nullopt},
      {"soccer on a master of an unnamed guild", CommandKind::Soccer, 300, 50, {}, true, M, M, false, Refusal::NoGuild},
      {"soccer on a member", CommandKind::Soccer, 300, 50, {}, true, M, 0, true, Refusal::NotMaster},
      {"soccer on a master", CommandKind::Soccer, 300, 50, {}, true, M, M, true, std::nullopt},
  };
  for (const RefusalCase& c : cases) {
    orv::canvas::Stats stats;
    stats.name = "Hero";
    stats.level = c.level;
    orv::party::Party party;
    // Names are pushed in the row's order, which keeps the leader first: {"Mira", "Hero"} refuses
    // an invitation by Hero, {"Hero", "Mira"} allows it.
    for (const std::string& n : c.party) party.members.push_back({n});
    orv::guild::Guild guild;
    guild.hero_in_guild = c.in_guild;
    guild.hero_guild_id = 7;
    guild.hero_status = c.our_rank;
    // The hero gets a member entry only when he is in a guild, so "guild on ourselves" finds
    // nobody listed at 512 and ends as NotMaster.
    if (c.in_guild) guild.members[512] = {7, c.our_rank};
    // The target is put in the hero's own guild number, so a single named entry for guild 7 serves
    // rows about him and rows about ourselves.
    if (c.target_rank) guild.members[300] = {7, *c.target_rank};
    if (c.guild_7_named) guild.guilds[7] = {7, "Ravens", ""};
    EXPECT_EQ(cmdwin::command_refusal(c.kind, c.target, stats, guild, party), c.want) << c.what;
  }
}

TEST(ResolveCommand, ARefusalIsItsNoticeAndAnAllowedCommandItsSocialAction) {
  provide_texts();
  orv::canvas::Stats stats;
  stats.name = "Hero";
  // Level 20 lies between the two limits: a trade (6) goes through while a duel (30) is refused,
  // so one set of stats covers both outcomes.
  stats.level = 20;
  orv::guild::Guild guild;
  guild.hero_in_guild = true;
  guild.hero_guild_id = 3;
  guild.hero_status = orv::guild::kGuildMaster;
  guild.members[512] = {3, orv::guild::kGuildMaster};
  // The target leads a guild other than the hero's, so the name "Ravens" in the Soccer result
  // below can only come from the target's side.
  guild.members[300] = {7, orv::guild::kGuildMaster};
  guild.guilds[7] = {7, "Ravens", ""};
  // A party of one, led by the hero: enough to refuse Join, yet Party stays allowed because he
  // leads it.
  orv::party::Party party{{{"Hero"}}};

  const auto duel = cmdwin::resolve_command(CommandKind::Duel, 300, "Rowan", stats, guild, party);
  // Checked before std::get, which throws if the variant holds a Social instead.
  ASSERT_TRUE(std::holds_alternative<cmdwin::Notice>(duel));
  EXPECT_EQ(std::get<cmdwin::Notice>(duel), (cmdwin::Notice{"You must be level 30 to duel.", cmdwin::kNoticeRed}));
  const auto join = cmdwin::resolve_command(CommandKind::Join, 300, "Rowan", stats, guild, party);
  EXPECT_EQ(std::get<cmdwin::Notice>(join), (cmdwin::Notice{"You are in a party already.", cmdwin::kNoticeBlue}));

  // What an allowed command must carry. Some are addressed by index and leave the name empty, some
  // by name and leave the index 0, and Buy needs both.
  struct Want {
    CommandKind kind;
    SocialAction action;
    std::uint16_t index;
    std::string name;
    std::string text;
  };
  const std::vector<Want> wants{
      {CommandKind::Trade, SocialAction::Trade, 300, "", "Trade(300)"},
      {CommandKind::Buy, SocialAction::Buy, 300, "Rowan", "Buy(300, \"Rowan\")"},
      {CommandKind::Whisper, SocialAction::Whisper, 0, "Rowan", "Whisper(\"Rowan\")"},
      {CommandKind::Friend, SocialAction::Friend, 0, "Rowan", "Friend(\"Rowan\")"},
      {CommandKind::Follow, SocialAction::Follow, 300, "", "Follow(300)"},
      {CommandKind::Party, SocialAction::Party, 300, "", "Party(300)"},
      {CommandKind::Soccer, SocialAction::Soccer, 0, "Ravens", "Soccer(\"Ravens\")"},
      {CommandKind::RivalOff, SocialAction::RivalOff, 300, "", "RivalOff(300)"},
  };
  for (const Want& w : wants) {
    const auto got = cmdwin::resolve_command(w.kind, 300, "Rowan", stats, guild, party);
    // An ASSERT leaves the whole test, so the first command that comes back as a Notice also hides
    // the results of the rows after it.
    ASSERT_TRUE(std::holds_alternative<orv::ui::Social>(got)) << w.text;
    const orv::ui::Social& s = std::get<orv::ui::Social>(got);
    EXPECT_EQ(s.action, w.action) << w.text;
    EXPECT_EQ(s.index, w.index) << w.text;
    EXPECT_EQ(s.target, w.name) << w.text;
    EXPECT_EQ(cmdwin::social_text(s), w.text);
  }
}

TEST(CommandLabels, ThePlayerCardShowsARefusedCommandWithItsReason) {
  provide_texts();
  orv::canvas::Stats stats;
  stats.level = 5;
  const std::vector<CommandKind> kinds{CommandKind::Trade, CommandKind::Party, CommandKind::Join};
  // The stats have no name and Mira leads the party, so Party is refused as well as Trade at level
  // 5 and Join. The empty braces are a guild state with nobody in it.
  const auto rows = cmdwin::command_refusals(kinds, 300, stats, {}, orv::party::Party{{{"Mira"}}});
  // The rows keep the order of the kinds asked for, with the reason as a plain number: 0, 1 and 7
  // here.
  EXPECT_EQ(rows, (std::vector<std::pair<CommandKind, std::uint8_t>>{
                      {CommandKind::Trade, 0}, {CommandKind::Party, 1}, {CommandKind::Join, 7}}));
  // The same numbers read back as names, so changing the order of the reasons changes what a card
  // shows.
  EXPECT_EQ(cmdwin::command_labels(rows), (std::vector<std::string>{"Trade (TradeLevel)", "Invite (NotLeader)",
                                                                     "Request to Join (InParty)"}));
}

// The touch player menu's rows read their label numbers: a game text the table lacks is an empty
// label, the text keys stand for 0 and 1.
TEST(CommandLabels, TheTouchMenuRowsAreLabelledByTheirNumbers) {
  CommandRig t;
  engine::SystemState state;
  // The spawns go through Commands, and the query after this call relies on their having been
  // applied to the world by then.
  t.world().run_as(state, [](engine::World& w) {
    engine::Commands commands = w.commands();
    const engine::Entity parent = commands.spawn(engine::Node{}).id();
    // The second number picks the label, not the command: 944 is a game text that exists, 1322 one
    // that is missing, 0 a text key.
    const std::pair<CommandKind, std::int32_t> rows[] = {
        {CommandKind::Party, 944}, {CommandKind::RivalOff, 1322}, {CommandKind::Join, 0}};
    cmdwin::spawn_cmd_button(commands, parent, "Mira", true, rows);
  });
  // Keyed by the row's entry, which holds the command's value. The text sits on a child of the
  // row, so the children have to be searched for it.
  std::map<std::uint64_t, std::string> labels;
  for (auto [e, row, children] : t.world().query<const orv::touch::MenuRow, const engine::Children>())
    for (engine::Entity c : children.entities)
      if (const engine::Text* text = t.world().get<engine::Text>(c)) labels[row.entry] = text->text;
  // RivalOff must appear with an empty string. A row spawned without a text child would be absent
  // from the map and fail the comparison.
  EXPECT_EQ(labels, (std::map<std::uint64_t, std::string>{{static_cast<std::uint64_t>(CommandKind::Party), "Invite"},
                                                          {static_cast<std::uint64_t>(CommandKind::RivalOff), ""},
                                                          {static_cast<std::uint64_t>(CommandKind::Join), "Request to Join"}}));
}

}  // namespace
