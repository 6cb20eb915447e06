#pragma once
// FrontState: the one resource the login front and the selection overlay are drawn from and the
// login flow writes. Also the field kinds, the delete dialog's steps, the buttons' actions and the
// two server groups.
#include "net/events.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace orv::login {

// The text fields of both screens.
enum class FieldKind : std::uint8_t {
  Account = 0,
  Password = 1,
  NewName = 2,
  DeletePassword = 3,
  DeletePhrase = 4,
  Repeat = 5,
  Email = 6,
  FirstName = 7,
  FirstClass = 8,
};
inline constexpr std::uint8_t kFieldKinds = 9;

// The delete dialog: nothing, the three questions, or a text with an OK button.
struct DeleteNone { bool operator==(const DeleteNone&) const = default; };
struct DeleteConfirm { bool operator==(const DeleteConfirm&) const = default; };
struct DeletePassword { bool operator==(const DeletePassword&) const = default; };
struct DeletePhrase { bool operator==(const DeletePhrase&) const = default; };
struct DeleteMessage {
  std::string text;
  bool operator==(const DeleteMessage&) const = default;
};
using DeleteStep = std::variant<DeleteNone, DeleteConfirm, DeletePassword, DeletePhrase, DeleteMessage>;
inline bool delete_dialog_open(const DeleteStep& step) { return !std::holds_alternative<DeleteNone>(step); }

// What a button of the two screens does when clicked (tag numbers are fixed).
enum class ActTag : std::uint8_t {
  Connect = 0,
  BackToServers = 1,
  Enter = 2,
  NewCharacter = 3,
  PickClass = 4,
  CreateCharacter = 5,
  Cancel = 6,
  FocusField = 7,
  ToggleMenu = 8,
  PickGroup = 9,
  JoinServer = 10,
  ExitGame = 11,
  Refresh = 12,
  DeleteCharacter = 13,
  ConfirmDelete = 14,
  CloseDialog = 15,
  Page = 16,
  CreateAccount = 17,
  PreRegister = 18,
  SubmitAccount = 19,
};

// Component of every button: the tag and, for PickClass, FocusField, PickGroup, JoinServer and
// Page, a one-byte payload (class byte, field kind, group, 1 next / 0 back).
struct Act {
  ActTag tag = ActTag::Connect;
  std::uint8_t payload = 0;
  bool operator==(const Act&) const = default;
};

// One row of the server list.
struct ServerGroup {
  std::string_view name;   // full name, on the server button and the login box title
  std::uint16_t world_offset = 0;
  std::string_view label;  // short name, on the group button
};
inline constexpr std::array<ServerGroup, 2> kServerGroups{{
    {"Low XP (1x)", 1000, "Tarnvale"},
    {"High XP Playground (500x)", 0, "High XP Playground"},
}};

// The group the current world offset belongs to: 1 for offset 0, else 0.
std::uint8_t offset_group(std::uint16_t world_offset);

// The selection stage stands the first five characters of the list in its five slots.
inline constexpr std::size_t kStageSlots = 5;

// A pending automatic login of the account whose last game is still closing on the server.
struct AccountRetry {
  double retry_at = 0.0;
  double give_up_at = 0.0;
  bool operator==(const AccountRetry&) const = default;
};

inline constexpr double kNever = std::numeric_limits<double>::infinity();

struct FrontState {
  // The flow's part.
  std::optional<std::uint8_t> chosen_group;
  std::optional<AccountRetry> account_retry;
  std::string account;
  std::string password;
  double next_dial_at = 0.0;  // +infinity while a dial is under way
  double redial_at = 0.0;     // set by Refresh; above 0 the list reads "Connecting..."
  bool ready = false;         // the session waits for a login
  bool server_down = false;
  bool server_back = false;
  bool auto_pick_done = false;
  bool auto_login_done = false;

  // The screens' part.
  std::string new_name;
  std::string status;
  std::vector<net::CharacterEntry> characters;
  std::string delete_password;
  std::string delete_phrase;
  std::string repeat;
  std::string email;
  std::string first_name;
  std::string first_class;
  std::optional<std::string> refusal;
  DeleteStep delete_step = DeleteNone{};
  std::size_t selected = 0;     // index into characters (slot i stands character i)
  float plate_time = 0.0f;      // the side plates' slide progress, 0..1
  float box_progress = 0.0f;    // the login box's slide progress, 0..1
  float create_progress = 0.0f; // the create window's slide progress, 0..1
  bool character_picked = false;
  bool box_shown = false;
  bool dirty = false;
  bool create_window = false;
  bool menu_open = false;
  bool entering = false;
  bool enter_sent = false;
  bool account_form = false;
  bool account_form_step2 = false;
  FieldKind focus = FieldKind::Account;
  std::uint8_t new_class = 0;
  std::uint8_t class_unlocks = 0;
};

// The state at start-up for a saved account (empty when none) and its password (empty unless
// the desktop's secret store gave one).
FrontState initial_front_state(std::string account, std::string password);

// Back to the initial values, keeping the account and the two one-shot test-hook flags; the
// password is emptied and the focus follows the account.
void reset_front_state(FrontState& state);

// The field's text in the state.
std::string& field_text(FrontState& state, FieldKind kind);
const std::string& field_text(const FrontState& state, FieldKind kind);

// The characters that stand on the stage: the first five of the list.
std::span<const net::CharacterEntry> stage_characters(const FrontState& state);
// The selected character, when the index is within the list.
const net::CharacterEntry* selected_character(const FrontState& state);

// Class names by class byte (0 Kaelith, 4 Sterrick, 8 Lunethe, 12 Halvander, 16 Ostrane).
std::string_view class_name(std::uint8_t class_byte);
// The classes offered in the create window: 0, 4, 8, then 12 with unlock bit 2, 16 with bit 1.
std::vector<std::uint8_t> offered_classes(std::uint8_t class_unlocks);

}  // namespace orv::login
