"""The demo world mode of the test server (server.py --demo): a small world that plays under
demo rules of its own (demo/rules.py), for a person without a game server. Not the game's rules.
"""
from .hero import pick_answer
from .world import World

__all__ = ["World", "pick_answer"]
