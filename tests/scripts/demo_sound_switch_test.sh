#!/usr/bin/env bash
# The demo's first start gets the sound switch; a start whose per-user folder keeps the player's
# options does not (the switch would force the volumes chosen there back to 50); a switch the
# caller set is left to pass through.
set -euo pipefail
source "$1/scripts/common.sh"
user="$(mktemp -d)"
trap 'rm -rf "$user"' EXIT
fail=0
check() {
  if [ "$2" != "$3" ]; then echo "FAIL: $1: got '$2', want '$3'"; fail=1; else echo "ok: $1"; fi
}
unset ORV_SOUND
check "no options file" "$(orv_demo_sound_switch "$user")" "ORV_SOUND=1"
echo "v4 1 50 25 0 1 1 0 1 100 50 1 60 100" > "$user/options.txt"
check "the player's options kept" "$(orv_demo_sound_switch "$user")" ""
rm "$user/options.txt"
check "the caller's switch" "$(ORV_SOUND=0 orv_demo_sound_switch "$user")" ""
exit $fail
