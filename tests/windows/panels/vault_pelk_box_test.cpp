// The vault's pelk box: the amount typed, the limits of a deposit and a withdrawal (added in 64
// bits), the request sent or refused, and the box closing with the vault.
#include "engine/ui/interaction.hpp"
#include "phone/phone.hpp"
#include "support/log_capture.hpp"
#include "ui/asks.hpp"
#include "ui/components.hpp"
#include "ui/fields.hpp"
#include "windows/panels/panel_rig.hpp"
#include "windows/panels/vault_pelk_box.hpp"
#include "windows_core/records.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::windows;
using Packets = std::vector<orv::net::Packet>;

// Checks the typed amount and the move limits as plain functions, then drives the whole box
// through the Box rig. Each box test opens it with a press on Withdraw or Deposit, fills the field
// named "vault pelk" / "amount", and answers with Enter or an answer button. The outcome is read
// from the packets sent and from the Vault's pending_action, which is kNoPelkAction again once the
// box is done.
TEST(PelkBox, TheTypedAmount) {
  struct Case {
    const char* text;
    std::uint32_t amount;
  };
  // Zero stands for every text that gives no usable amount. 4294967296 would wrap to 0 in 32 bits
  // anyway, so it is 99999999999, which would wrap to 1215752191, that shows an overflow is
  // noticed.
  for (const Case& c : {Case{"5000", 5000}, Case{"  +12 ", 12}, Case{"+", 0}, Case{"-5", 0}, Case{"12a", 0}, Case{"", 0},
                        Case{"4294967295", 4294967295u}, Case{"4294967296", 0}, Case{"99999999999", 0}})
    EXPECT_EQ(parse_pelk_amount(c.text), c.amount) << '"' << c.text << '"';
}

