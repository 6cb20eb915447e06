// The party preferences: the tolerant reader, the level steps, the rule commands and the file
// name a character's name makes.
#include "party/settings.hpp"
#include "party_core/party.hpp"
#include "paths/folders.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace orv::party;

// Each text is parsed into a fresh Settings, because keys that are absent or refused leave the
// field as it was, here the default. In the first case the maximum of 100 lies below the join
// level, so it is raised to 200. 70000 doesn't fit 16 bits and is dropped rather than wrapped to
// 4464. Words match by exact case, spaces and newlines both separate tokens, and the last of two
// equal keys wins.
TEST(PartySettings, TheReaderTakesTokensAndFixesBadValues) {
  struct Case {
    const char* text;
    std::uint16_t join, max;
    AutoMode requests;
  };
  const Case cases[] = {
      {"level=200 max=100", 200, 200, AutoMode::Ask},
      {"max=70000", 0, 0, AutoMode::Ask},
      {"max=-5 level=+150", 150, 0, AutoMode::Ask},
      {"requests=Anyone", 0, 0, AutoMode::Ask},
      {"requests=anyone\ninvites=friends  level=50 level=100 junk =x", 100, 0, AutoMode::Anyone},
  };
  for (const Case& c : cases) {
    Settings s;
    parse_settings(s, c.text);
    EXPECT_EQ(s.join_level, c.join) << c.text;
    EXPECT_EQ(s.max_level, c.max) << c.text;
    EXPECT_EQ(s.auto_requests, c.requests) << c.text;
  }
  Settings s;
  s.pelk_shared = true;
  s.auto_invites = AutoMode::Friends;
  s.join_level = 50;
  // A maximum of 0 means no limit, so it stays 0 beside a join level of 50 and survives the round
  // trip.
  const std::string text = settings_text(s);
  EXPECT_EQ(text, "pelk=shared\njoin=off\nrequests=ask\ninvites=friends\nlevel=50\nmax=0\n");
  Settings back;
  parse_settings(back, text);
  EXPECT_EQ(back, s);
}

TEST(PartySettings, LevelStepsSkipWhatTheOtherBoundForbids) {
  EXPECT_EQ(next_join_level(0, 120), 50);
  EXPECT_EQ(next_join_level(50, 120), 100);
  EXPECT_EQ(next_join_level(100, 120), 0);
  // The join level comes first in both functions, so 200 is the bound here and the steps below it
  // are skipped.
  EXPECT_EQ(next_max_level(200, 0), 200);
  // 400 is the last step, so the next one wraps to 0.
  EXPECT_EQ(next_max_level(0, 400), 0);
  EXPECT_EQ(next_join_level(350, 0), 0);
  EXPECT_EQ(next_join_level(77, 0), 50);  // not a step: counts as 0
}

// The first two flags are the old pelk and join rules, the last two the new ones.
TEST(PartySettings, RuleLinesNameOnlyWhatChanged) {
  EXPECT_TRUE(rule_lines(false, false, false, false).empty());
  EXPECT_EQ(rule_lines(false, false, true, true),
            (std::vector<std::string>{"/partyrules pelk shared", "/partyrules join on"}));
  EXPECT_EQ(rule_lines(true, true, true, false), std::vector<std::string>{"/partyrules join off"});
}

TEST(PartySettings, ANameNeverLeadsTheFileOutOfTheUserFolder) {
  ::setenv("XDG_DATA_HOME", "/tmp/orv-party-names", 1);
  EXPECT_EQ(file_safe_name("Hero_1-x"), "Hero_1-x");
  EXPECT_EQ(file_safe_name("../a/b"), "%2E%2E%2Fa%2Fb");
  // The explicit length keeps the zero byte, where a plain literal would end after the "a".
  EXPECT_EQ(file_safe_name(std::string("a\0b", 3)), "a%00b");
  for (const char* name : {"../../etc/passwd", "a/b", "..", "C:\\x", "\xC3\xA9"}) {
    const auto path = settings_path(name);
    // A separator surviving from the name would change the parent folder.
    EXPECT_EQ(path.parent_path(), orv::paths::user_dir()) << name;
    EXPECT_EQ(path.filename().string().find('/'), std::string::npos) << name;
  }
  ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
