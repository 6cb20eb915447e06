/*
 * Wraps OpenSSL for SHA-256 hashing, ECDSA verification on P-256 and random bytes. Verification
 * runs from cheap length and range checks to importing the key, re-encoding the signature and
 * checking it, and a failure at any step gives plain false. Hashing and random filling have no way
 * to report failure to the caller, so they abort the process instead. The other random functions
 * are built on random_fill, which turns to the kernel when OpenSSL cannot deliver.
 */
#include "engine/crypto/crypto.hpp"

#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace engine::crypto {

namespace {

// The order n of the P-256 group, big-endian.
constexpr std::uint8_t kP256Order[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xBC, 0xE6, 0xFA, 0xAD, 0xA7, 0x17, 0x9E, 0x84, 0xF3, 0xB9, 0xCA, 0xC2, 0xFC, 0x63, 0x25, 0x51};

// 0 < scalar < n, for a 32-byte big-endian scalar.
bool scalar_in_range(std::span<const std::uint8_t> scalar) {
  bool zero = std::all_of(scalar.begin(), scalar.end(), [](std::uint8_t b) { return b == 0; });
  // Both numbers are 32 bytes and big-endian, so byte order is numeric order. A scalar equal to n
  // is not less and fails; the same bytes ending in 0x50 are n - 1 and pass.
  return !zero && std::lexicographical_compare(scalar.begin(), scalar.end(), std::begin(kP256Order),
                                               std::end(kP256Order));
}

// The free function is a template argument, so the deleter carries no state.
template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using ParamBldPtr = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using ParamPtr = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using SigPtr = std::unique_ptr<ECDSA_SIG, Deleter<ECDSA_SIG, ECDSA_SIG_free>>;

// The public key as an EVP_PKEY; null when the bytes are not a point on P-256.
PkeyPtr p256_public_key(std::span<const std::uint8_t> sec1) {
  ParamBldPtr bld(OSSL_PARAM_BLD_new());
  if (!bld) return nullptr;
  if (!OSSL_PARAM_BLD_push_utf8_string(bld.get(), OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) ||
      !OSSL_PARAM_BLD_push_octet_string(bld.get(), OSSL_PKEY_PARAM_PUB_KEY, sec1.data(), sec1.size()))
    return nullptr;
  // The builder refers to the caller's key bytes until this call copies them, so sec1 must stay
  // valid up to here.
  ParamPtr params(OSSL_PARAM_BLD_to_param(bld.get()));
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0) return nullptr;
  EVP_PKEY* raw = nullptr;
  if (EVP_PKEY_fromdata(ctx.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0) return nullptr;
  // Takes ownership at once, so the early return below frees the key.
  PkeyPtr key(raw);
  // Import decodes the point; the check makes sure it lies on the curve and is not infinity.
  PkeyCtxPtr check(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  if (!check || EVP_PKEY_public_check(check.get()) != 1) return nullptr;
  return key;
}

bool verify(std::span<const std::uint8_t> public_key, std::span<const std::uint8_t> message,
            std::span<const std::uint8_t> signature) {
  // The key must be an uncompressed point: the tag 0x04, then 32 bytes each of X and Y, 65 in all.
  // The signature is r followed by s, 32 bytes each, not DER.
  if (public_key.size() != 65 || public_key[0] != 0x04 || signature.size() != 64) return false;
  std::span<const std::uint8_t> r = signature.first(32), s = signature.last(32);
  if (!scalar_in_range(r) || !scalar_in_range(s)) return false;

  PkeyPtr key = p256_public_key(public_key);
  if (!key) return false;

  SigPtr sig(ECDSA_SIG_new());
  if (!sig) return false;
  BIGNUM* br = BN_bin2bn(r.data(), 32, nullptr);
  BIGNUM* bs = BN_bin2bn(s.data(), 32, nullptr);
  // On success sig owns br and bs, so they are freed by hand on failure alone. BN_free accepts
  // null, which covers one of the two allocations failing.
  if (!br || !bs || !ECDSA_SIG_set0(sig.get(), br, bs)) {
    BN_free(br);
    BN_free(bs);
    return false;
  }
  unsigned char* der = nullptr;
  // EVP_DigestVerify expects an ECDSA signature in DER. With der null, the encoder allocates the
  // buffer itself.
  int der_len = i2d_ECDSA_SIG(sig.get(), &der);
  if (der_len <= 0) return false;
  // OPENSSL_free is a macro, so it needs a function around it to serve as a deleter.
  std::unique_ptr<unsigned char, void (*)(unsigned char*)> der_owner(der, [](unsigned char* p) { OPENSSL_free(p); });

  MdCtxPtr md(EVP_MD_CTX_new());
  // SHA-256 is applied to the message here, so callers pass the message itself and not its hash.
  if (!md || EVP_DigestVerifyInit(md.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) return false;
  // A mismatch gives 0 and other errors may give negative values, so the test must be for exactly
  // 1.
  return EVP_DigestVerify(md.get(), der, static_cast<std::size_t>(der_len), message.data(), message.size()) == 1;
}

}  // namespace

Sha256 sha256(std::span<const std::uint8_t> bytes) {
  Sha256 out{};
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &len, EVP_sha256(), nullptr) != 1 || len != out.size()) {
    // Only a broken crypto library gets here; a wrong hash must never pass as a right one.
    std::fputs("crypto: SHA-256 unavailable\n", stderr);
    std::abort();
  }
  return out;
}

Sha256 sha256(std::string_view bytes) {
  // Hashes exactly the view's bytes, with no terminator added.
  return sha256(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool ecdsa_p256_verify(std::span<const std::uint8_t> public_key, std::span<const std::uint8_t> message,
                       std::span<const std::uint8_t> signature) {
  bool ok = verify(public_key, message, signature);
  // Left in place, they could be taken for the failure of a later, unrelated OpenSSL call on this
  // thread.
  ERR_clear_error();  // failures leave entries in this thread's error queue
  return ok;
}

void random_fill(std::span<std::uint8_t> out) {
  if (out.empty()) return;
  if (RAND_bytes(out.data(), static_cast<int>(out.size())) == 1) return;
  ERR_clear_error();
  // The kernel's source as the fallback; blocks only until it is seeded at boot.
  std::size_t got = 0;
  while (got < out.size()) {
    ssize_t n = getrandom(out.data() + got, out.size() - got, 0);
    // A signal interrupted the call before it gave any bytes, so the same request is repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Predictable bytes where secrets are expected are worse than stopping.
      std::fputs("crypto: no source of random bytes\n", stderr);
      std::abort();
    }
    // getrandom may return fewer bytes than asked: after 256 of 300, the next round asks for 44 at
    // offset 256.
    got += static_cast<std::size_t>(n);
  }
}

std::vector<std::uint8_t> random_bytes(std::size_t n) {
  std::vector<std::uint8_t> out(n);
  random_fill(out);
  return out;
}

std::uint64_t random_u64() {
  std::uint8_t b[8];
  random_fill(b);
  std::uint64_t v = 0;
  // b[0] becomes the lowest byte on any platform: bytes 1, 2 and then zeros give 513. The cast
  // comes before the shift because an int is too narrow for shifts up to 56.
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
  return v;
}

}  // namespace engine::crypto
