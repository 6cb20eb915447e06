#!/usr/bin/env python3
"""Encodes and decodes packets with the test server's own cipher, for tests and by hand.

  orvtool.py decode-client --set 1 HEX     the client's wire bytes -> plain packets, one per line
  orvtool.py encode-server --set 1 HEX...  plain packets -> the server's wire bytes, one line
  orvtool.py encipher-block --set 1 --from client|server HEX   one chunk (1..8 bytes) -> 11 bytes

Keys come from src/settings/defaults.inc, replaced by the file named in ORV_SETTINGS (or
--settings). Exit status 2 on a protocol error, with the reason on standard error.
"""
import argparse
import sys

import orvproto


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["decode-client", "encode-server", "encipher-block"])
    parser.add_argument("--set", type=int, default=1, choices=[0, 1])
    parser.add_argument("--settings", default=None, help="settings file (default: ORV_SETTINGS)")
    parser.add_argument("--from", dest="side", default="client", choices=["client", "server"])
    parser.add_argument("hex", nargs="*")
    args = parser.parse_intermixed_args()
    proto = orvproto.settings_protocol(args.settings)
    try:
        if args.command == "decode-client":
            reader = orvproto.ClientReader(proto, proto.client_send_keys(args.set))
            reader.feed(bytes.fromhex("".join(args.hex)))
            while (packet := reader.next_packet()) is not None:
                print(packet.hex())
            if reader.buffer:
                raise orvproto.ProtocolError(f"{len(reader.buffer)} bytes left over")
        elif args.command == "encode-server":
            writer = orvproto.ServerWriter(proto, proto.client_receive_keys(args.set))
            print("".join(writer.encode(bytes.fromhex(h)).hex() for h in args.hex))
        else:
            chunk = bytes.fromhex("".join(args.hex))
            if args.side == "client":
                # As the client enciphers: its own sending multipliers.
                k = proto._set("send", args.set)
            else:
                k = proto.client_receive_keys(args.set)
            print(orvproto.encipher_block(k, chunk, proto.check_f, proto.check_g).hex())
    except orvproto.ProtocolError as e:
        print(f"orvtool: {e}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
