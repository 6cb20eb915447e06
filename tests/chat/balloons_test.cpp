// Speech balloons: how long rows live, how a second line joins the first, which entity speaks,
// the background by guild, the crown of a gilded speaker, and rows going as they expire.
#include "actors/actor.hpp"
#include "actors/names/marks.hpp"
#include "actors/names/speech.hpp"
#include "canvas/world_text.hpp"
#include "chat/balloons.hpp"
#include "engine/core/visibility.hpp"
#include "engine/ui/node.hpp"
#include "chat_rig.hpp"
#include "engine/ui/text.hpp"
#include "guild_core/guild.hpp"
#include "player_core/hero_control.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orv;

// Each test gets its own rig and so its own world. The helpers look the balloons and rows up
// afresh on every call, because a new line or an expired row can change which entities exist.
struct Balloons : testing::Test {
  chat_test::ChatRig rig;
  engine::Entity actor(const std::string& name, actors::ActorKind kind, bool dying = false) {
    actors::Actor a;
    a.name = name;
    a.kind = kind;
    a.dying = dying;
    return rig.w.spawn(a);
  }
  // Returns copies, so a change made to them does not reach the world. Tests that alter a balloon
  // take its entity from here and go through get_mut.
  std::vector<std::pair<engine::Entity, chat::Balloon>> balloons() {
    std::vector<std::pair<engine::Entity, chat::Balloon>> out;
    for (auto [e, b] : rig.w.query<const chat::Balloon>()) out.emplace_back(e, b);
    return out;
  }
  // The row nodes of the one balloon: (text, colour, background).
  std::vector<engine::Entity> rows() {
    // Collects the rows of every balloon, so the result is one balloon's rows only while a single
    // balloon shows.
    std::vector<engine::Entity> out;
    for (auto [e, row] : rig.w.query<const chat::BalloonRow>()) out.push_back(e);
    return out;
  }
  // Stands in for the text measurement: the width is 160 plus 2 for each character, and the rows'
  // lifetimes follow from it. The flush applies the queued spawns, so the balloon can be queried
  // right afterwards.
  void say(engine::Entity who, const std::string& name, const std::string& text) {
    chat::spawn_balloon(rig.w, who, name, text, 160.0f + 2.0f * static_cast<float>(text.size()), false);
    rig.w.flush();
  }
};

TEST_F(Balloons, RowsLiveByTheirLengthAndLongLinesTakeTwoRows) {
  const engine::Entity a = actor("Ysolde", actors::ActorKind::Player);
  say(a, "Ysolde", "ten chars!");
  ASSERT_EQ(balloons().size(), 1u);
  ASSERT_EQ(balloons()[0].second.rows.size(), 1u);
  // Ten characters give a width of 160 + 20 = 180, and a row lives for its width / 25 seconds: 180
  // / 25 = 7.2, counted from time 0.
  EXPECT_FLOAT_EQ(balloons()[0].second.rows[0].until, 7.2f);
  const auto& placed = *rig.w.get<canvas::WorldText>(balloons()[0].first);
  // The actor was spawned with its Actor component alone, so the anchor takes the default height.
  EXPECT_EQ(std::get<canvas::EntityAnchor>(placed.anchor).height, chat::kDefaultLabelHeight);
  EXPECT_EQ(placed.offset.y, -12.0f);

  say(a, "Ysolde", "abcdefghijklmnopqrstuvwxy");  // 25 characters, no space: cut at the middle
  ASSERT_EQ(balloons().size(), 1u);
  const chat::Balloon b = balloons()[0].second;
  ASSERT_EQ(b.rows.size(), 2u);
  // 25 / 2 rounds down to 12, so the second row gets the odd character.
  EXPECT_EQ(b.rows[0].text, "abcdefghijkl");
  EXPECT_EQ(b.rows[1].text, "mnopqrstuvwxy");
  // The balloon is lifted from -12 to -18 when it has a second row.
  EXPECT_EQ(rig.w.get<canvas::WorldText>(balloons()[0].first)->offset.y, -18.0f);
}

