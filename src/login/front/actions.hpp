#pragma once
// What the buttons and keys of the login front and the selection overlay do: the login and
// account forms, entering, creating and deleting characters, paging, and the key and click
// systems that drive them.
#include "engine/core/world.hpp"
#include "login/front/front_state.hpp"

#include <string>
#include <string_view>

namespace orv::login {

// The Connect button and Enter in the login box: cancels a pending automatic retry, hands the
// session the account and password, says "Connecting..." and writes LoginSent.
void request_login(engine::World& world);

// The account form's OK: checks the fields in order; at step 1 moves to step 2; at step 2 starts
// the registration job.
void submit_account_form(engine::World& world);

// Whether an e-mail address has the usual shape (name@domain.tld).
bool email_looks_valid(std::string_view email);

// Enter on the selection screen and its Enter button.
void request_enter(engine::World& world);
// The create window's OK.
void submit_new_character(engine::World& world);
// The delete dialog's OK: Confirm → Password → Phrase → request.
void advance_delete(engine::World& world);
// Whether the typed phrase is "delete <name>" (the word in any case, one space, the exact name).
bool delete_phrase_matches(std::string_view phrase, std::string_view name);

// The sign-up page of the service and its domain.
std::string signup_url();
std::string signup_domain();

// One click on a button of the two screens.
void press_act(engine::World& world, const Act& act);

// Each frame on the front and the selection screen: keys, then clicks.
void front_keys(engine::World& world);
void front_clicks(engine::World& world);
// Puts the shown texts of every field line in step with the state.
void refresh_field_texts(engine::World& world);

// Run condition of the two input systems: not while the self-update holds the front.
bool front_input_allowed(engine::World& world);

}  // namespace orv::login
