/*
 * Gathers the facts that identify a build, device and installation, and reads and writes the small
 * files of the store folder. The file helpers build their paths on store_dir(), so ORV_STORE
 * redirects them together. install_id() keeps its id there through write_store_file(), while the
 * adapter text and the current map live in process-wide state that other code fills in as it
 * learns them. report_header_facts() draws these sources together at the moment of the call, so
 * two reports of one run can differ in map or gpu.
 */
#include "telemetry/device_facts.hpp"

#include "engine/crypto/siphash.hpp"
#include "engine/os/files.hpp"
#include "net/server_address.hpp"
#include "paths/folders.hpp"
#include "paths/user_files.hpp"
#include "telemetry/log_target.hpp"
#include "engine/log/log.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"
#include "shell/build_identity.hpp"

#include <chrono>
#include <random>

#include <fmt/format.h>

namespace orv::telemetry {

namespace fs = std::filesystem;

// With maker and model both empty the joined text is a single space, which the trim turns into "",
// and the session line then leaves the field out.
std::string DeviceInfo::model_text() const { return std::string(shell::trim(maker + " " + model)); }

DeviceInfo device_info() { return DeviceInfo{}; }

fs::path store_dir() {
  // An empty ORV_STORE would make the store whatever folder the program runs in.
  if (auto store = shell::env_text("ORV_STORE"); store && !store->empty()) return fs::path(*store);
  return paths::user_dir();
}

std::optional<std::string> read_store_file(std::string_view name) {
  // The limit is 16 MiB (16 shifted left by 20 bits, 16777216 bytes). Text that is not UTF-8
  // counts as absent here, so callers can compare and send what they get without checking it
  // again; read_store_log() is the variant that repairs such text instead.
  auto text = engine::os::read_text_file((store_dir() / name).string(), 16u << 20);
  if (!text || !shell::is_utf8(*text)) return std::nullopt;
  return std::move(*text);
}

std::optional<std::string> read_store_log(std::string_view name) {
  auto text = engine::os::read_text_file((store_dir() / name).string(), 16u << 20);
  if (!text) return std::nullopt;
  if (shell::is_utf8(*text)) return std::move(*text);
  return shell::to_utf8(shell::to_chars(*text));
}

void write_store_file(std::string_view name, std::string_view bytes) {
  // Whole or not at all: a run killed mid-write must not leave a torn marker or log for the next
  // start to judge and send. The run log can name the player's places: the owner's alone.
  (void)engine::os::write_file_atomic((store_dir() / name).string(), bytes, 0600);
}

void remove_store_file(std::string_view name) {
  // The error_code overload keeps a missing file or a failed removal from throwing, and the result
  // is dropped on purpose.
  std::error_code ec;
  fs::remove(store_dir() / name, ec);
}

// The comparison is byte for byte, so `bytes` must be exactly what write_store_file() was given,
// without an added newline. A file that is missing or not UTF-8 matches nothing and is left alone.
void remove_store_file_if(std::string_view name, std::string_view bytes) {
  auto held = read_store_file(name);
  if (held && *held == bytes) remove_store_file(name);
}

// Hashes the clock's nanoseconds under a 128-bit key drawn from the random device, so neither a
// repeated clock reading nor a single weak draw decides the result alone. The device is per thread
// because one std::random_device must not be called from several threads at once.
std::string random_hex64() {
  static thread_local std::random_device device;
  const std::uint64_t k0 = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  const std::uint64_t k1 = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::uint64_t nanos =
      now.count() < 0 ? 0 : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  std::uint8_t bytes[8];
  // The low byte goes first, so the hashed bytes do not depend on the machine's byte order.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(nanos >> (8 * i));
  // Padding to 16 digits matters: 0x2a becomes "000000000000002a". install_id() joins two of these
  // and later accepts an id by its length of 32.
  return fmt::format("{:016x}", engine::crypto::siphash13(k0, k1, bytes));
}

std::string install_id() {
  const fs::path file = store_dir() / "install.txt";
  // A file that is there but cannot be read goes aside before a new id takes its place; when it
  // cannot be moved, it stays as it is and this run's id is not kept.
  paths::UserFileRead got = paths::read_user_file(file, 16u << 20);
  // Text in another encoding cannot be read as text: it goes aside as an unreadable file does.
  if (got.text && !shell::is_utf8(*got.text)) {
    // Dropping the text and setting an error sends this case down the same path as a file that
    // could not be read: the id check is skipped and the warning below tells where the file went.
    got.text.reset();
    got.error = "not UTF-8 text";
    got.aside = paths::move_user_file_aside(file);
  }
  if (got.text) {
    std::string_view id = shell::trim(*got.text);
    // Length after trimming is the whole test, so a trailing newline does no harm. The content is
    // not checked for hex digits.
    if (id.size() == 32) return std::string(id);
    // Text that is no id is replaced by a new one. An empty file holds nothing to say.
    static std::atomic<bool> said_malformed{false};
    // install_id() runs for every session line and report, so the static flags hold each warning
    // to once per process.
    if (!id.empty() && !said_malformed.exchange(true))
      ORV_LOG(warn, kLog, "telemetry: {} holds no install id; a new one is made", file.string());
  }
  if (got.error) {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) {
      if (got.aside)
        ORV_LOG(warn, kLog, "telemetry: {} not read ({}); kept as {}, a new install id is made", file.string(), *got.error,
                got.aside->string());
      else
        ORV_LOG(warn, kLog, "telemetry: {} not read ({}) and cannot be moved aside; this run's install id is not kept",
                file.string(), *got.error);
    }
  }
  std::string id = random_hex64() + random_hex64();
  // writable() is asked so that a file which could not be moved aside is not overwritten.
  if (got.writable()) write_store_file("install.txt", id);
  return id;
}

