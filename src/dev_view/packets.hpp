#pragma once
// Hand-written packets for test scripts: ORV_FAKE feeds server packets into the client as if the
// server had sent them; ORV_SEND writes packets to the game server. Both follow timed scripts
// ("SECONDS BYTE BYTE ...;..."), log every packet they play, and work only against a server on
// this machine.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace orv::dev {

// One hexadecimal byte: upper or lower case, an optional "+", leading zeros allowed.
std::optional<std::uint8_t> hex_byte(std::string_view token);

// What a fake token may ask of the world: the hero's tile and the first living monster of a class.
struct FakeLookups {
  std::function<std::optional<std::pair<std::int32_t, std::int32_t>>()> hero_tile;
  std::function<std::optional<std::uint16_t>(std::uint16_t)> monster_of_class;
};
struct FakeBytes {
  std::vector<std::uint8_t> bytes;
  bool no_such_monster = false;  // an "id:" token found nobody: the packet is skipped
};
// The byte tokens of a fake entry (after its time): pxN, pyN, id:CLASS or hex bytes.
FakeBytes fake_bytes(const std::vector<std::string_view>& tokens, const FakeLookups& lookups);

void play_fake_packets(engine::World& world);
void send_raw_packets(engine::World& world);

}  // namespace orv::dev
