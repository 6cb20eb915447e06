/*
 * Checks the hashing, signature and random helpers against known answers and against OpenSSL. The
 * hash tests compare fixed inputs with fixed outputs. The ECDSA tests make a new key pair each
 * time, sign with OpenSSL, convert the result to the raw 64-byte form and pass it to
 * ecdsa_p256_verify, first untouched and then with one thing altered at a time.
 */
#include "engine/crypto/crypto.hpp"
#include "engine/crypto/siphash.hpp"

#include <gtest/gtest.h>

#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>

#include <cstdio>
#include <string>
#include <vector>

namespace crypto = engine::crypto;

namespace {

std::string hex(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Room for two hex digits and the terminating zero that snprintf writes.
  char buf[3];
  for (std::uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", b);
    out += buf;
  }
  return out;
}

// Builds the bytes 0, 1, 2 and so on, the message pattern of the SipHash vectors. The cast would
// wrap after 255; the tests ask for 63 at most.
std::vector<std::uint8_t> counting(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i);
  return v;
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(hex(crypto::sha256(std::string_view(""))),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex(crypto::sha256(std::string_view("abc"))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(SipHash, PublishedSipHash24Vectors) {
  // Reference vectors: key 00..0f, message 00..(n-1).
  crypto::SipKey key;
  for (int i = 0; i < 16; ++i) key[i] = static_cast<std::uint8_t>(i);
  // SipHash reads 8-byte words and folds the rest into a last word with the length. Length 0 has
  // no full word, and 15 and 63 leave the longest possible tail of 7 bytes.
  const std::pair<std::size_t, std::uint64_t> cases[] = {
      {0, 0x726fdb47dd0e0e31ULL},  {1, 0x74f839c593dc67fdULL},  {2, 0x0d6c8009d9a94f5aULL},
      {3, 0x85676696d7fb7e2dULL},  {15, 0xa129ca6149be45e5ULL}, {63, 0x958a324ceb064572ULL},
  };
  for (auto [n, want] : cases) EXPECT_EQ(crypto::siphash24(key, counting(n)), want) << "length " << n;
}

TEST(SipHash, SipHash13MatchesIndependentComputations) {
  // Key 00..0f, message 00..(n-1): computed once with a separate straightforward implementation.
  crypto::SipKey key;
  for (int i = 0; i < 16; ++i) key[i] = static_cast<std::uint8_t>(i);
  // Lengths 7, 8 and 9, and likewise 15 and 16, lie on both sides of a word boundary, where a
  // mistake in handling the tail would show.
  const std::pair<std::size_t, std::uint64_t> cases[] = {
      {0, 0xabac0158050fc4dcULL}, {1, 0xc9f49bf37d57ca93ULL},  {7, 0xd3927d989bb11140ULL},
      {8, 0x369095118d299a8eULL}, {9, 0x25a48eb36c063de4ULL},  {15, 0xd320d86d2a519956ULL},
      {16, 0xcc4fdd1a7d908b66ULL}, {63, 0x9d199062b7bbb3a8ULL},
  };
  for (auto [n, want] : cases) EXPECT_EQ(crypto::siphash13(key, counting(n)), want) << "length " << n;
  // With an all-zero key: the values CPython's own SipHash-1-3 gives for bytes objects when
  // its hash secret is zero (PYTHONHASHSEED=0).
  EXPECT_EQ(crypto::siphash13(0, 0, counting(1)), 0x68a914128e01e473ULL);
  // This overload takes the key as two integers in place of the 16-byte array.
  EXPECT_EQ(crypto::siphash13(0, 0, counting(15)), 0xf30eb725bb91c9eaULL);
}

// A fresh P-256 key pair made by OpenSSL, and signatures in the 64-byte r||s form.
struct TestKey {
  EVP_PKEY* key = nullptr;
  std::vector<std::uint8_t> public_sec1;

  TestKey() {
    key = EVP_EC_gen("P-256");
    std::size_t len = 0;
    // An uncompressed P-256 point takes 65 bytes: one tag byte and 32 each for X and Y. The vector
    // is then cut to the length OpenSSL reports, which the test checks.
    public_sec1.resize(65);
    EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, public_sec1.data(), public_sec1.size(), &len);
    public_sec1.resize(len);
  }
  ~TestKey() { EVP_PKEY_free(key); }

  // Signs the SHA-256 digest of the message. OpenSSL returns the signature in DER, so it is parsed
  // and its two numbers are written out as 32 bytes each, r before s.
  std::vector<std::uint8_t> sign(std::string_view message) const {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    EVP_DigestSignInit(md, nullptr, EVP_sha256(), nullptr, key);
    std::size_t der_len = 0;
    auto* msg = reinterpret_cast<const unsigned char*>(message.data());
    // With no output buffer this call just reports the largest size needed. The second call signs
    // and sets der_len to the real length, which can be smaller, so the parser is given der_len
    // and not der.size().
    EVP_DigestSign(md, nullptr, &der_len, msg, message.size());
    std::vector<unsigned char> der(der_len);
    EVP_DigestSign(md, der.data(), &der_len, msg, message.size());
    EVP_MD_CTX_free(md);
    // d2i_ECDSA_SIG advances the pointer it is given, so it gets a copy.
    const unsigned char* p = der.data();
    ECDSA_SIG* sig = d2i_ECDSA_SIG(nullptr, &p, static_cast<long>(der_len));
    std::vector<std::uint8_t> out(64);
    // Pads with leading zeros to exactly 32 bytes; a number with a zero top byte would otherwise
    // shift the rest of the layout. The get0 calls lend pointers that belong to sig, so sig is
    // freed after both copies.
    BN_bn2binpad(ECDSA_SIG_get0_r(sig), out.data(), 32);
    BN_bn2binpad(ECDSA_SIG_get0_s(sig), out.data() + 32, 32);
    ECDSA_SIG_free(sig);
    return out;
  }
};

// The span borrows the text. Passing a temporary such as message + "x" works because it lives
// until the end of the full expression containing the verify call.
std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Ecdsa, AcceptsOnlyTheRightSignatureOverTheRightMessage) {
  TestKey key, other;
  ASSERT_EQ(key.public_sec1.size(), 65u);
  const std::string message = "label-v1 nonce port host.example";
  auto sig = key.sign(message);
  EXPECT_TRUE(crypto::ecdsa_p256_verify(key.public_sec1, bytes_of(message), sig));
  EXPECT_FALSE(crypto::ecdsa_p256_verify(key.public_sec1, bytes_of(message + "x"), sig));
  EXPECT_FALSE(crypto::ecdsa_p256_verify(other.public_sec1, bytes_of(message), sig));
  auto tampered = sig;
  // Bytes 32 to 63 hold s, so this flips one bit of s and leaves r intact.
  tampered[40] ^= 0x01;
  EXPECT_FALSE(crypto::ecdsa_p256_verify(key.public_sec1, bytes_of(message), tampered));
  EXPECT_TRUE(crypto::ecdsa_p256_verify(key.public_sec1, bytes_of(""), key.sign("")));
}

TEST(Ecdsa, RejectsMalformedKeysAndSignatures) {
  TestKey key;
  const std::string message = "m";
  auto sig = key.sign(message);
  auto verify = [&](std::span<const std::uint8_t> pub, std::span<const std::uint8_t> s) {
    return crypto::ecdsa_p256_verify(pub, bytes_of(message), s);
  };
  const std::vector<std::uint8_t> order = {
      0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0xBC, 0xE6, 0xFA, 0xAD, 0xA7, 0x17, 0x9E, 0x84, 0xF3, 0xB9, 0xCA, 0xC2, 0xFC, 0x63, 0x25, 0x51};

  // ECDSA allows r and s from 1 up to one less than the group order. The three cases set s to the
  // order, r above it and s to zero, each in a fresh copy so that a single fault is tested at a
  // time.
  auto s_is_order = sig;
  std::copy(order.begin(), order.end(), s_is_order.begin() + 32);
  EXPECT_FALSE(verify(key.public_sec1, s_is_order));
  auto r_above_order = sig;
  std::fill(r_above_order.begin(), r_above_order.begin() + 32, 0xFF);
  EXPECT_FALSE(verify(key.public_sec1, r_above_order));
  auto s_zero = sig;
  std::fill(s_zero.begin() + 32, s_zero.end(), 0);
  EXPECT_FALSE(verify(key.public_sec1, s_zero));

  // The raw form has one valid length, so one byte less and one byte more are both refused.
  EXPECT_FALSE(verify(key.public_sec1, std::span(sig).first(63)));
  auto long_sig = sig;
  long_sig.push_back(0);
  EXPECT_FALSE(verify(key.public_sec1, long_sig));

  EXPECT_FALSE(verify(std::span(key.public_sec1).first(64), sig));
  auto compressed_tag = key.public_sec1;
  // The tag 0x02 announces a compressed point, which has 33 bytes, so it contradicts the 65 bytes
  // present.
  compressed_tag[0] = 0x02;
  EXPECT_FALSE(verify(compressed_tag, sig));
  auto off_curve = key.public_sec1;
  // Changes the last bit of Y, so the length and tag stay right but the point no longer satisfies
  // the curve equation.
  off_curve[64] ^= 0x01;
  EXPECT_FALSE(verify(off_curve, sig));
  std::vector<std::uint8_t> zero_point(65, 0);
  // The tag is right, but (0, 0) is not a point on P-256.
  zero_point[0] = 0x04;
  EXPECT_FALSE(verify(zero_point, sig));
  EXPECT_TRUE(verify(key.public_sec1, sig)) << "the untouched pair still verifies";
}

TEST(Random, BytesDifferBetweenCalls) {
  auto a = crypto::random_bytes(32), b = crypto::random_bytes(32);
  EXPECT_EQ(a.size(), 32u);
  // Two equal 32-byte results by chance are practically impossible, so equality would point to a
  // constant or repeated source.
  EXPECT_NE(a, b);
  EXPECT_NE(crypto::random_u64(), crypto::random_u64());
  EXPECT_TRUE(crypto::random_bytes(0).empty());
}

}  // namespace
