#!/usr/bin/env python3
"""A test update source: a release tree for the client's self-update, signed by a test key.

    make_release.py --key KEY --out SOURCE --release 6 --build 1898 --files RELEASE_DIR
        [--cut PATH] [--wrong PATH] [--swollen PATH]

Writes SOURCE/linux-x86_64/manifest.txt, its detached signature manifest.txt.sig (ssh-keygen -Y
sign, namespace tarn-update) and files/<sha256>.gz for every file below RELEASE_DIR. --cut serves
PATH's compressed part cut in half; --wrong serves other bytes of the same size for PATH;
--swollen serves PATH's compressed part followed by two megabytes more (a mirror that never stops).
    make_release.py --new-key KEY      makes an Ed25519 key pair (KEY and KEY.pub)
"""
import argparse
import gzip
import hashlib
import os
import subprocess
import sys


def new_key(path):
    for p in (path, path + ".pub"):
        if os.path.exists(p):
            os.remove(p)
    subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "test@update", "-f", path], check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--new-key")
    ap.add_argument("--key")
    ap.add_argument("--out")
    ap.add_argument("--release", type=int)
    ap.add_argument("--build", type=int)
    ap.add_argument("--files")
    ap.add_argument("--cut", action="append", default=[])
    ap.add_argument("--wrong", action="append", default=[])
    ap.add_argument("--swollen", action="append", default=[])
    args = ap.parse_args()
    if args.new_key:
        new_key(args.new_key)
        return 0
    tree = os.path.join(args.out, "linux-x86_64")
    os.makedirs(os.path.join(tree, "files"), exist_ok=True)
    lines = ["release %d" % args.release]
    if args.build is not None:
        lines.append("build %d" % args.build)
    for folder, _, names in sorted(os.walk(args.files)):
        for name in sorted(names):
            full = os.path.join(folder, name)
            rel = os.path.relpath(full, args.files)
            data = open(full, "rb").read()
            digest = hashlib.sha256(data).hexdigest()
            lines.append("%s\t%d\t%s" % (digest, len(data), rel))
            served = data
            if rel in args.wrong:
                served = bytes((b ^ 0x5A) for b in data)
            packed = gzip.compress(served)
            if rel in args.cut:
                packed = packed[: max(1, len(packed) // 2)]
            if rel in args.swollen:
                packed += os.urandom(2 << 20)
            with open(os.path.join(tree, "files", digest + ".gz"), "wb") as out:
                out.write(packed)
    manifest = os.path.join(tree, "manifest.txt")
    with open(manifest, "w") as out:
        out.write("\n".join(lines) + "\n")
    sig = manifest + ".sig"
    if os.path.exists(sig):
        os.remove(sig)
    subprocess.run(["ssh-keygen", "-q", "-Y", "sign", "-f", args.key, "-n", "tarn-update", manifest], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return 0


if __name__ == "__main__":
    sys.exit(main())