TEST_F(Balloons, ASecondShortLineJoinsTheFirstAndEachRowKeepsItsTime) {
  const engine::Entity a = actor("Ysolde", actors::ActorKind::Player);
  say(a, "Ysolde", "first");
  rig.at(2.0f);
  say(a, "Ysolde", "second");
  ASSERT_EQ(balloons().size(), 1u);
  ASSERT_EQ(rows().size(), 2u);
  // The first row ends at 170 / 25 = 6.8 s and the second at 2 + 172 / 25 = 8.88 s. Joining must
  // not extend the older row or shorten the newer one.
  const float first_until = (160.0f + 10.0f) / 25.0f, second_until = 2.0f + (160.0f + 12.0f) / 25.0f;
  EXPECT_FLOAT_EQ(balloons()[0].second.rows[0].until, first_until);

  // At 6.6 s half of the 0.4 s fade is left. Half of 255 is 127.5, cut to 127, while the second
  // row is still at full strength.
  rig.at(first_until - 0.2f);
  rig.run(chat::update_balloons);
  // The older row dims in its last 0.4 s.
  EXPECT_NEAR(rig.w.get<engine::TextColor>(rows()[0])->color.a, 127.0f / 255.0f, 1e-4);
  EXPECT_EQ(rig.w.get<engine::TextColor>(rows()[1])->color.a, 1.0f);

  // At 6.9 s only the older row has expired. The balloon stays for the remaining row and goes back
  // to its one-row offset.
  rig.at(first_until + 0.1f);
  rig.run(chat::update_balloons);
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rig.w.get<engine::Text>(rows()[0])->text, "second");
  EXPECT_EQ(rig.w.get<canvas::WorldText>(balloons()[0].first)->offset.y, -12.0f);

  // A row is over at exactly its end time, not just after it. With the last row gone the balloon
  // entity has to go too.
  rig.at(second_until);
  rig.run(chat::update_balloons);
  EXPECT_TRUE(balloons().empty());
  EXPECT_TRUE(rows().empty());

  // A long line while a balloon shows replaces both rows.
  say(a, "Ysolde", "short");
  say(a, "Ysolde", "a rather long line that will need two rows");
  ASSERT_EQ(balloons().size(), 1u);
  // The line has 42 characters, so the search starts at 21 and the first space from there is at
  // 23, right after "that".
  EXPECT_EQ(balloons()[0].second.rows[0].text, "a rather long line that");
}

TEST_F(Balloons, TheSpeakerIsTheLivingPlayerOfThatName) {
  // The monster is spawned first and shares the name, so taking the first match would return the
  // wrong entity.
  const engine::Entity monster = actor("Bran", actors::ActorKind::Monster);
  const engine::Entity player = actor("Bran", actors::ActorKind::Player);
  EXPECT_EQ(chat::find_speaker(rig.w, "Bran"), player);
  rig.w.get_mut<actors::Actor>(player)->dying = true;
  // A dying player no longer counts as a speaker, which leaves the monster of the same name as the
  // next choice.
  EXPECT_EQ(chat::find_speaker(rig.w, "Bran"), monster);
  EXPECT_FALSE(chat::find_speaker(rig.w, "Nobody"));
  // This entity has a Player component and no Actor, so the hero must be found by another way than
  // the search through actors.
  const engine::Entity hero = rig.w.spawn(player::Player{});
  EXPECT_EQ(chat::find_speaker(rig.w, "Hero"), hero);

  chat::spawn_balloon(rig.w, std::nullopt, "Nobody", "hi", 200.0f, false);
  EXPECT_TRUE(balloons().empty());
}

