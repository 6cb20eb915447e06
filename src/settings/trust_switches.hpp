#pragma once
// Whether this build takes the switches that change whom the client trusts: the update source and
// signer (ORV_UPDATE, ORV_UPDATE_SIGNER), the web front (ORV_FRONT, ORV_FRONT_HTTPS), the cash
// shop's price list from a file (ORV_CATALOG), the lifted hit-report budget of the Grim Wraith
// (ORV_WRAITH_UNCAPPED) and, in an ORV_SETTINGS file, the service's key, its web front and domain
// and the certificate authorities and address pins of the web requests. Developer and test builds take them
// (docs/build.md, "Trust switches"); a player's build ignores them and says so once for each.
#include <string_view>

namespace orv::settings {

// Built with the trust switches (the CMake option ORV_TRUST_SWITCHES).
bool trust_switches_built();

// Whether the environment switch `name` may be read. In a player's build it may not, and when it
// is set the line "settings: {name} is ignored: ..." is logged, once per name.
bool trust_switch_taken(std::string_view name);
// The same for a build with or without the switches: the rule itself.
bool trust_switch_taken(std::string_view name, bool built);
// Logs that the switch or setting `name` is ignored, once per name.
void note_ignored_trust_switch(std::string_view name);

// Settings whose ORV_SETTINGS value only a build with the trust switches takes.
bool is_trust_setting(std::string_view name);
// Whether the value an ORV_SETTINGS `file` gives the setting `name` is taken, in a build with or
// without the switches; one not taken is named once as ignored.
bool trust_setting_taken(std::string_view name, std::string_view file, bool built);

// Start-up: in a player's build, names each trust switch that is set (ORV_UPDATE,
// ORV_UPDATE_SIGNER, ORV_FRONT_HTTPS, ORV_CATALOG, ORV_WRAITH_UNCAPPED, and the trust settings of
// an ORV_SETTINGS file) as ignored.
// ORV_FRONT, which a player's build takes for a local server's local front, the web front judges.
void note_ignored_trust_switches();

}  // namespace orv::settings
