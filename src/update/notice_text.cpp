/*
 * Turns an UpdateState into the words and buttons of the update notice, without touching the world
 * or drawing. notice_content branches on the notice variant, asks action_button which button suits
 * the platform, and gathers title, lines, progress and buttons. The plugin folds that result into
 * a key to see whether a redraw is due, then draws it. Shown text comes from the translation table
 * by key; btn_name alone returns fixed words.
 */
#include "update/notice_text.hpp"

#include "i18n/text_table.hpp"
#include "shell/build_identity.hpp"

#include <fmt/format.h>

#include <cmath>

namespace orv::update {

// Not translated, so a press is logged under the same name in whichever language the game runs.
std::string_view btn_name(Btn kind) {
  switch (kind) {
    case Btn::Retry: return "Retry";
    case Btn::Anyway: return "Anyway";
    case Btn::Download: return "Download";
    case Btn::TestFlight: return "TestFlight";
    case Btn::Update: return "Update";
    case Btn::Reload: return "Reload";
    case Btn::Later: return "Later";
  }
  // Reached only by a value outside the enumerators, since each case returns.
  return "?";
}

std::string notice_button_label(Btn kind) {
  switch (kind) {
    case Btn::Retry: return std::string(i18n::tr("update.retry"));
    case Btn::Anyway: return std::string(i18n::tr("update.play_anyway"));
    case Btn::Download: return std::string(i18n::tr("update.download"));
    case Btn::TestFlight: return std::string(i18n::tr("update.open_testflight"));
    case Btn::Update: return std::string(i18n::tr("update.update"));
    case Btn::Reload: return std::string(i18n::tr("update.reload"));
    case Btn::Later: return std::string(i18n::tr("update.later"));
  }
  return {};
}

// Windows is the one platform named here where self_update decides between two buttons; android,
// ios and web ignore it. Another name, such as macos, gets Update when the program can update
// itself and no button otherwise.
std::optional<Btn> action_button(std::string_view platform, bool self_update) {
  if (platform == "android") return Btn::Download;
  if (platform == "ios") return Btn::TestFlight;
  if (platform == "web") return Btn::Reload;
  if (platform == "windows") return self_update ? Btn::Update : Btn::Download;
  if (self_update) return Btn::Update;
  return std::nullopt;
}

std::string transfer_rate_text(std::uint64_t bytes_left, double rate) {
  // Written as a negated comparison so that a NaN rate returns empty too. It also keeps zero away
  // from the division below.
  if (!(rate > 1000.0)) return {};
  std::string speed = rate < 1'000'000.0 ? fmt::format("{:.0f} KB/s", rate / 1000.0)
                                         : fmt::format("{:.1f} MB/s", rate / 1'000'000.0);
  // Whole seconds, rounded up: 100 MB left at 2.5 MB/s gives t = 40 and "40 s". From 90 on it
  // turns to minutes, so t = 90 reads "2 min". With nothing left t is 0, which is shown as 1 s.
  const double t = std::ceil(static_cast<double>(bytes_left) / rate);
  std::string left = t < 90.0 ? fmt::format("{:.0f} s", std::max(t, 1.0)) : fmt::format("{:.0f} min", t / 60.0);
  return " \u00b7 " + speed + " \u00b7 " + left;
}

namespace {

std::string fill(std::string_view key, std::initializer_list<i18n::Placeholder> pairs) {
  return i18n::fill_placeholders(i18n::tr(key), pairs);
}

std::string progress_line(const UpdateState& state, const NoticeDownloading& d) {
  std::string line = fill("update.done_total_mb", {{"done", fmt::format("{:.1f}", static_cast<double>(d.done) / 1e6)},
                                                   {"total", fmt::format("{:.1f}", static_cast<double>(d.total) / 1e6)}});
  // The comparison also guards the unsigned subtraction, which would wrap to a huge count if done
  // were past total.
  if (d.total > d.done) line += transfer_rate_text(d.total - d.done, state.rate);
  return line;
}

// Cut to the first n characters, never inside one.
std::string first_chars(std::string_view text, std::size_t n) {
  // Each step takes a lead byte and then its UTF-8 continuation bytes (top bits 10), so n counts
  // code points, not bytes: "éab" cut to 2 gives "éa", three bytes long.
  std::size_t at = 0, count = 0;
  while (at < text.size() && count < n) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    ++count;
  }
  return std::string(text.substr(0, at));
}

}  // namespace

