#pragma once
// Where the game service is and which of its worlds we play on.
//
// The address text comes from ORV_SERVER, else the first line of server.txt in the per-user
// folder, else of server.txt in the resources folder, else the IPv4 loopback address. The world
// offset is added to the game server's port (and to the chat-room port); it is set once at
// start-up and replaced only when the player picks another world.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orv::net {

inline constexpr std::uint16_t kDefaultGamePort = 44406;
inline constexpr std::uint16_t kRemoteWorldOffset = 1000;

struct HostPort {
  std::string host;
  std::uint16_t port = kDefaultGamePort;
  bool operator==(const HostPort&) const = default;
};

// Splits "host[:port]" at its last colon after trimming. No colon, or another colon in the host
// part (a bare IPv6 literal), keeps the whole text as the host; a missing, empty or unusable
// port gives 44406.
HostPort parse_host_port(std::string_view address);

// The first line of server.txt in the folder (any letter case), trimmed; nothing when the file
// is missing, not UTF-8, or its first line is blank.
std::optional<std::string> read_server_txt(const std::filesystem::path& folder);

// The address to connect to, with the world offset added to its port (wrapping in 16 bits) when
// the offset is not 0. Derived afresh on every call; never fails.
std::string server_address();

// The process-wide world offset (0 until start-up sets it).
std::uint16_t world_offset();
void set_world_offset(std::uint16_t offset);

// The kind of game world an offset names: the high-experience playground below 1000, the
// low-experience world from 1000 up. Every module that names or tests the server's kind asks it.
enum class ServerKind : std::uint8_t { Playground, LowXp };
ServerKind server_kind(std::uint16_t offset);
ServerKind server_kind();  // of world_offset()
// The kind whose release stage the web front announces for the Move list: the playground at an
// offset of exactly 0, the low-experience world at exactly 1000; any other offset names no kind
// (and no stage: every land of the tier is listed).
std::optional<ServerKind> stage_kind(std::uint16_t offset);
// The kind's word as the front's paths and listings carry it: "50x" or "1x".
std::string_view front_tag(ServerKind kind);
// The kind's word in the version answer's world lines and the session reports: "500x" or "1x".
std::string_view report_name(ServerKind kind);

// The start-up offset for a server host and the ORV_WORLD text: a usable ORV_WORLD wins, else 0
// for a local server's host (exactly 127.0.0.1, localhost, or 10.0.2.2, the machine an Android
// emulator runs on) and 1000 for any other. Whether a host is this computer is another rule:
// engine/net/this_computer.hpp.
std::uint16_t startup_world_offset(std::string_view host, std::optional<std::string_view> orv_world);

// Start-up step: resolves the address with the offset still 0, reads ORV_WORLD and stores the
// chosen offset. The address itself is not kept.
void choose_world_offset();

}  // namespace orv::net