TEST_F(Balloons, TheRowsBackgroundFollowsTheSpeakersGuild) {
  const engine::Entity hero = rig.w.spawn(player::Player{});
  guild::Guild g;
  rig.w.insert_resource(g);
  say(hero, "Hero", "hi");
  const engine::Color other = engine::Color::linear_rgba(10 / 255.0f, 30 / 255.0f, 50 / 255.0f, 150 / 255.0f);
  EXPECT_EQ(rig.w.get<engine::BackgroundColor>(rows()[0])->color, other);

  g.hero_in_guild = true;
  g.hero_guild_id = 4;
  // The hero belongs to guild 4. Member 7 is in guild 9, whose name equals hostile_name, which
  // makes the relation 2 below. Key 8 has no member entry and gets 0.
  g.guilds[4] = {4, "Wolves", ""};
  g.guilds[9] = {9, "Crows", ""};
  g.members[7] = {9, 0};
  g.hostile_name = "Crows";
  rig.w.insert_resource(g);
  // Another line has to be said before the colour is checked, because this test never runs
  // update_balloons.
  say(hero, "Hero", "hi again");
  EXPECT_EQ(rig.w.get<engine::BackgroundColor>(rows()[0])->color,
            engine::Color::linear_rgba(30 / 255.0f, 50 / 255.0f, 0.0f, 150 / 255.0f));
  EXPECT_EQ(chat::speaker_relation(g, 7), 2);
  EXPECT_EQ(chat::speaker_relation(g, 8), 0);
}

TEST_F(Balloons, AGildedSpeakerWearsTheCrown) {
  // The capture is created before anyone speaks, so it holds the log lines written while the
  // balloons spawn.
  orv::test::LogCapture capture;
  const engine::Entity gold = actor("Auric", actors::ActorKind::Player);
  rig.w.insert(gold, actors::Gilded{1});
  const engine::Entity plain = actor("Plain", actors::ActorKind::Player);
  say(gold, "Auric", "hello");
  say(plain, "Plain", "hello");
  EXPECT_EQ(rig.w.count<actors::CrownIcon>(), 1u);
  EXPECT_EQ(capture.count("chat: Gold Member crown on Auric's balloon"), 1);
  EXPECT_EQ(capture.count("crown on Plain"), 0);
  // The comma matters: the crown's own line ends in "'s balloon" without one and is not counted
  // here.
  EXPECT_EQ(capture.count("'s balloon,"), 0) << "a balloon is logged only for its crown or its guild lines";
  // The name boxes read which entities a balloon speaks for.
  std::vector<engine::Entity> over;
  for (auto [e, mark] : rig.w.query<const actors::BalloonOver>()) over.push_back(mark.speaker);
  EXPECT_EQ(over.size(), 2u);
}

// A speaker with a store title box says his line under his title: his balloon stays hidden while
// the flag is set, a newer line of his keeps it, and it shows again once the flag is cleared.
TEST_F(Balloons, ALineUnderAStoreTitleKeepsTheBalloonHidden) {
  const engine::Entity seller = actor("Ivo", actors::ActorKind::Player);
  // Finds the balloon anew each time, since a newer line may have replaced its entity. A balloon
  // without a Visibility component counts as Inherited.
  const auto visibility = [&] {
    const auto* v = rig.w.get<engine::Visibility>(balloons().at(0).first);
    return v ? *v : engine::Visibility::Inherited;
  };
  say(seller, "Ivo", "fine swords");
  // The test sets the flag by hand in place of a title box. The flag alone hides nothing until
  // update_balloons has run and its commands are flushed.
  rig.w.get_mut<chat::Balloon>(balloons().at(0).first)->under_title = true;
  chat::update_balloons(rig.w);
  rig.w.flush();
  EXPECT_EQ(visibility(), engine::Visibility::Hidden);
  // say does not run update_balloons, so the new balloon can only be hidden if spawning it already
  // took the flag over from the old one.
  say(seller, "Ivo", "cheap too");
  EXPECT_TRUE(balloons().at(0).second.under_title) << "the newer balloon keeps the flag";
  EXPECT_EQ(visibility(), engine::Visibility::Hidden) << "from its first frame";
  rig.w.get_mut<chat::Balloon>(balloons().at(0).first)->under_title = false;
  chat::update_balloons(rig.w);
  rig.w.flush();
  EXPECT_EQ(visibility(), engine::Visibility::Inherited);
}

}  // namespace
