/*
 * Builds the packets sent to the connect server and turns its answers into values or refusal
 * texts. For a proof, the nonce from make_nonce goes into proof_request, and check_server_proof
 * needs that same nonce and host name again, since both are part of the signed message. Its
 * verdict and the brand flag from read_version_answer then meet in decide_server_proof. Only the
 * nonce keys and the count of hashes made outlive a call.
 */
#include "net/dialogue.hpp"

#include "engine/crypto/crypto.hpp"
#include "engine/crypto/siphash.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"
#include "net/wire.hpp"
#include "shell/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace orv::net {

Packet version_check_request() { return {0xC1, 0x06, 0x05, 0x01, 0x03, kClientPatch}; }
Packet server_list_request() { return {0xC1, 0x04, 0xF4, 0x06}; }
Packet game_server_info_request() { return {0xC1, 0x06, 0xF4, 0x03, 0x00, 0x00}; }

VersionAnswer read_version_answer(const Packet& a, std::string_view brand_mark) {
  VersionAnswer result;
  if (a.size() >= 4 && a[2] == 0x05 && a[3] == 0x01) {
    // The wanted patch is the fifth byte, so a four-byte answer still refuses, but with the
    // shorter text.
    std::string wants = a.size() > 4 ? fmt::format(" (it wants patch {}, this is {})", a[4], kClientPatch) : "";
    result.too_old = fmt::format("This Tarnvale is older than the server{}. Restart it to update.", wants);
    return result;
  }
  // The mark fills bytes 4 to 6, hence at least 7 bytes. The check for a 3-character mark must
  // come before std::equal, which reads as many answer bytes as the mark has characters.
  result.brand_seen = a.size() >= 7 && a[2] == 0x02 && a[3] == 0x00 && brand_mark.size() == 3 &&
                      std::equal(brand_mark.begin(), brand_mark.end(), a.begin() + 4,
                                 [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
  return result;
}

std::string proof_host_name(std::string_view host) {
  std::string out;
  for (char c : shell::trim(host)) {
    // Dropped characters don't count towards the 74, because this test comes first. Inner spaces
    // go too, so "My Host" becomes "myhost".
    if (c < '!' || c > '~') continue;
    if (out.size() == 74) break;
    out.push_back(shell::ascii_lower_char(c));
  }
  return out;
}

const NonceKeys& nonce_keys() {
  // A function-local static is initialised once even when several threads arrive together, so they
  // all share one key pair.
  static const NonceKeys keys{engine::crypto::random_u64(), engine::crypto::random_u64()};
  return keys;
}

Nonce nonce_at(const NonceKeys& keys, std::uint64_t hashes_made, unsigned __int128 half0_nanos,
               unsigned __int128 half1_nanos) {
  Nonce nonce{};
  const unsigned __int128 nanos[2] = {half0_nanos, half1_nanos};
  for (std::uint64_t k = 0; k < 2; ++k) {
    std::array<std::uint8_t, 24> message{};
    for (std::size_t i = 0; i < 16; ++i) message[i] = static_cast<std::uint8_t>(nanos[k] >> (8 * i));
    for (std::size_t i = 0; i < 8; ++i) message[16 + i] = static_cast<std::uint8_t>(k >> (8 * i));
    // The count enters through the key, not the message, so two hashes at the same clock reading
    // still have different inputs. The addition wraps at 64 bits.
    const std::uint64_t half = engine::crypto::siphash13(keys.k0 + hashes_made + k, keys.k1, message);
    for (std::size_t i = 0; i < 8; ++i) nonce[8 * k + i] = static_cast<std::uint8_t>(half >> (8 * i));
  }
  return nonce;
}

Nonce make_nonce() {
  static std::atomic<std::uint64_t> hashes_made{0};
  const auto unix_nanos = [] {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<unsigned __int128>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count());
  };
  const NonceKeys& keys = nonce_keys();
  // Takes two numbers at once, as one nonce costs two hashes. The first call gets 0 and uses k0
  // and k0 + 1, the next gets 2 and uses k0 + 2 and k0 + 3, also across threads.
  const std::uint64_t made = hashes_made.fetch_add(2);
  // Stored first because the order in which two arguments of one call are evaluated is
  // unspecified, and half 0 must get the earlier reading.
  const unsigned __int128 half0 = unix_nanos();
  return nonce_at(keys, made, half0, unix_nanos());
}

Packet proof_request(const Nonce& nonce, std::string_view host_name) {
  // 22 is 6 header bytes plus the 16 of the nonce. The longest name from proof_host_name gives 22
  // + 74 = 96, which fits the single length byte; a name over 233 characters would not.
  Packet p{0xC1, static_cast<std::uint8_t>(22 + host_name.size()), 0xF4, 0x4D, 0x00, 0x00};
  p.insert(p.end(), nonce.begin(), nonce.end());
  p.insert(p.end(), host_name.begin(), host_name.end());
  return p;
}

std::vector<std::uint8_t> proof_message(std::string_view label, const Nonce& nonce,
                                        std::span<const std::uint8_t, 2> port_bytes,
                                        std::string_view host_name) {
  std::vector<std::uint8_t> m;
  m.reserve(label.size() + 16 + 2 + host_name.size());
  m.insert(m.end(), label.begin(), label.end());
  m.insert(m.end(), nonce.begin(), nonce.end());
  m.insert(m.end(), port_bytes.begin(), port_bytes.end());
  m.insert(m.end(), host_name.begin(), host_name.end());
  return m;
}

Expected<ProofCheck> check_server_proof(const Packet& a, const Nonce& nonce, std::string_view host_name,
                                        std::string_view label, std::span<const std::uint8_t> public_key,
                                        const ProofVerifier& verify) {
  // 70 is 4 bytes of header and code, 2 of port and 64 of signature.
  if (a.size() < 70 || a[2] != 0xF4 || a[3] != 0x4D) return Expected<ProofCheck>::fail("bad server info");
  ProofCheck check;
  check.port = le16(a, 4);
  // The port is signed as the bytes stood in the answer, so they are passed on raw instead of
  // being rebuilt from the decoded number.
  std::span<const std::uint8_t, 2> port_bytes(a.data() + 4, 2);
  std::vector<std::uint8_t> message = proof_message(label, nonce, port_bytes, host_name);
  // An empty verifier counts as an invalid signature instead of throwing. An invalid signature is
  // still a successful result with a port, so the caller must look at signature_valid.
  check.signature_valid = verify && verify(message, std::span(a.data() + 6, 64), public_key);
  return check;
}

Expected<std::uint16_t> game_server_info_port(const Packet& a) {
  // Only the length is tested, so the caller must already know which answer this is.
  if (a.size() < 22) return Expected<std::uint16_t>::fail("bad server info");
  return le16(a, 20);
}

std::optional<std::string> decide_server_proof(bool brand_seen, bool signature_valid, std::string_view host_name,
                                               std::span<const std::string> official_hosts) {
  bool official = std::any_of(official_hosts.begin(), official_hosts.end(),
                              [&](const std::string& h) { return shell::equals_ascii_ignoring_case(h, host_name); });
  std::optional<std::string> refusal;
  if (official) {
    // On an official host a missing mark is reported as an update, whatever the signature says. On
    // any other host a missing mark or a bad signature gives the same refusal.
    if (!brand_seen) refusal = std::string(kUpdatingText);
    else if (!signature_valid) refusal = std::string(kPlaysOnlyText);
  } else if (!(brand_seen && signature_valid)) {
    refusal = std::string(kPlaysOnlyText);
  }
  std::string outcome = refusal ? "Err(" + engine::debug_quoted(*refusal) + ")" : "Ok(true)";
  ORV_LOG(info, "orv_client::net", "net: server proof: ours {}, signed {} -> {}", brand_seen, signature_valid, outcome);
  return refusal;
}

std::optional<std::string> fallback_for(std::string_view host, std::string_view connect_host,
                                        std::string_view fallback_address) {
  if (fallback_address.empty() || !shell::equals_ascii_ignoring_case(host, connect_host)) return std::nullopt;
  return std::string(fallback_address);
}

}  // namespace orv::net
