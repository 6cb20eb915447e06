#pragma once
// The saved password lives only in the desktop's secret store (the Secret Service, through
// libsecret), never in a file. Without a running store the password is simply not remembered;
// one log line says so. Every call talks to the desktop's session bus and may block: call them
// on a job thread, never on the frame loop. A set stop_token cancels the call in progress.
#include "engine/os/thread.hpp"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace orv::login {

// Whether a session bus is there to ask at all (no bus: no store, and nothing is started).
bool session_bus_present();

// The password kept for the account, if the store has one.
std::optional<std::string> secret_lookup(std::string_view account, std::stop_token stop = {});
// Keeps the password for the account; false when no store took it.
bool secret_save(std::string_view account, std::string_view password, std::stop_token stop = {});
// Forgets the account's password.
void secret_forget(std::string_view account);

// Runs secret_save on a job thread (the password copy is wiped when the thread ends). The caller
// keeps the returned Worker (empty when no thread could be started).
[[nodiscard]] engine::Worker save_password_in_background(std::string account, std::string password);

}  // namespace orv::login
