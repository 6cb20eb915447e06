"""The cash shop (C1 D2): the account's wallets (Tarn Gold, the hidden wallet, Skrimbit), buying a
catalogue product into the shop's storage, the storage's pages and taking a stored item out. The
catalogue is cash_shop_catalogue.txt, which the front stand-in also answers for GET /shop. One
Shop per connection; its answers are the packets it returns, so the scripted server (--cash-shop)
and the demo world share it."""
import os
import struct

CATALOGUE_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cash_shop_catalogue.txt")
PAGE_SIZE = 9


def catalogue_text():
    with open(CATALOGUE_FILE, "rb") as f:
        return f.read()


def products():
    """(id, package) -> (price, kind, product number, item kind (group, index, level))."""
    out = {}
    for line in catalogue_text().decode("utf-8").splitlines():
        cols = [c.strip() for c in line.split("\t")]
        if len(cols) < 11 or not cols[0].isdigit():
            continue
        out[(int(cols[0]), int(cols[5]))] = (int(cols[2]), int(cols[3]), int(cols[6]), (int(cols[7]), int(cols[8]), int(cols[9])))
    return out


def c1(body):
    return bytes([0xC1, len(body) + 2]) + body


class Shop:
    def __init__(self, gold=5000.0, skrimbit=12.5, log=print):
        self.wallets = [gold, 0.0, skrimbit]
        self.stored = []        # [serial, product number, package, item kind]
        self.next_serial = 1
        self.page = 1
        self.log = log
        self.goods = products()
        self.taken = []         # item kinds taken out, for the demo's bag

    def points(self):
        return c1(bytes([0xD2, 0x01]) + bytes(9) + struct.pack("<dd", self.wallets[0], self.wallets[1]) + bytes(8)
                  + struct.pack("<d", self.wallets[2]))

    def storage_page(self, page):
        pages = max(1, (len(self.stored) + PAGE_SIZE - 1) // PAGE_SIZE)
        page = min(max(page, 1), pages)
        self.page = page
        rows = self.stored[(page - 1) * PAGE_SIZE:page * PAGE_SIZE]
        out = [c1(bytes([0xD2, 0x06]) + struct.pack("<HHHH", len(self.stored), len(rows), page, pages))]
        for serial, product, package, _ in rows:
            out.append(c1(bytes([0xD2, 0x0D]) + struct.pack("<I", serial) + bytes(8) + struct.pack("<II", product, package)))
        return out

    def buy(self, product_id, package):
        good = self.goods.get((product_id, package))
        if good is None:
            return -1
        price, kind, product, item = good
        if self.wallets[kind] < price:
            return 1
        self.wallets[kind] -= price
        self.stored.append([self.next_serial, product, package, item])
        self.log(f"cashshop: bought {product_id}/{package} as stored item {self.next_serial}, wallet {self.wallets[kind]:g}")
        self.next_serial += 1
        return 0

    def take(self, serial, package):
        for row in self.stored:
            if row[0] == serial and row[2] == package:
                self.stored.remove(row)
                self.taken.append(row[3])
                self.log(f"cashshop: stored item {serial} taken")
                return 0
        return 1

    def on_packet(self, p):
        """The answers to one client packet; none for other packets."""
        if len(p) < 4 or p[0] != 0xC1 or p[2] != 0xD2:
            return []
        sub = p[3]
        if sub == 0x01:
            return [self.points()]
        if sub == 0x02 and len(p) >= 5:
            if p[4] == 0:
                self.log("cashshop: opened")
                return [c1(bytes([0xD2, 0x02, 0x01]))]
            self.log("cashshop: closed")
            return []
        if sub == 0x03 and len(p) >= 23:
            product_id, _, package = struct.unpack_from("<III", p, 4)
            return [c1(bytes([0xD2, 0x03, self.buy(product_id, package) & 0xFF]))]
        if sub == 0x05 and len(p) >= 8:
            return self.storage_page(struct.unpack_from("<I", p, 4)[0])
        if sub == 0x0B and len(p) >= 12:
            serial, package = struct.unpack_from("<II", p, 4)
            return [c1(bytes([0xD2, 0x0B, self.take(serial, package) & 0xFF]))]
        return []
