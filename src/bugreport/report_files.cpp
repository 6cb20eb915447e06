/*
 * Builds a problem report, saves it in a folder of its own and hands a longer body to a background
 * job that posts it. save_and_send_report drives the other functions in a fixed order: folder,
 * files, chat notice, body, unsent.txt, then the job. The files come before the job because the
 * job may delete unsent.txt. A report that cannot be saved is still posted.
 */
#include "bugreport/report_files.hpp"

#include "bugreport/log_target.hpp"
#include "bugreport/log_capture.hpp"
#include "bugreport/report_relay.hpp"
#include "bugreport/report_send.hpp"
#include "engine/log/log.hpp"
#include "engine/os/files.hpp"
#include "web/replies.hpp"
#include "i18n/text_table.hpp"
#include "shell/text.hpp"

#include <fmt/format.h>

#include <ctime>
#include <thread>

namespace orv::bugreport {
namespace {

// Whole or not at all, and the owner's alone: the report and its log can name the player's
// places, and a torn unsent.txt would be posted as it is at the next start.
bool write_file(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  const engine::Outcome<void> written = engine::os::write_file_atomic(path.string(), bytes, 0600);
  if (written) return true;
  error = fmt::format("{}: cannot write ({})", path.filename().string(), written.error);
  return false;
}

// A view into the caller's vector, valid only while that vector lives unchanged.
std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::string report_folder_name(std::uint64_t time, std::string_view hero) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm tm{};
  // UTC, so folder names do not depend on the device's time zone; the _r form fills the local tm
  // and not a shared one.
  gmtime_r(&t, &tm);
  std::string name;
  for (unsigned char c : hero) {
    // One "_" per character: only a lead byte counts for letters outside ASCII.
    if ((c & 0xC0) == 0x80) continue;
    // "Zoë K" becomes "Zo__K". Slashes and dots turn into "_" as well, so a name cannot add a
    // folder level.
    name += std::isalnum(c) && c < 0x80 ? static_cast<char>(c) : '_';
  }
  if (name.empty()) name = "nobody";
  // Zero-padded with the largest unit first, so comparing names as text orders them by time;
  // resend_unsent_reports relies on this to take the newest first.
  return fmt::format("{:04}-{:02}-{:02}_{:02}-{:02}-{:02}-{}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                     tm.tm_sec, name);
}

std::string report_text(const ReportContent& content, std::string_view description) {
  // A description of nothing but blanks counts as none.
  const std::string_view said = shell::trim(description);
  std::string text = fmt::format("# Problem report, {}\n\n{}\n", report_date(content.time), said.empty() ? "(no description)" : said);
  if (content.no_picture) text += "\nNo screenshot: none could be taken on this device.\n";
  for (const Section& section : content.sections) {
    text += fmt::format("\n## {}\n\n", section.title);
    if (section.lines.empty()) text += "- (none)\n";
    for (const std::string& line : section.lines) text += fmt::format("- {}\n", line);
  }
  return text;
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each started group of three bytes takes four characters: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Packs up to three bytes into 24 bits, with zeros for missing ones, then cuts them into four
    // 6-bit indexes. The bytes of "Hi" give 0x486900 and so "SGk=", where "=" stands for the
    // missing third byte.
    const std::uint32_t n = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

void save_and_send_report(engine::World& world, const ReportContent& content, std::string_view description) {
  chat::ChatLog* log = world.get_resource_mut<chat::ChatLog>();
  // Taken once, before this function logs anything, so log.txt and the posted body come from the
  // same lines.
  const std::string captured = captured_text();
  const std::string name = report_folder_name(content.time, content.hero);
  std::filesystem::path folder = reports_dir() / name;
  // Falls back to the local reports folder. If that cannot be made either, `folder` keeps the
  // first path and the writes below decide whether the report counts as saved.
  if (const engine::Outcome<void> made = engine::os::create_dirs(folder.string(), 0700); !made) {
    ORV_LOG(warn, kLog, "bugreport: can't make {}: {}", folder.string(), made.error);
    const std::filesystem::path local = local_reports_dir() / name;
    if (engine::os::create_dirs(local.string(), 0700)) folder = local;
  }
  const std::string text = report_text(content, description);
  std::string error;
  // Stops at the first failure, so `error` names the file that failed. A report without a picture
  // skips shot.png and still counts as saved.
  bool saved = write_file(folder / "report.md", text, error) && write_file(folder / "log.txt", captured + "\n", error) &&
               (content.png.empty() || write_file(folder / "shot.png", as_text(content.png), error));
  if (saved) ORV_LOG(info, kLog, "bugreport: saved {}", folder.string());
  else ORV_LOG(warn, kLog, "bugreport: not saved in {}: {}", folder.string(), error);
  if (log) {
    chat::post_notice(*log, std::string(i18n::tr(saved ? "bugreport.sending_the_report" : "bugreport.sending_the_report_it_could")),
                      engine::Color::linear_rgba(1.0f, 0.8f, 0.4f, 1.0f));
  }
  // The copy kept here holds the log as it was; the one that leaves carries no account name.
  std::string body = fmt::format("{}\n## Machine\n\n- {}\n\n## Log\n\n{}\n", text, build_line(), scrub_report_text(captured));
  // Only the JPEG travels inside the body; the PNG stays in the folder.
  if (!content.jpeg.empty()) body += fmt::format("\n## Screenshot\n\ndata:image/jpeg;base64,{}\n", base64(content.jpeg));
  ORV_LOG(info, kLog, "bugreport: posting {} KB with a {} KB screenshot", body.size() / 1024, content.jpeg.size() / 1024);
  bool unsent_written = false;
  // Holds the exact body, so a later start can post it without building it again. It has to be
  // written before the job starts, or the job could finish first and leave a sent report marked as
  // unsent.
  if (saved) unsent_written = write_file(folder / "unsent.txt", body, error);
  std::optional<std::filesystem::path> kept = saved ? std::optional(folder) : std::nullopt;
  // Settled before the post, as the result to queue if it fails: Kept needs unsent.txt on disk,
  // because that is the file a later start looks for.
  const Outcome failed = unsent_written ? Outcome::Kept : Outcome::Lost;
  // The job owns the body and the path, since this function returns without waiting for the post.
  web::start_web_job(world, "orv-bug-report", [body = std::move(body), kept = std::move(kept), failed](std::stop_token stop) mutable {
    send_report_job(std::move(body), std::move(kept), failed, stop);
  });
}

}  // namespace orv::bugreport
