/*
 * Keeps account passwords in the desktop's secret service through libsecret, one item per account
 * name. Lookup, save and forget first turn away empty input and a missing session bus, then make a
 * blocking libsecret call and hand its error to one shared handler. Saving can also run on a
 * detached thread so that the caller does not wait for the service.
 */
#include "login/secret_store.hpp"

#include "engine/log/log.hpp"
#include "engine/os/thread.hpp"
#include "net/packet.hpp"

#include <libsecret/secret.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace orv::login {
namespace {

// The schema is a function static because the returned pointer must outlive each call that uses
// it; the null entry ends its attribute list.
const SecretSchema* account_schema() {
  static const SecretSchema schema = {
      "org.tarnvale.client.Account",
      SECRET_SCHEMA_NONE,
      {
          {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

std::atomic<bool> g_said_missing{false};

// One line for the whole run, whichever call finds the store missing first.
void say_missing(std::string_view why) {
  // exchange returns the old value, so just one caller gets past this line even when threads race
  // here.
  if (g_said_missing.exchange(true)) return;
  ORV_LOG(info, "orv_client::login", "login: no secret store ({}), the password is not remembered", why);
}

bool usable() {
  if (session_bus_present()) return true;
  say_missing("no session bus");
  return false;
}

// Takes ownership of the error: logs it through say_missing, then frees it. Null means the call
// went through and nothing is done.
void take_error(GError* error) {
  if (!error) return;
  say_missing(error->message ? error->message : "unknown error");
  g_error_free(error);
}

}  // namespace

bool session_bus_present() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  // The error_code overload makes a failed check read as false instead of throwing.
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

// An empty result covers an empty account, no bus, a failed call and no stored item alike; callers
// cannot tell them apart.
std::optional<std::string> secret_lookup(std::string_view account) {
  if (account.empty() || !usable()) return std::nullopt;
  // libsecret needs a terminated C string, which a string_view does not promise.
  std::string name(account);
  GError* error = nullptr;
  gchar* found = secret_password_lookup_sync(account_schema(), nullptr, &error, "account", name.c_str(), nullptr);
  take_error(error);
  if (!found) return std::nullopt;
  std::string password(found);
  secret_password_free(found);  // wipes the store's copy
  return password;
}

bool secret_save(std::string_view account, std::string_view password) {
  if (account.empty() || password.empty() || !usable()) return false;
  std::string name(account), secret(password);
  std::string label = "Tarnvale account " + name;
  GError* error = nullptr;
  gboolean stored = secret_password_store_sync(account_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                               secret.c_str(), nullptr, &error, "account", name.c_str(), nullptr);
  // Wiped on success and failure alike, once the store call no longer needs it.
  net::wipe(secret);
  take_error(error);
  return stored;
}

void secret_forget(std::string_view account) {
  if (account.empty() || !usable()) return;
  std::string name(account);
  GError* error = nullptr;
  secret_password_clear_sync(account_schema(), nullptr, &error, "account", name.c_str(), nullptr);
  take_error(error);
}

// Both strings are taken by value and moved into the job, so they stay valid after the caller
// returns; the lambda is mutable because the wipe alters its captured password.
void save_password_in_background(std::string account, std::string password) {
  auto job = [account = std::move(account), password = std::move(password)]() mutable {
    if (secret_save(account, password)) {
      ORV_LOG(info, "orv_client::login", "login: the password of {} is kept in the desktop's secret store", account);
    }
    net::wipe(password);
  };
  if (!engine::spawn_detached("orv-login-secret", std::move(job))) {
    ORV_LOG(warn, "orv_client::login", "login: no thread for the secret store, the password is not remembered");
  }
}

}  // namespace orv::login