NoticeContent notice_content(const UpdateState& state) {
  NoticeContent c;
  const std::optional<Btn> action = action_button(state.platform, state.self_update);
  const std::string refused_line = state.refused ? std::string(i18n::tr("update.the_server_needs_the_new")) : "";
  // Drops empty lines, so refused_line can be added without asking whether the server refused.
  auto add = [&c](std::string line) {
    if (!line.empty()) c.lines.push_back(std::move(line));
  };
  if (std::holds_alternative<NoticeIdle>(state.notice)) {
    c.title = i18n::tr("update.this_tarnvale_is_older");
    std::string_view key = "update.restart_it_to_update";
    if (action == Btn::Download) key = "update.download_the_new_one";
    if (action == Btn::TestFlight) key = "update.update_it_in_testflight";
    if (action == Btn::Update) key = "update.update_it_now";
    if (action == Btn::Reload) key = "update.reload_the_page";
    add(std::string(i18n::tr(key)));
    if (action) c.buttons.push_back(*action);
  } else if (const auto* d = std::get_if<NoticeDownloading>(&state.notice)) {
    const std::string build = std::to_string(shell::build_number());
    if (!state.installed)
      c.title = state.target_build ? fill("update.downloading_update_build_build_to",
                                          {{"BUILD", build}, {"b", *state.target_build}})
                                   : std::string(i18n::tr("update.downloading_the_update"));
    else
      c.title = state.target_build ? fill("update.build_b_is_in_restarting", {{"b", *state.target_build}})
                                   : std::string(i18n::tr("update.tarnvale_is_updated_restarting"));
    add(progress_line(state, *d));
    // Set even while the total is unknown, because update_notice_system takes the presence of a
    // progress value as the sign to draw a bar instead of the message box.
    c.progress = d->total == 0 ? 0.0f : static_cast<float>(static_cast<double>(d->done) / static_cast<double>(d->total));
  } else if (const auto* f = std::get_if<NoticeFailed>(&state.notice)) {
    c.title = i18n::tr("update.couldn_t_update_tarnvale");
    add(first_chars(f->text, 70));
    add(refused_line);
    c.buttons.push_back(Btn::Retry);
    // A refused version gets no button for playing on; the offer below leaves out Later for the
    // same state.
    if (!state.refused) c.buttons.push_back(Btn::Anyway);
  } else if (const auto* o = std::get_if<NoticeOffered>(&state.notice)) {
    c.title = i18n::tr("update.a_new_tarnvale_is_5");
    if (action == Btn::TestFlight) {
      add(std::string(i18n::tr("update.update_it_in_testflight_then")));
    } else if (action == Btn::Update) {
      add(std::string(i18n::tr("update.it_downloads_now_then_the")));
    } else if (action == Btn::Reload) {
      add(std::string(i18n::tr("update.reload_the_page_to_play")));
    } else if (state.platform == "windows") {
      add(o->megabytes == 0 ? std::string(i18n::tr("update.download_it_and_unzip_it"))
                            : fill("update.mb_mb_to_download_unzip", {{"mb", o->megabytes}}));
    } else {
      add(o->megabytes == 0 ? std::string(i18n::tr("update.download_it_and_install_it"))
                            : fill("update.mb_mb_to_download", {{"mb", o->megabytes}}));
    }
    add(refused_line);
    if (action) c.buttons.push_back(*action);
    // notice_buttons_system looks for Later in this list before it accepts Escape, so leaving it
    // out disables that key as well.
    if (!state.refused) c.buttons.push_back(Btn::Later);
  }
  return c;
}

}  // namespace orv::update