TEST(PelkBox, TheLimitsOfAMove) {
  struct Case {
    bool deposit;
    std::uint32_t amount, carried, in_vault;
    bool allowed;
  };
  // Both limits are inclusive: withdrawing 100 onto 1,999,999,900 reaches 2,000,000,000 exactly
  // and passes, while 101 is refused although the vault holds enough. In 32 bits the last two sums
  // would wrap to 9 and 705,032,704.
  const Case cases[] = {
      {true, 500, 500, 0, true},
      {true, 501, 500, 0, false},
      {false, 100, 1'999'999'900, 100, true},
      {false, 101, 1'999'999'900, 1000, false},
      {false, 1000, 0, 999, false},
      // A sum that wraps in 32 bits would come out small and pass.
      {false, 4'294'967'295u, 10, 4'294'967'295u, false},
      {false, 4'000'000'000u, 1'000'000'000, 4'000'000'000u, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pelk_move_allowed(c.deposit, c.amount, c.carried, c.in_vault), c.allowed)
        << (c.deposit ? "deposit " : "withdraw ") << c.amount << " carrying " << c.carried;
  // The fourth byte is 1 for a withdrawal and 0 for a deposit; the amount follows with its lowest
  // byte first.
  EXPECT_EQ(pelk_move_packet(false, 0x01020304), (orv::net::Packet{0xC1, 0x08, 0x81, 0x01, 0x04, 0x03, 0x02, 0x01}));
}

// A hero carrying 1000 with 300 in the vault, so 301 is the first withdrawal refused and 1000 the
// largest deposit.
struct Box : windows_test::PanelRig {
  Box() {
    stats().pelk = 1000;
    world().resource_mut<Vault>().pelk = 300;
    SideWindow vault;
    vault.name = "vault";
    vault.grids.push_back(*make_window_grid(kVaultGrid, 15, 36, 8, 15));
    open().side = std::move(vault);
    open().inventory_open = true;
    frame();
  }
  // Sets the interaction directly, without a pointer. If no button of that kind exists nothing is
  // pressed, and the caller's checks fail instead.
  void press(WinButtonKind kind) {
    for (auto [e, b] : world().query<const WinButton>())
      if (b.kind == kind) *world().get_mut<engine::Interaction>(e) = engine::Interaction::Pressed;
    frame();
    frame();
  }
  void press_answer(bool ok) {
    for (auto [e, a] : world().query<const PelkAnswer>())
      if (a.ok == ok) *world().get_mut<engine::Interaction>(e) = engine::Interaction::Pressed;
    frame();
  }
  void amount(std::string text) { world().resource_mut<orv::ui::Fields>().set("vault pelk", "amount", std::move(text)); }
  // Sends the submit event itself, so tests using it do not depend on the key handling.
  void enter() {
    world().write(orv::ui::Submit{"vault pelk", "amount"});
    frame();
  }
  std::uint8_t action() { return world().resource<Vault>().pending_action; }
  std::size_t box_nodes() { return pane_nodes("vault pelk").size(); }
};

TEST(PelkBox, AWithdrawalSentWithEnterARefusalToldAndNothingSent) {
  Box t;
  t.press(WinButtonKind::Withdraw);
  EXPECT_EQ(t.action(), kWithdrawPelk);
  EXPECT_GT(t.box_nodes(), 0u);
  EXPECT_EQ(t.tagged<PelkAnswer>().size(), 2u);
  EXPECT_TRUE(t.world().resource<orv::ui::Fields>().has_keyboard("vault pelk", "amount"));

  // "0" parses to the same zero as an empty text, so Enter must neither send nor close.
  t.type("0");
  t.key(engine::KeyCode::Enter, engine::NamedKey::Enter);
  t.frame();
  t.frame();
  EXPECT_EQ(t.action(), kWithdrawPelk) << "an empty amount leaves the box open";
  // Typed into the field and sent with Enter.
  orv::test::LogCapture capture;
  t.type("301");
  t.key(engine::KeyCode::Enter, engine::NamedKey::Enter);
  t.frame();
  t.frame();
  EXPECT_TRUE(t.packets().empty());
  EXPECT_EQ(t.action(), kNoPelkAction);
  ASSERT_EQ(t.world().resource<orv::ui::Asks>().queue.size(), 1u);
  EXPECT_EQ(t.world().resource<orv::ui::Asks>().queue.front().text, "Not that much");
  EXPECT_GT(t.pane_nodes("msgbox").size(), 0u) << "the refusal's message box is drawn";
  EXPECT_EQ(t.box_nodes(), 0u);
  EXPECT_FALSE(t.world().resource<orv::ui::Fields>().focus);
  EXPECT_EQ(capture.count("vault: "), 0) << "a refusal is told in its box only";

  // The refusal has to leave the queue first, or the check at the end could not tell that the
  // withdrawal raised no message.
  t.world().resource_mut<orv::ui::Asks>().queue.clear();
  t.press(WinButtonKind::Withdraw);
  // Exactly what the vault holds, with a sign in front: 300 is 0x012C, sent as 2C 01 00 00.
  t.amount("+300");
  t.enter();
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x08, 0x81, 0x01, 0x2C, 0x01, 0x00, 0x00}}));
  EXPECT_TRUE(t.world().resource<orv::ui::Asks>().queue.empty());
}

TEST(PelkBox, OkDepositsCancelAndTheVaultsEndCloseTheBox) {
  Box t;
  t.press(WinButtonKind::Deposit);
  t.amount("1000");
  t.press_answer(true);
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x08, 0x81, 0x00, 0xE8, 0x03, 0x00, 0x00}}));

  t.press(WinButtonKind::Deposit);
  t.amount("10");
  t.press_answer(false);
  // The check above took the deposit's packet, so an empty list here means that Cancel sent
  // nothing.
  EXPECT_TRUE(t.packets().empty());
  EXPECT_EQ(t.action(), kNoPelkAction);

  t.press(WinButtonKind::Deposit);
  ASSERT_EQ(t.action(), kDepositPelk);
  // The box is still pending when its vault goes; no answer is given, so the reset must come from
  // the frames.
  close_side_window(t.open());
  t.frame();
  t.frame();
  EXPECT_EQ(t.action(), kNoPelkAction);
  EXPECT_EQ(t.box_nodes(), 0u);
}

TEST(PelkBox, TheBoxAsksThePhonesKeyboardForItsNumber) {
  Box t;
  // The call takes no world, so requests may be left over from earlier tests; they are dropped
  // before the one under test.
  orv::phone::take_keyboard_requests();
  t.press(WinButtonKind::Deposit);
  EXPECT_EQ(orv::phone::take_keyboard_requests().up, "a box asks for a number");
}

}  // namespace