// Picks two values out of the description by their labels: `name: "GPU X", backend: Vulkan, ...`
// gives "GPU X (Vulkan)". Without a name the result is empty even when a backend was found;
// without a backend it is the bare name. The offsets 7 and 9 are the lengths of the two labels.
std::string parse_adapter_info(std::string_view text) {
  std::string name;
  if (auto at = text.find("name: \""); at != std::string_view::npos) {
    std::string_view rest = text.substr(at + 7);
    name = std::string(rest.substr(0, rest.find('"')));
  }
  std::string backend;
  if (auto at = text.find("backend: "); at != std::string_view::npos) {
    for (char c : text.substr(at + 9)) {
      const auto u = static_cast<unsigned char>(c);
      // The first ASCII character that is no letter or digit, such as the comma after "Vulkan",
      // ends the word. Bytes from 0x80 up are kept so that a multi-byte UTF-8 character is not cut
      // apart.
      if (!(std::isalnum(u) || u >= 0x80)) break;
      backend += c;
    }
  }
  if (name.empty()) return {};
  if (backend.empty()) return name;
  return name + " (" + backend + ")";
}

namespace {
// Guards adapter_text. The getter returns a copy made under the lock, so no caller holds a
// reference that a later set could change.
std::mutex adapter_lock;
std::string adapter_text;
}  // namespace

void set_adapter_description(std::string text) {
  std::lock_guard lock(adapter_lock);
  adapter_text = std::move(text);
}

std::string adapter_description() {
  std::lock_guard lock(adapter_lock);
  return adapter_text;
}

std::string gpu_summary() { return parse_adapter_info(adapter_description()); }

std::pair<std::string, std::string> locale_and_zone(const LocaleEnv& env) {
  std::string zone;
  // TZ counts when it looks like a zone name: "Europe/Berlin" is taken, while "UTC" or an absolute
  // path falls through to the localtime link. There "/usr/share/zoneinfo/Europe/Berlin" yields
  // "Europe/Berlin".
  if (env.tz && env.tz->find('/') != std::string::npos && !env.tz->starts_with('/')) {
    zone = *env.tz;
  } else if (env.localtime_target) {
    std::string_view target = *env.localtime_target;
    if (auto at = target.find("zoneinfo/"); at != std::string_view::npos) {
      std::string_view rest = target.substr(at + 9);
      zone = std::string(rest.substr(0, rest.find("zoneinfo/")));
    }
  }
  // "C" (a single character), "POSIX" and an empty value name no language, so LC_ALL with one of
  // these gives way to LANG.
  auto counts = [](const std::optional<std::string>& v) { return v && v->size() > 1 && *v != "POSIX"; };
  std::string locale;
  const std::optional<std::string>& source = counts(env.lc_all) ? env.lc_all : env.lang;
  if (counts(source)) {
    // Cuts the encoding and modifier: "de_DE.UTF-8" becomes "de_DE", then "de-DE" below. With
    // neither mark present the whole value stays.
    locale = source->substr(0, source->find_first_of(".@"));
    for (char& c : locale)
      if (c == '_') c = '-';
  }
  return {locale, zone};
}

std::pair<std::string, std::string> locale_and_zone() {
  LocaleEnv env{shell::env_text("TZ"), shell::env_text("LC_ALL"), shell::env_text("LANG"), std::nullopt};
  std::error_code ec;
  // The first link that can be read ends the search, even when its target is not UTF-8; the zone
  // then rests on TZ alone.
  for (const char* link : {"/etc/localtime", "/var/db/timezone/localtime"}) {
    fs::path target = fs::read_symlink(link, ec);
    if (!ec) {
      if (shell::is_utf8(target.string())) env.localtime_target = target.string();
      break;
    }
  }
  return locale_and_zone(env);
}

std::string server_kind(std::uint16_t offset) {
  return std::string(net::report_name(offset == 1000 ? net::ServerKind::LowXp : net::ServerKind::Playground));
}

// Map numbers are 16-bit, so the wider signed type leaves -1 free to mean "no map". count_frame()
// writes it and report_header_facts() reads it.
std::atomic<std::int32_t>& current_map() {
  static std::atomic<std::int32_t> map{-1};
  return map;
}

// Empty values stay in the list, unlike in the session line; only an unknown map is left out.
Facts report_header_facts() {
  const DeviceInfo d = device_info();
  const auto v = shell::client_version();
  Facts facts{
      {"build", std::to_string(shell::build_number())},
      {"version", fmt::format("{}.{}.{}", v[0], v[1], v[2])},
      {"platform", d.platform},
      {"os", d.os},
      {"model", d.model_text()},
      {"gpu", gpu_summary()},
  };
  if (const std::int32_t map = current_map().load(); map != -1) facts.emplace_back("map", std::to_string(map));
  facts.emplace_back("server", server_kind(net::world_offset()));
  facts.emplace_back("install", install_id());
  return facts;
}

}  // namespace orv::telemetry
