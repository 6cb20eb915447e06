#pragma once
// Opening a link in the desktop's browser.
#include <string_view>

namespace orv::shell {

// Whether the link may be handed to the browser: an http or https URL (scheme in any case)
// with something after "//" and no control characters. Links come from servers and web
// answers, so a file:, custom-scheme or option-like text must never reach xdg-open.
bool is_browser_url(std::string_view url);

// Starts xdg-open with the link as its single argument (no shell) and does not wait for it.
// True when it started; refused links and a missing xdg-open log a warning and give false.
bool open_in_browser(std::string_view url);

}  // namespace orv::shell
