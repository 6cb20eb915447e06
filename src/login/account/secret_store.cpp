/*
 * Keeps account passwords in the desktop's secret store through libsecret, with the account name
 * as the search key. Lookup, save and forget first check for a session bus, then make a blocking
 * call and pass its error to one shared reporter, so a desktop without a store costs a single log
 * line and the game goes on without a remembered password. Saving can also run on a worker thread,
 * which owns the texts together with the starter and wipes the password when done.
 */
#include "login/account/secret_store.hpp"

#include "engine/log/log.hpp"
#include "engine/os/thread.hpp"
#include "net/packet.hpp"
#include "online/session_record.hpp"

#include <libsecret/secret.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace orv::login {
namespace {

// The schema name and the "account" attribute are what stored entries are matched by; changing
// either would leave passwords saved earlier unfound. The null entry ends the attribute list.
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
  // exchange sets the flag and tests it in one step, so of two threads arriving together one logs.
  if (g_said_missing.exchange(true)) return;
  ORV_LOG(info, "orv_client::login", "login: no secret store ({}), the password is not remembered", why);
}

bool usable() {
  if (session_bus_present()) return true;
  say_missing("no session bus");
  return false;
}

// A GCancellable cancelled when the stop_token is set, so a blocking call to the store returns.
// The callback is declared after the cancellable, so it is unregistered before the unref.
struct StopCancels {
  struct Owned {
    GCancellable* cancellable = g_cancellable_new();
    Owned() = default;
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { g_object_unref(cancellable); }
  } owned;
  // Must stay below owned, whose pointer its initialiser reads. If stop was already requested, the
  // callback runs during construction and the store call starts out cancelled.
  std::stop_callback<std::function<void()>> callback;
  explicit StopCancels(const std::stop_token& stop)
      : callback(stop, [c = owned.cancellable] { g_cancellable_cancel(c); }) {}
  GCancellable* get() const { return owned.cancellable; }
};

// Takes ownership of the error and frees it; null means the call succeeded.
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
  // With no address set, the bus socket is looked for at its usual place, such as
  // /run/user/1000/bus. The error_code overload makes a failed check count as absent instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

std::optional<std::string> secret_lookup(std::string_view account, std::stop_token stop) {
  if (account.empty() || !usable()) return std::nullopt;
  std::string name(account);
  GError* error = nullptr;
  StopCancels cancel(stop);
  gchar* found = secret_password_lookup_sync(account_schema(), cancel.get(), &error, "account", name.c_str(), nullptr);
  take_error(error);
  // Null without an error means that the store works but holds no entry for the account, so
  // nothing is logged.
  if (!found) return std::nullopt;
  std::string password(found);
  secret_password_free(found);  // wipes the store's copy
  return password;
}

bool secret_save(std::string_view account, std::string_view password, std::stop_token stop) {
  if (account.empty() || password.empty() || !usable()) return false;
  // libsecret takes C strings, and a string_view need not end in a zero byte, hence the copies.
  std::string name(account), secret(password);
  std::string label = "Tarnvale account " + name;
  GError* error = nullptr;
  StopCancels cancel(stop);
  gboolean stored = secret_password_store_sync(account_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                               secret.c_str(), cancel.get(), &error, "account", name.c_str(), nullptr);
  // Wipes this function's own copy whether or not the store took it; the caller's text is
  // untouched.
  net::wipe(secret);
  take_error(error);
  return stored;
}

void secret_forget(std::string_view account) {
  if (account.empty() || !usable()) return;
  std::string name(account);
  GError* error = nullptr;
  // No cancellable is passed, so the call blocks until the store answers. The last null ends the
  // attribute list.
  secret_password_clear_sync(account_schema(), nullptr, &error, "account", name.c_str(), nullptr);
  take_error(error);
}

engine::Worker save_password_in_background(std::string account, std::string password) {
  // Has to come before the account is moved into the shared pair below.
  online::note_own_account(account);  // the reports know the account before the store is asked
  // std::function wants a copyable callable: the texts travel behind a shared pointer.
  auto texts = std::make_shared<std::pair<std::string, std::string>>(std::move(account), std::move(password));
  auto job = [texts](std::stop_token stop) {
    (void)secret_save(texts->first, texts->second, stop);
    // Clears the string that the pair shares, so no copy of the pair's pointer leads to the
    // password afterwards.
    net::wipe(texts->second);
  };
  engine::Worker worker = engine::start_worker("orv-login-secret", std::move(job));
  if (!worker.joinable()) {
    // The job never ran, so its own wipe did not happen; the pointer kept here still reaches the
    // text. The caller then gets a worker that is not joinable.
    net::wipe(texts->second);
    ORV_LOG(warn, "orv_client::login", "login: no thread for the secret store, the password is not remembered");
  }
  return worker;
}

}  // namespace orv::login
