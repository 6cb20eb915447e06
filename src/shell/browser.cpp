/*
 * Checks a link's scheme and characters, then passes it to xdg-open in a detached child process.
 */
#include "shell/browser.hpp"

#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"
#include "engine/os/process.hpp"
#include "shell/text.hpp"

#include <string>
#include <vector>

namespace orv::shell {

bool is_browser_url(std::string_view url) {
  std::string_view rest;
  if (starts_with_ascii_ignoring_case(url, "https://")) rest = url.substr(8);
  else if (starts_with_ascii_ignoring_case(url, "http://")) rest = url.substr(7);
  else return false;
  if (rest.empty()) return false;
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
  // count as below 0x20.
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

bool open_in_browser(std::string_view url) {
  if (!is_browser_url(url)) {
    ORV_LOG(warn, "orv_client::update", "update: not opening {} (only http and https links open in the browser)",
            engine::debug_quoted(url));
    return false;
  }
  // The check above ensures that the text starts with a web scheme, so xdg-open cannot read it as
  // an option.
  auto child = engine::os::spawn(std::vector<std::string>{"xdg-open", std::string(url)});
  if (!child) {
    ORV_LOG(warn, "orv_client::update", "update: no browser for {} ({})", url, child.error);
    return false;
  }
  ORV_LOG(info, "orv_client::update", "update: the browser opened at {}", url);
  child->detach();  // reaped in the background, never waited for here
  // Says only that the process started; its exit status is not looked at.
  return true;
}

}  // namespace orv::shell
