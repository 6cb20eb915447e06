"""The market's share of the web front stand-in: the showcase listings of the demo world's players
(GET /market), a player's own showcase (GET /stall/<kind>/<name>, with the count the player card
reads) and a kind's week of prices (GET /market/v2/item/<group>-<index>?server=<kind>), in the fields
the client reads. The market lists Wren, the one player the demo world has: his personal store as
the demo world keeps it (demo/stalls.py) and the showcase he keeps on the web only, each under both
kinds of server ("50x" and "1x"). Rowan, the player of the scripted worlds (scripts/), shows his
showcase on his player card only: the demo world has no Rowan to buy from or whisper."""
import json
import urllib.parse

from demo import bag, market, rules, stalls

SERVER_TAGS = ("50x", "1x")

# Showcases kept on the web only: (group, index, level, price kind, amount).
WREN_WEB_SHOWCASE = (
    (14, 13, 0, "gold", 85),
    (0, 0, 7, "gold", 1200),
    (12, 30, 0, "trade", 0),   # "Contact me"
)
ROWAN_SHOWCASE = (
    (14, 13, 0, "gold", 85),
    (0, 0, 7, "gold", 1200),
    (6, 0, 3, "gold", 700),
    (12, 30, 0, "trade", 0),   # "Contact me"
)


def _item(group, index, level, count=None):
    item = {"g": group, "n": index, "level": level}
    if count is not None:
        item["count"] = count   # a stack's count
    return item


def _web_rows(rows):
    return [(_item(g, n, level), {"kind": kind, "amount": amount}) for g, n, level, kind, amount in rows]


def showcases():
    """Every player's showcase, by lower-case name: (name, a list of (item object, price object),
    whether the demo world has the player)."""
    wren = []
    for _, (item, price) in sorted(stalls.BOT_GOODS.items()):
        group, index = bag.kind(item)
        count = item[3] if (group, index) == rules.POTION else None
        wren.append((_item(group, index, item[2], count), {"kind": "pelk", "amount": price}))
    return {"wren": ("Wren", wren + _web_rows(WREN_WEB_SHOWCASE), True),
            "rowan": ("Rowan", _web_rows(ROWAN_SHOWCASE), False)}


def _listing(seller, tag, item, price):
    return {"server": tag, "seller": seller, "item": item, "price": price, "state": "live"}


def market_listings():
    """GET /market: the showcase listings of the demo world's players, under each server kind."""
    return {"listings": [_listing(seller, tag, item, price) for tag in SERVER_TAGS
                         for seller, goods, in_world in showcases().values() if in_world for item, price in goods]}


def stall(tag, name):
    """GET /stall/<kind>/<name>: the player's live showcase listings and their count ("items", the
    player card's count); a player without one has none."""
    seller, goods, _ = showcases().get(name.lower(), (name, [], False))
    return {"items": len(goods), "listings": [_listing(seller, tag, item, price) for item, price in goods]}


def week(group, index):
    """GET /market/v2/item/<group>-<index>: seven days of the kind's usual price, made from the
    Market Clerk's lowest listing of it (demo/market.py); no days for a kind he does not list."""
    prices = [price for item, price, _ in market.OFFERS.values() if bag.kind(item) == (group, index)]
    if not prices:
        return {"kind": {"g": group, "n": index}, "days": []}
    low = min(prices)
    days = [low + step for step in (6, 4, 5, 2, 3, 1, 0)]
    return {"kind": {"g": group, "n": index, "median7": sorted(days)[3], "sold7": 3 * len(prices)},
            "days": [{"med": d} for d in days]}


def answer_get(path):
    """The market's GET paths: (status, body), or None for a path of another's."""
    address = urllib.parse.urlsplit(path)
    parts = address.path.split("/")
    if address.path == "/market":
        return 200, json.dumps(market_listings()).encode()
    if address.path.startswith("/market/v2/item/") and len(parts) == 5:
        group, _, index = parts[4].partition("-")
        if not (group.isdigit() and index.isdigit()):
            return 404, b""
        return 200, json.dumps(week(int(group), int(index))).encode()
    if address.path.startswith("/stall/") and len(parts) == 4:
        return 200, json.dumps(stall(urllib.parse.unquote(parts[2]), urllib.parse.unquote(parts[3]))).encode()
    return None
