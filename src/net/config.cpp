/*
 * Reads the net settings into one NetConfig, all or nothing. A Loader reads each setting, notes
 * the first failure and still hands back a value, so load_net_config runs straight through and
 * tests the error once at the end. sending_keys and receiving_keys then build ciphers from the
 * loaded configuration.
 */
#include "net/config.hpp"

#include "settings/settings.hpp"

#include <fmt/format.h>

#include <charconv>

namespace orv::net {
namespace {

struct Loader {
  std::string error;

  void fail(std::string_view name, std::string_view why) {
    // Only the first failure is kept; later ones do not replace it.
    if (error.empty()) error = fmt::format("bad setting {}: {}", name, why);
  }

  std::vector<std::uint8_t> hex(std::string_view name, std::size_t size) {
    auto bytes = settings::hex_bytes(name);
    if (!bytes || bytes->size() != size) {
      fail(name, fmt::format("want {} hexadecimal bytes", size));
      // Zeros of the wanted size let callers copy and index the result without a test of their
      // own; the noted error keeps them from being used.
      return std::vector<std::uint8_t>(size, 0);
    }
    return *bytes;
  }

  // A 3-byte key, or `otherwise` when the setting is empty.
  LoginKey key_or(std::string_view name, const LoginKey& otherwise) {
    // Only an empty setting falls back. One that is filled in but malformed goes through hex and
    // fails the load.
    if (settings::value(name).empty()) return otherwise;
    LoginKey key{};
    auto bytes = hex(name, key.size());
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
  }

  std::array<std::uint32_t, 4> words(std::string_view name, std::uint32_t below) {
    std::array<std::uint32_t, 4> out{};
    auto parsed = parse_words(settings::value(name));
    if (!parsed || parsed->size() != 4) {
      fail(name, "want four numbers");
      return out;
    }
    for (std::size_t k = 0; k < 4; ++k) {
      out[k] = (*parsed)[k];
      // below = 0 means no range test. For the moduli it is 1 << 18, so 1..262143 pass; zero is
      // refused because a remainder is taken by these numbers.
      if (below && (out[k] == 0 || out[k] >= below)) fail(name, fmt::format("want numbers in 1..{}", below - 1));
    }
    return out;
  }

  std::string text(std::string_view name, std::size_t size) {
    std::string value(settings::value(name));
    // A size of 0 accepts a text of any length, the empty one included.
    if (size && value.size() != size) fail(name, fmt::format("want {} characters", size));
    return value;
  }

  KeySet key_set(std::string_view direction, int number, bool chain) {
    KeySet keys;
    // Direction "send" and number 0 give names such as net.cipher.send0.moduli.
    std::string base = fmt::format("net.cipher.{}{}", direction, number);
    // The receiving sets pass false and keep an all-zero chain key, as decipher_packet does not
    // use one.
    if (chain) {
      auto bytes = hex(base + ".chain_key", 32);
      std::copy(bytes.begin(), bytes.end(), keys.chain_key.begin());
    }
    keys.moduli = words(base + ".moduli", 1u << 18);
    keys.multipliers = words(base + ".multipliers", 0);
    keys.masks = words(base + ".masks", 0);
    return keys;
  }
};

std::vector<std::string> split_hosts(std::string_view text) {
  std::vector<std::string> hosts;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != ',' && text[i] != '\t') ++i;
    // Separators at the end of the text leave i equal to start, so no empty host is added: "a, b,"
    // gives "a" and "b".
    if (i > start) hosts.emplace_back(text.substr(start, i - start));
  }
  return hosts;
}

}  // namespace

// One bad word rejects the whole list, while an empty text gives an empty list; the caller checks
// the count.
std::optional<std::vector<std::uint32_t>> parse_words(std::string_view text) {
  std::vector<std::uint32_t> out;
  for (const std::string& word : split_hosts(text)) {
    std::string_view w = word;
    int base = 10;
    // A bare "0x" is too short for the prefix, is read as decimal and fails at the x.
    if (w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
      w.remove_prefix(2);
      base = 16;
    }
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value, base);
    // The word must be used up to its end: "12z" stops at the z and is refused, as is a number
    // beyond 32 bits.
    if (ec != std::errc() || end != w.data() + w.size()) return std::nullopt;
    out.push_back(value);
  }
  return out;
}

Expected<NetConfig> load_net_config() {
  Loader load;
  NetConfig config;
  for (int set = 0; set < 2; ++set) {
    config.sending[set] = load.key_set("send", set, true);
    config.receiving[set] = load.key_set("recv", set, false);
  }
  auto check = load.hex("net.cipher.check_bytes", 2);
  config.check = {check[0], check[1]};
  auto key = load.hex("net.login.xor_key", 3);
  std::copy(key.begin(), key.end(), config.login_key.begin());
  // The login key must be loaded by now, since both chat keys fall back to it.
  config.chat_ticket_key = load.key_or("net.chat_room.ticket_key", config.login_key);
  config.chat_line_key = load.key_or("net.chat_room.line_key", config.login_key);
  config.client_serial = load.text("net.login.client_serial", 16);
  config.public_key = load.hex("net.proof.public_key", 65);
  config.brand_mark = load.text("net.proof.brand_mark", 3);
  config.label = load.text("net.proof.label", 7);
  config.connect_host = load.text("net.connect.host", 0);
  config.fallback_address = load.text("net.connect.fallback_address", 0);
  // Empty names stay out of the official hosts, which chat_room_host_allowed compares against.
  if (!config.connect_host.empty()) config.official_hosts.push_back(config.connect_host);
  if (!config.fallback_address.empty()) config.official_hosts.push_back(config.fallback_address);
  for (std::string& host : split_hosts(settings::value("net.proof.other_hosts"))) {
    config.official_hosts.push_back(std::move(host));
  }
  if (!load.error.empty()) return Expected<NetConfig>::fail(load.error);
  return config;
}

PacketCipher sending_keys(const NetConfig& config, int set) {
  // The mask keeps the index at 0 or 1. Every call starts at serial 0, so a line keeps its cipher
  // instead of asking for a new one midway.
  return make_cipher(config.sending[set & 1], config.check);
}

PacketCipher receiving_keys(const NetConfig& config, int set) {
  return make_cipher(config.receiving[set & 1], config.check);
}

}  // namespace orv::net
