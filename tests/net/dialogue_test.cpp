// The connect dialogue's packets and decisions.
#include "net/dialogue.hpp"
#include "net_test_support.hpp"

#include "engine/log/log.hpp"

#include <gtest/gtest.h>

namespace orv::net {
namespace {

using testing::hex;

TEST(Dialogue, FixedRequests) {
  EXPECT_EQ(version_check_request(), hex("c1 06 05 01 03 3b"));
  EXPECT_EQ(server_list_request(), hex("c1 04 f4 06"));
  EXPECT_EQ(game_server_info_request(), hex("c1 06 f4 03 00 00"));
}

TEST(Dialogue, VersionAnswers) {
  // The last byte, 0x3c, is the 60 in the message; the 59 is this client's own patch, the 0x3b
  // that ends version_check_request().
  auto too_old = read_version_answer(hex("c1 05 05 01 3c"), "TVT");
  EXPECT_EQ(too_old.too_old, "This Tarnvale is older than the server (it wants patch 60, this is 59). Restart it to update.");
  // Without a fifth byte there is no wanted patch to quote, so the text leaves out both numbers
  // but still reports the client as too old.
  EXPECT_EQ(read_version_answer(hex("c1 04 05 01"), "TVT").too_old,
            "This Tarnvale is older than the server. Restart it to update.");
  // 54 56 54 is ASCII for TVT, starting at byte 4. The three answers after it each break one
  // thing: the last letter, the length, then the packet's code and body.
  auto branded = read_version_answer(hex("c1 07 02 00 54 56 54"), "TVT");
  EXPECT_FALSE(branded.too_old);
  EXPECT_TRUE(branded.brand_seen);
  EXPECT_FALSE(read_version_answer(hex("c1 07 02 00 54 56 55"), "TVT").brand_seen);
  EXPECT_FALSE(read_version_answer(hex("c1 06 02 00 54 56"), "TVT").brand_seen);
  EXPECT_FALSE(read_version_answer(hex("c1 04 00 01"), "TVT").brand_seen);
}

TEST(Dialogue, ProofHostName) {
  EXPECT_EQ(proof_host_name("  Play.Tarnvale.TEST \n"), "play.tarnvale.test");
  // The inner space and both UTF-8 bytes of the accented letter are dropped, not replaced, so the
  // name closes up around them.
  EXPECT_EQ(proof_host_name("my host\xC3\xA9.de"), "myhost.de");
  EXPECT_EQ(proof_host_name(std::string(80, 'A')), std::string(74, 'a'));
}

TEST(Dialogue, NonceHashesTheClockUnderTheProcessKeys) {
  // Reference values from an independent SipHash-1-3.
  const NonceKeys keys{0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL};
  const unsigned __int128 t0 = 1'700'000'000'123'456'789ULL;
  struct Case {
    NonceKeys keys;
    std::uint64_t hashes_made;
    const char* nonce;
  };
  const Case cases[] = {
      {keys, 41, "83 19 5c fe 54 44 da b6 ac d1 71 3f 19 76 af e7"},
      {{~0ULL, keys.k1}, 1, "45 41 fd 79 55 58 c6 26 7d 90 e4 0f ea ca 80 e1"},  // the key word wraps
  };
  for (const Case& c : cases) {
    // Both clock readings are passed in, the second 250 later than the first, so the result
    // depends on nothing but the arguments and can be held against fixed bytes.
    const Nonce nonce = nonce_at(c.keys, c.hashes_made, t0, t0 + 250);
    EXPECT_EQ(Packet(nonce.begin(), nonce.end()), hex(c.nonce)) << c.hashes_made;
  }
  // The keys are drawn once; every nonce is fresh.
  EXPECT_EQ(&nonce_keys(), &nonce_keys());
  EXPECT_NE(nonce_keys().k0 | nonce_keys().k1, 0u);
  EXPECT_NE(make_nonce(), make_nonce());
}

TEST(Dialogue, ProofRequestAndCheck) {
  Nonce nonce;
  for (std::size_t i = 0; i < nonce.size(); ++i) nonce[i] = static_cast<std::uint8_t>(i + 1);
  Packet request = proof_request(nonce, "host.test");
  // Six header bytes, sixteen of nonce and nine of host name make 31, which the size byte repeats
  // as 0x1f. The nonce therefore starts at byte 6 and the host at byte 22.
  EXPECT_EQ(request.size(), 31u);
  EXPECT_EQ(request[1], 31);
  EXPECT_EQ(Packet(request.begin(), request.begin() + 6), hex("c1 1f f4 4d 00 00"));
  EXPECT_EQ(request[6], 1);
  EXPECT_EQ(std::string(request.begin() + 22, request.end()), "host.test");

  Packet answer(70, 0);
  answer[0] = 0xC1, answer[1] = 70, answer[2] = 0xF4, answer[3] = 0x4D, answer[4] = 0x5D, answer[5] = 0xDA;
  // Bytes 6 to 69 are the 64-byte signature. Each holds its own index, so a slice taken from the
  // wrong offset would show in the comparison below.
  for (int i = 6; i < 70; ++i) answer[i] = static_cast<std::uint8_t>(i);
  std::vector<std::uint8_t> key(65, 4);
  std::vector<std::uint8_t> seen_message, seen_signature;
  ProofVerifier verifier = [&](auto message, auto signature, auto public_key) {
    seen_message.assign(message.begin(), message.end());
    seen_signature.assign(signature.begin(), signature.end());
    return public_key.size() == 65;
  };
  auto check = check_server_proof(answer, nonce, "host.test", "TVT-es1", key, verifier);
  ASSERT_TRUE(check);
  // The port travels low byte first: 0x5D then 0xDA reads as 0xDA5D, or 55901.
  EXPECT_EQ(check->port, 0xDA5D);
  EXPECT_TRUE(check->signature_valid);
  std::vector<std::uint8_t> want(std::begin("TVT-es1"), std::end("TVT-es1") - 1);
  want.insert(want.end(), nonce.begin(), nonce.end());
  // In the signed message the port keeps its wire order, low byte first, between the nonce and the
  // host name. Swapping the two bytes would change the message and fail a genuine signature.
  want.push_back(0x5D);
  want.push_back(0xDA);
  std::string host = "host.test";
  want.insert(want.end(), host.begin(), host.end());
  EXPECT_EQ(seen_message, want);
  EXPECT_EQ(seen_signature, std::vector<std::uint8_t>(answer.begin() + 6, answer.end()));

  // One byte short, the signature is incomplete; the answer is turned down with the same error as
  // one carrying a wrong code.
  Packet short_answer(answer.begin(), answer.end() - 1);
  EXPECT_EQ(check_server_proof(short_answer, nonce, "host.test", "TVT-es1", key, verifier).error, "bad server info");
  Packet wrong_code = answer;
  wrong_code[3] = 0x4E;
  EXPECT_EQ(check_server_proof(wrong_code, nonce, "host.test", "TVT-es1", key, verifier).error, "bad server info");

  Packet info(22, 0);
  // The port fills the last two of the 22 bytes, again low byte first, so dropping a single byte
  // is enough to make the packet unreadable.
  info[20] = 0x5D, info[21] = 0xDA;
  EXPECT_EQ(*game_server_info_port(info), 0xDA5D);
  info.pop_back();
  EXPECT_EQ(game_server_info_port(info).error, "bad server info");
}

TEST(Dialogue, ProofDecisions) {
  std::vector<std::string> official{"connect.tarnvale.test", "127.0.0.2", "tarnvale.test"};
  std::vector<std::string> logged;
  // The layer writes into the local vector by reference, so it must be removed before the test
  // returns; the target filter keeps out lines logged by other modules.
  int layer = engine::log::add_layer([&](const engine::log::Record& r) {
    if (r.target == "orv_client::net") logged.emplace_back(r.message);
  });
  struct Case { bool brand, signed_ok; const char* host; std::optional<std::string> want; };
  for (const Case& c : {
           Case{false, false, "connect.tarnvale.test", std::string(kUpdatingText)},
           Case{true, false, "connect.tarnvale.test", std::string(kPlaysOnlyText)},
           Case{true, true, "CONNECT.tarnvale.test", std::nullopt},
           Case{false, true, "127.0.0.2", std::string(kUpdatingText)},
           Case{true, true, "127.0.0.1", std::nullopt},
           Case{true, false, "127.0.0.1", std::string(kPlaysOnlyText)},
           Case{false, false, "elsewhere.test", std::string(kPlaysOnlyText)},
       }) {
    EXPECT_EQ(decide_server_proof(c.brand, c.signed_ok, c.host, official), c.want) << c.host;
  }
  engine::log::remove_layer(layer);
  ASSERT_GE(logged.size(), 2u);
  EXPECT_EQ(logged[0], "net: server proof: ours false, signed false -> Err(\"Tarnvale's servers are updating. Try again in a few minutes.\")");
  EXPECT_EQ(logged[2], "net: server proof: ours true, signed true -> Ok(true)");
}

TEST(Dialogue, Fallback) {
  // The comparison with the connect host ignores letter case; a host that differs in more than
  // that gets no fallback.
  EXPECT_EQ(fallback_for("Connect.Tarnvale.Test", "connect.tarnvale.test", "127.0.0.2"), "127.0.0.2");
  EXPECT_EQ(fallback_for("other.test", "connect.tarnvale.test", "127.0.0.2"), std::nullopt);
}

}  // namespace
}  // namespace orv::net
