#pragma once
// Which build runs on which device and installation: the facts every session line, census and
// report carries, and the store folder they keep their files in.
#include "shell/switches.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::telemetry {

struct DeviceInfo {
  std::string platform = "linux", os, maker, model, arch = "x86_64";
  // Maker and model joined by a space, trimmed.
  std::string model_text() const;
};
DeviceInfo device_info();

// ORV_STORE when set, else the per-user folder. Never created here.
std::filesystem::path store_dir();
std::optional<std::string> read_store_file(std::string_view name);
// A captured log: every byte that is not UTF-8 becomes U+FFFD, so one stray byte cannot lose the
// lines around it.
std::optional<std::string> read_store_log(std::string_view name);
// Replaces the file whole (written aside, then renamed), readable by the owner only; errors ignored.
void write_store_file(std::string_view name, std::string_view bytes);
void remove_store_file(std::string_view name);
// Removes the file only while it still holds exactly `bytes` (a newer line stays).
void remove_store_file_if(std::string_view name, std::string_view bytes);

// 16 lower-case hex digits of a fresh random 64-bit number.
std::string random_hex64();
// The installation's id from install.txt, made and written when missing or malformed. A file that
// cannot be read (or is not UTF-8 text) is moved aside first, and one that cannot be moved is
// never written over.
std::string install_id();

// "GPU X (Vulkan)" from the renderer's description of its adapter.
std::string parse_adapter_info(std::string_view description);
// The process-wide adapter description the log capture fills ("" until the renderer named it).
void set_adapter_description(std::string text);
std::string adapter_description();
std::string gpu_summary();

struct LocaleEnv {
  std::optional<std::string> tz, lc_all, lang;
  std::optional<std::string> localtime_target;  // the /etc/localtime link's target
};
std::pair<std::string, std::string> locale_and_zone(const LocaleEnv& env);
std::pair<std::string, std::string> locale_and_zone();

// The server kind as the facts name it (net::report_name): "1x" at a world offset of exactly 1000,
// "500x" at every other offset.
std::string server_kind(std::uint16_t world_offset);
// The hero's map, -1 outside the world.
std::atomic<std::int32_t>& current_map();

using Facts = std::vector<std::pair<std::string, std::string>>;
// The facts every report carries (the session line, the run marker and the crash, hang and freeze
// lines; they all go to the service's own host): build, version, platform, os, model, gpu, the map
// when known, the server kind and the install id.
Facts report_header_facts();

// A test run that did not ask for reports or statistics: markers, crash capture, reports and
// the census stay off.
using shell::quiet_test_run;

}  // namespace orv::telemetry
