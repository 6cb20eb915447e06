#!/usr/bin/env python3
"""Makes a fresh set of test cipher keys and prints them as rows for src/settings/defaults.inc.

The project's defaults were made with `make_test_keys.py --seed 20404`. Each modulus lies between
2^16 and 2^18 and each multiplier and its inverse stay below 2^14, so the 32-bit products of the
block stage never wrap in either direction; masks are 16-bit so a masked word stays below the
modulus.
"""
import argparse
import random


def pair_for(modulus, rng):
    """A multiplier below 2^14 whose inverse modulo `modulus` is below 2^14 too."""
    while True:
        k = rng.randrange(1, 2048)
        n = 1 + k * modulus
        a = rng.randrange(2, 16384)
        # Look for a divisor of n near a random start.
        for d in range(a, 16384):
            if n % d == 0 and n // d < 16384 and d > 1 and n // d > 1:
                return d, n // d


def key_set(rng):
    moduli, mults, inverses, masks = [], [], [], []
    for _ in range(4):
        m = rng.randrange(0x10001, 0x3FFFF)
        a, b = pair_for(m, rng)
        moduli.append(m)
        mults.append(a)
        inverses.append(b)
        masks.append(rng.randrange(0, 0x10000))
    chain = bytes(rng.randrange(256) for _ in range(32))
    return chain, moduli, mults, inverses, masks


def words(values):
    return " ".join(f"0x{v:05x}" for v in values)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--seed", type=int, default=20404)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    for direction in ("send", "recv"):
        for number in (0, 1):
            chain, moduli, mults, inverses, masks = key_set(rng)
            name = f"net.cipher.{direction}{number}"
            what = ("client's sending" if direction == "send" else "client's receiving") + f" key set {number}"
            if direction == "send":
                print(f'ORV_SETTING("{name}.chain_key", "{chain.hex(" ")}", "{what}: chained XOR key, 32 bytes")')
            print(f'ORV_SETTING("{name}.moduli", "{words(moduli)}", "{what}: four moduli below 2^18")')
            print(f'ORV_SETTING("{name}.multipliers", "{words(mults)}", "{what}: four multipliers")')
            print(f'ORV_SETTING("{name}.masks", "{words(masks)}", "{what}: four XOR masks")')
    f, g = rng.randrange(256), rng.randrange(256)
    print(f'ORV_SETTING("net.cipher.check_bytes", "{f:02x} {g:02x}", "the two fixed check bytes F and G of every block")')
    key = bytes(rng.randrange(1, 256) for _ in range(3))
    print(f'ORV_SETTING("net.login.xor_key", "{key.hex(" ")}", "3-byte XOR key of the login fields")')


if __name__ == "__main__":
    main()
