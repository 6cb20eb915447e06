/*
 * Builds and resets the FrontState behind the login screens and answers lookups on it by field
 * kind, selection and class byte. Nothing is kept between calls. The references, span and pointer
 * handed out point into the caller's FrontState, so replacing or growing its character list
 * invalidates the span and the pointer.
 */
#include "login/front/front_state.hpp"

#include "net/packet.hpp"

#include <algorithm>

namespace orv::login {

std::uint8_t offset_group(std::uint16_t world_offset) { return world_offset == 0 ? 1 : 0; }

FrontState initial_front_state(std::string account, std::string password) {
  FrontState state;
  state.account = std::move(account);
  state.password = std::move(password);
  // Tests the member, since the parameter has already been moved from.
  state.focus = state.account.empty() ? FieldKind::Account : FieldKind::Password;
  return state;
}

void reset_front_state(FrontState& state) {
  // Moving the fresh state in keeps the old strings' buffers, secrets and all: wipe them first.
  net::wipe(state.password);
  net::wipe(state.delete_password);
  net::wipe(state.repeat);
  // The account is moved out before the whole state is overwritten, and the two flags are carried
  // over so that a reset does not arm them again.
  FrontState fresh = initial_front_state(std::move(state.account), {});
  fresh.auto_pick_done = state.auto_pick_done;
  fresh.auto_login_done = state.auto_login_done;
  state = std::move(fresh);
}

std::string& field_text(FrontState& state, FieldKind kind) {
  switch (kind) {
    case FieldKind::Account: return state.account;
    case FieldKind::Password: return state.password;
    case FieldKind::NewName: return state.new_name;
    case FieldKind::DeletePassword: return state.delete_password;
    case FieldKind::DeletePhrase: return state.delete_phrase;
    case FieldKind::Repeat: return state.repeat;
    case FieldKind::Email: return state.email;
    case FieldKind::FirstName: return state.first_name;
    case FieldKind::FirstClass: return state.first_class;
  }
  // Reached only by a value outside the enum.
  return state.account;
}

const std::string& field_text(const FrontState& state, FieldKind kind) {
  // The other overload picks a member and writes nothing, which this cast relies on.
  return field_text(const_cast<FrontState&>(state), kind);
}

std::span<const net::CharacterEntry> stage_characters(const FrontState& state) {
  // first() needs a count within the span: 3 characters give 3, 8 give 5.
  return std::span<const net::CharacterEntry>(state.characters).first(std::min(kStageSlots, state.characters.size()));
}

const net::CharacterEntry* selected_character(const FrontState& state) {
  // An empty list gives null even though selected starts at 0.
  return state.selected < state.characters.size() ? &state.characters[state.selected] : nullptr;
}

std::string_view class_name(std::uint8_t class_byte) {
  switch (class_byte) {
    case 0: return "Kaelith";
    case 4: return "Sterrick";
    case 8: return "Lunethe";
    case 12: return "Halvander";
    case 16: return "Ostrane";
    default: return "";
  }
}

std::vector<std::uint8_t> offered_classes(std::uint8_t class_unlocks) {
  std::vector<std::uint8_t> classes{0, 4, 8};
  // Unlocks 0x02 give 0, 4, 8, 16, and 0x06 adds 12 before 16.
  if (class_unlocks & 0x04) classes.push_back(12);
  if (class_unlocks & 0x02) classes.push_back(16);
  return classes;
}

}  // namespace orv::login
