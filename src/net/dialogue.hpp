#pragma once
// The connect-server dialogue's packets and decisions, free of sockets: the session thread writes
// and reads, these functions say what to write and what an answer means.
#include "net/packet.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::net {

inline constexpr std::uint8_t kClientPatch = 59;
inline constexpr std::string_view kUpdatingText = "Tarnvale's servers are updating. Try again in a few minutes.";
inline constexpr std::string_view kPlaysOnlyText = "This app plays only on Tarnvale's servers.";

using Nonce = std::array<std::uint8_t, 16>;

Packet version_check_request();      // C1 06 05 01 03 3B
Packet server_list_request();        // C1 04 F4 06
Packet game_server_info_request();   // C1 06 F4 03 00 00

// The answer to the version check: a refusal text when the client is too old, else whether the
// server showed the brand mark.
struct VersionAnswer {
  std::optional<std::string> too_old;
  bool brand_seen = false;
};
VersionAnswer read_version_answer(const Packet& answer, std::string_view brand_mark);

// The host name as signed: trimmed, printable ASCII only ("!".."~"), at most 74 characters,
// lower-case.
std::string proof_host_name(std::string_view host);

// The proof nonce's two hash keys, drawn from the system's random source once per process.
struct NonceKeys {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
};
const NonceKeys& nonce_keys();

// The nonce that follows `hashes_made` earlier hashes under `keys`, given the wall-clock readings
// (nanoseconds since the Unix epoch) of its two halves: half k is the SipHash-1-3 of the reading
// (16 bytes) followed by k (8 bytes), both little-endian, under the keys with the first word
// raised by hashes_made + k; the halves follow each other little-endian.
Nonce nonce_at(const NonceKeys& keys, std::uint64_t hashes_made, unsigned __int128 half0_nanos,
               unsigned __int128 half1_nanos);

// The challenge of one proof request, fresh for every connection: the wall clock hashed under the
// process's keys, the first key word raised by one for every hash made before.
Nonce make_nonce();

// C1 L F4 4D 00 00 [nonce: 16] [host name].
Packet proof_request(const Nonce& nonce, std::string_view host_name);

// The bytes the server signs: label, nonce, the answer's two port bytes, host name.
std::vector<std::uint8_t> proof_message(std::string_view label, const Nonce& nonce,
                                        std::span<const std::uint8_t, 2> port_bytes,
                                        std::string_view host_name);

// Checks a signature over a message with the service's public key (ECDSA P-256 over SHA-256,
// 64-byte r||s signature, 65-byte SEC1 key). Any failure to decode counts as not valid.
using ProofVerifier = std::function<bool(std::span<const std::uint8_t> message,
                                         std::span<const std::uint8_t> signature,
                                         std::span<const std::uint8_t> public_key)>;

struct ProofCheck {
  std::uint16_t port = 0;
  bool signature_valid = false;
};
// "bad server info" when the answer is shorter than 70 bytes or is not F4 4D.
Expected<ProofCheck> check_server_proof(const Packet& answer, const Nonce& nonce, std::string_view host_name,
                                        std::string_view label, std::span<const std::uint8_t> public_key,
                                        const ProofVerifier& verify);

// The port in a game-server info answer (bytes 20-21); "bad server info" when shorter than 22.
Expected<std::uint16_t> game_server_info_port(const Packet& answer);

// Whether to go on to the game server. Empty: go on; else the refusal text. Logs the decision.
std::optional<std::string> decide_server_proof(bool brand_seen, bool signature_valid, std::string_view host_name,
                                               std::span<const std::string> official_hosts);

// The fallback address to try when `host` (the connect server's name, case ignored) fails.
std::optional<std::string> fallback_for(std::string_view host, std::string_view connect_host,
                                        std::string_view fallback_address);

}  // namespace orv::net
