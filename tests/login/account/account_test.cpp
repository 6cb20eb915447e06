// account.txt: the saved account name, and never a password in it.
#include "login/login_fixture.hpp"

#include "login/account/account_file.hpp"
#include "login/account/secret_store.hpp"
#include "login/front/actions.hpp"

#include "engine/os/files.hpp"

#include <fstream>
#include <sys/stat.h>

namespace login_test {
namespace {

using namespace orv;

TEST(AccountText, Parsing) {
  // An empty account means the whole text is rejected. That happens for a blank first line even
  // when a second line follows, and for a byte that is not valid UTF-8.
  struct Case {
    std::string_view text;
    std::optional<std::string> account;
    std::optional<std::string> clear_password;
  };
  const Case cases[] = {
      {"tester\n", "tester", std::nullopt},
      {"  tester \r\n", "tester", std::nullopt},
      {"tester", "tester", std::nullopt},
      {"tester\r\nsecret\r\n", "tester", "secret"},  // an older file
      {"tester\n  \n", "tester", std::nullopt},
      {"   \nsecret\n", std::nullopt, std::nullopt},
      {"\n", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"te\xffster\n", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    auto saved = login::parse_account_text(c.text);
    // Has to stop the test on a mismatch, because the lines below dereference both optionals.
    ASSERT_EQ(saved.has_value(), c.account.has_value()) << c.text;
    if (!saved) continue;
    EXPECT_EQ(saved->account, *c.account) << c.text;
    EXPECT_EQ(saved->clear_password, c.clear_password) << c.text;
  }
}

// Going back to the server list resets the front: the old secrets must not stay behind in the
// buffers the fresh state's strings inherit.
TEST(FrontStateReset, LeavesNoSecretInMemory) {
  // At 28 characters the password outgrows the in-object buffer of the common standard libraries,
  // so its bytes sit in a heap block that could be handed on.
  login::FrontState state = login::initial_front_state("pilot", "correct-horse-battery-staple");
  state.delete_password = "delete-me-1234567890";
  state.repeat = "correct-horse-battery-staple";
  state.auto_login_done = true;
  login::reset_front_state(state);
  EXPECT_EQ(state.account, "pilot");
  // The account and this flag are meant to outlive the reset; with the flag lost, going back to
  // the server list could log in automatically again.
  EXPECT_TRUE(state.auto_login_done);
  for (const std::string* s : {&state.password, &state.delete_password, &state.repeat}) {
    EXPECT_TRUE(s->empty());
    // Every byte the string still owns, past its end too.
    const std::string_view held(s->data(), s->capacity());
    // Looks for a middle piece, not the whole secret: clearing a string may overwrite just its
    // first byte with the terminator, and a search for the full text would then miss the rest.
    EXPECT_EQ(held.find("horse-battery"), std::string_view::npos);
    EXPECT_EQ(held.find("me-1234567890"), std::string_view::npos);
  }
}

TEST_F(LoginWorld, AccountFileRoundTripHoldsNoPassword) {
  std::filesystem::create_directories(login::account_file_path().parent_path());
  ASSERT_TRUE(login::write_account_file(login::account_file_path(), "tester"));
  struct stat info{};
  ASSERT_EQ(::stat(login::account_file_path().c_str(), &info), 0);
  // The mask drops the file type bits, leaving the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  auto saved = login::read_account_file(login::account_file_path());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->account, "tester");
  EXPECT_FALSE(saved->clear_password);

  start();
  EXPECT_EQ(state().account, "tester");
  EXPECT_EQ(state().password, "");
  // With the account filled in from the file, the password is the field still to be typed.
  EXPECT_EQ(state().focus, login::FieldKind::Password);
}

TEST_F(LoginWorld, OlderFileLosesItsClearTextPassword) {
  std::filesystem::create_directories(login::account_file_path().parent_path());
  // The two-line form, with the password in clear text on the second line.
  std::ofstream(login::account_file_path()) << "tester\nsecret\n";
  start();
  EXPECT_EQ(state().account, "tester");
  EXPECT_EQ(state().password, "secret") << "used for this run";
  auto text = engine::os::read_text_file(login::account_file_path().string(), 1024);
  ASSERT_TRUE(text);
  // Nobody has logged in yet: start-up alone rewrites the file, keeping the account and dropping
  // the second line.
  EXPECT_EQ(*text, "tester\n");
}

TEST_F(LoginWorld, NoAccountFileUnderTestHooks) {
  std::filesystem::create_directories(login::account_file_path().parent_path());
  std::ofstream(login::account_file_path()) << "tester\n";
  ::setenv("ORV_USER", "pilot", 1);
  start();
  EXPECT_EQ(state().account, "");
  EXPECT_EQ(state().focus, login::FieldKind::Account);
  // A character list is what normally saves the account, so this is the moment when the file would
  // change.
  server_says(character_list({"Ayla"}));
  auto text = engine::os::read_text_file(login::account_file_path().string(), 1024);
  EXPECT_EQ(*text, "tester\n") << "left as it was";
}

// An account.txt the client cannot read is still the player's: it goes aside before the next
// character list saves the account, and one that cannot be moved is never written over.
TEST_F(LoginWorld, AnUnreadableAccountFileIsKeptAside) {
  const std::filesystem::path file = login::account_file_path();
  // One byte more than 64 KiB.
  const std::string oversized(64 * 1024 + 1, 'a');
  const struct {
    const char* what;
    std::string bytes;
    bool aside_taken;  // every name it could go to is taken already
  } cases[] = {
      {"too large", oversized, false},
      {"not UTF-8", "K\xE9" "eper\n", false},
      {"cannot be moved", oversized, true},
  };
  for (const auto& c : cases) {
    // Each case begins with an empty folder, or files set aside by the case before would take the
    // names this one needs.
    std::filesystem::remove_all(file.parent_path());
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << c.bytes;
    if (c.aside_taken) {
      std::ofstream(file.string() + ".unreadable") << "older";
      // Together with the plain suffix this fills ten names, .unreadable and .unreadable.1 to
      // .unreadable.9, so the move has nowhere to go.
      for (int n = 1; n <= 9; ++n) std::ofstream(file.string() + ".unreadable." + std::to_string(n)) << "older";
    }
    start();
    EXPECT_EQ(state().account, "") << c.what;
    state().account = "tester";
    state().password = "secret";
    server_says(net::Connected{});
    login::request_login(world());
    // The save happens here, after the login request, so the unreadable file must have been moved
    // away by the time this returns.
    server_says(character_list({"Ayla"}));
    // The 1 MiB limit lets the oversized file be read back whole for the comparison.
    const auto saved = engine::os::read_text_file(file.string(), 1u << 20);
    const auto kept = engine::os::read_text_file(file.string() + ".unreadable", 1u << 20);
    ASSERT_TRUE(saved) << c.what;
    ASSERT_TRUE(kept) << c.what;
    if (c.aside_taken) {
      EXPECT_EQ(*saved, c.bytes) << c.what << ": left as it was";
      EXPECT_EQ(*kept, "older") << c.what;
    } else {
      EXPECT_EQ(*saved, "tester\n") << c.what;
      EXPECT_EQ(*kept, c.bytes) << c.what << ": kept whole";
    }
    // Drops this case's App before the next round deletes the folder and starts a new one.
    app.reset();
  }
}

TEST_F(LoginWorld, WithoutASecretStoreThePasswordIsNotKept) {
  // The rest of the test depends on this: with a session bus the calls below could reach a real
  // secret store.
  EXPECT_FALSE(login::session_bus_present());
  EXPECT_FALSE(login::secret_save("tester", "secret"));
  EXPECT_FALSE(login::secret_lookup("tester"));
  EXPECT_FALSE(login::secret_save("tester", "secret"));
  // At most one, not exactly one: the line is logged once per process, so an earlier test may
  // already have used it up.
  EXPECT_LE(log.count("login: no secret store (no session bus), the password is not remembered"), 1) << "one line a run";
}

}  // namespace
}  // namespace login_test
