/*
 * Works out the address to connect to from the configured text and a process-wide world offset. At
 * start-up choose_world_offset sets the offset to 0, takes the host from the address and stores
 * the offset chosen for it; from then on each server_address call reads the sources again and adds
 * the stored offset to the port.
 */
#include "net/server_address.hpp"

#include "paths/folders.hpp"
#include "paths/resolve.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"

#include <atomic>
#include <fmt/format.h>

namespace orv::net {
namespace {

// Relaxed access is enough, as no other data is published along with this number.
std::atomic<std::uint16_t> g_world_offset{0};

}  // namespace

HostPort parse_host_port(std::string_view address) {
  std::string_view text = shell::trim(address);
  auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return {std::string(text), kDefaultGamePort};
  std::string_view host = text.substr(0, colon);
  // For "::1" the last colon leaves ":" as the host part, which holds a colon itself, so the whole
  // text becomes the host.
  if (host.find(':') != std::string_view::npos) return {std::string(text), kDefaultGamePort};
  auto port = shell::parse_unsigned<std::uint16_t>(text.substr(colon + 1));
  return {std::string(host), port.value_or(kDefaultGamePort)};
}

std::optional<std::string> read_server_txt(const std::filesystem::path& folder) {
  auto file = paths::resolve_data_file(folder / "server.txt");
  if (!file.ok()) return std::nullopt;
  std::string_view bytes(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
  // The whole file must be UTF-8, not just its first line.
  if (!shell::is_utf8(bytes)) return std::nullopt;
  // Without a newline, find gives npos and substr takes the whole text.
  std::string_view line = bytes.substr(0, bytes.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  line = shell::trim(line);
  if (line.empty()) return std::nullopt;
  return std::string(line);
}

namespace {

// The address as configured, before the world offset: each missing source falls through.
std::string configured_address() {
  if (auto value = shell::env_text("ORV_SERVER")) return *value;
  if (auto line = read_server_txt(paths::user_dir())) return *line;
  if (auto resources = paths::resources_dir())
    if (auto line = read_server_txt(*resources)) return *line;
  return "127.0.0.1";
}

}  // namespace

std::string server_address() {
  std::string address = configured_address();
  std::uint16_t offset = world_offset();
  // With no offset the text goes back untouched, without a port added to it.
  if (offset == 0) return address;
  HostPort split = parse_host_port(address);
  // Port 44406 with offset 1000 gives 45406; port 65000 wraps to 464, since 66000 - 65536 = 464.
  auto port = static_cast<std::uint16_t>(split.port + offset);
  return fmt::format("{}:{}", split.host, port);
}

std::uint16_t world_offset() { return g_world_offset.load(std::memory_order_relaxed); }

void set_world_offset(std::uint16_t offset) { g_world_offset.store(offset, std::memory_order_relaxed); }

ServerKind server_kind(std::uint16_t offset) { return offset < 1000 ? ServerKind::Playground : ServerKind::LowXp; }
ServerKind server_kind() { return server_kind(world_offset()); }
std::optional<ServerKind> stage_kind(std::uint16_t offset) {
  // Stricter than server_kind: offset 20 is still a Playground there but has no stage here.
  if (offset == 0) return ServerKind::Playground;
  if (offset == kRemoteWorldOffset) return ServerKind::LowXp;
  return std::nullopt;
}
std::string_view front_tag(ServerKind kind) { return kind == ServerKind::Playground ? "50x" : "1x"; }
std::string_view report_name(ServerKind kind) { return kind == ServerKind::Playground ? "500x" : "1x"; }

std::uint16_t startup_world_offset(std::string_view host, std::optional<std::string_view> orv_world) {
  // A usable "0" counts too and selects offset 0 on a remote host; text that does not parse falls
  // through to the host rule.
  if (orv_world)
    if (auto usable = shell::parse_unsigned<std::uint16_t>(*orv_world)) return *usable;
  const bool local_server = host == "127.0.0.1" || host == "localhost" || host == "10.0.2.2";
  return local_server ? 0 : kRemoteWorldOffset;
}

void choose_world_offset() {
  // Must come first: server_address adds the stored offset, and the choice is to be made from the
  // address as configured.
  set_world_offset(0);
  HostPort server = parse_host_port(server_address());
  auto orv_world = shell::env_text("ORV_WORLD");
  set_world_offset(startup_world_offset(server.host,
                                        orv_world ? std::optional<std::string_view>(*orv_world) : std::nullopt));
}

}  // namespace orv::net
