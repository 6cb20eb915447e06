/*
 * Decides from one compile-time flag whether switches and settings that change trust are honoured,
 * and reports the refused ones. The environment and settings-file checks both end in
 * note_ignored_trust_switch(), which remembers what it has reported for the whole process. The
 * start-up pass asks about each switch and then reads a setting, which makes the settings loader
 * check its file.
 */
#include "settings/trust_switches.hpp"

#include "engine/log/log.hpp"
#include "settings/settings.hpp"

#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace orv::settings {

bool trust_switches_built() {
#if defined(ORV_TRUST_SWITCHES) && ORV_TRUST_SWITCHES
  return true;
#else
  return false;
#endif
}

void note_ignored_trust_switch(std::string_view name) {
  static std::mutex lock;
  static std::set<std::string, std::less<>> noted;
  std::scoped_lock held(lock);
  if (!noted.emplace(name).second) return;
  ORV_LOG(warn, "orv_client::settings", "settings: {} is ignored: this build takes no switch that changes whom it trusts",
          name);
}

bool trust_switch_taken(std::string_view name, bool built) {
  if (built) return true;
  const std::string text(name);
  // Only presence is tested, so a switch set to an empty text is reported too.
  if (std::getenv(text.c_str()) != nullptr) note_ignored_trust_switch(name);
  return false;
}

bool trust_switch_taken(std::string_view name) { return trust_switch_taken(name, trust_switches_built()); }

bool is_trust_setting(std::string_view name) {
  return name == "net.proof.public_key" || name == "web.front_host" || name == "web.domain" || name == "web.ca_file" ||
         name == "web.connect_to";
}

bool trust_setting_taken(std::string_view name, std::string_view file, bool built) {
  if (built || !is_trust_setting(name)) return true;
  // The file name is part of the remembered text, so the same setting in another file is reported
  // again.
  note_ignored_trust_switch(std::string(name) + " in " + std::string(file));
  return false;
}

void note_ignored_trust_switches() {
  for (std::string_view name : {"ORV_UPDATE", "ORV_UPDATE_SIGNER", "ORV_FRONT_HTTPS", "ORV_CATALOG", "ORV_WRAITH_UNCAPPED"})
    (void)trust_switch_taken(name);
  (void)value("settings.version");  // reads the ORV_SETTINGS file, which names its ignored lines
}

}  // namespace orv::settings
