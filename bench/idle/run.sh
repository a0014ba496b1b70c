#!/usr/bin/env bash
# Idle cost, start-up time and peak memory of the game window under Xvfb,
# each beside the least a window can cost (idle_baseline: SDL polling events
# at 30 frames per second), measured in the same run, for the software and
# the accelerated renderer:
#   idle CPU at the title, in a new guest's dressing room and in the town
#   with a crowd of 30 other players standing still (% of one core over
#   SECONDS, default 20), start to the title's first frame, start to the
#   dressing room (each up to the first screenshot a script can take of it),
#   and peak memory (VmHWM).
# The crowd are real accounts of the same server (stylist-load --mode town):
# they sign in and report their places every 5 s for the whole measured
# window; the guest walks into the town through the dressing room's town
# button once they stand there, and the run counts the avatars drawn
# (count_avatars.py, against the town seen before the crowd came).
#   bench/idle/run.sh BUILD_DIR
# CLIENT_BIN=path measures another build of the game against the same baseline.
set -euo pipefail

build="${1:-build/release}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
seconds="${SECONDS_IDLE:-20}"
baseline="$build/bin/idle_baseline"
client="${CLIENT_BIN:-$build/bin/stylist}"
server_bin="${SERVER_BIN:-$build/bin/stylist-server}"
load_bin="$build/bin/stylist-load"
crowd_size=30
for program in "$baseline" "$client" "$server_bin" "$load_bin"; do
  [ -x "$program" ] || { echo "idle: $program is missing (build with STYLIST_BENCH=ON)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "idle: Xvfb is missing (scripts/install-deps installs it)" >&2; exit 1; }

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "idle: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1100x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

# A throwaway server on a free port with a key of this run.
umask 077
key="$(python3 -c 'import secrets, string; a = string.ascii_letters + string.digits; print("".join(secrets.choice(a) for _ in range(32)))')"
python3 - "$work" "$root" "$key" <<'PY'
import json, os, sys
work, root, key = sys.argv[1:4]
# The crowd makes its accounts from one address, each run anew.
json.dump({"listen": "127.0.0.1:0", "path": "/api", "cipher_key": key,
           "database": "sqlite:" + os.path.join(work, "server.sqlite"),
           "game_tables": os.path.join(root, "client", "GameTable"),
           "new_accounts_per_address_per_hour": 100000}, open(os.path.join(work, "server.json"), "w"))
PY
umask 022
"$server_bin" --settings "$work/server.json" >"$work/server.out" 2>"$work/server.log" &
pids+=($!)
for _ in $(seq 1 100); do grep -q "^listening on " "$work/server.out" && break; sleep 0.1; done
address="$(sed -n 's/^listening on //p' "$work/server.out" | head -n 1)"
[ -n "$address" ] || { echo "idle: the server did not come up" >&2; cat "$work/server.log" >&2; exit 1; }
python3 - "$work" "$address" "$key" <<'PY'
import json, os, sys
work, address, key = sys.argv[1:4]
json.dump({"server_url": f"http://{address}/api", "cipher_key": key}, open(os.path.join(work, "client.json"), "w"))
PY

ticks="$(getconf CLK_TCK)"
now() { date +%s.%N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_mib() { awk '/^VmHWM:/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }
# Seconds from `start` until FILE holds PATTERN (or -1 after 60 s).
wait_for() {
  local start="$1" file="$2" pattern="$3"
  for _ in $(seq 1 6000); do
    if grep -q "$pattern" "$file" 2>/dev/null; then python3 -c "print(f'{$(now) - $start:.3f}')"; return; fi
    sleep 0.01
  done
  echo -1
}
# % of one core PID used over the next `seconds`.
idle_cpu() {
  local pid="$1" before after
  before="$(cpu_ticks "$pid")"
  sleep "$seconds"
  after="$(cpu_ticks "$pid")"
  python3 -c "print(f'{($after - $before) * 100.0 / $ticks / $seconds:.2f}')"
}
ratio() { python3 -c "b = float('$2'); print(f'{float(\"$1\") / b:.2f}x' if b > 0 else 'n/a')"; }
stop() { kill -TERM "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# Each script ends in paced frames until the bench ends the client; its
# screenshot marks the moment the screen is up.
cat >"$work/title.script" <<SCRIPT
wait-visible 100 20
screenshot $work/marker.png
wait-state RESULTS 100000
SCRIPT
cat >"$work/room.script" <<SCRIPT
wait-state TITLE 20
call LoginWindow ClickGuestLogin
wait-state SELECTCHAR 20
wait-visible 700 20
screenshot $work/marker.png
wait-state RESULTS 100000
SCRIPT
# The town as it is before the crowd comes (town-empty.png), back to the
# dressing room while the crowd signs in, then into the town again where the
# crowd stands; the avatars come with the answer to the report sent on entry
# (or the next, 5 s later).
cat >"$work/town.script" <<SCRIPT
wait-state TITLE 20
call LoginWindow ClickGuestLogin
wait-state SELECTCHAR 20
wait-visible 700 20
wait-link 20
press 735
wait-visible 2700 20
wait-link 20
sleep 1
screenshot $work/town-empty.png
press 2702
wait-visible 700 20
wait-link 20
sleep 4
press 735
wait-visible 2700 20
wait-link 20
sleep 6
screenshot $work/marker.png
wait-state RESULTS 100000
SCRIPT

# Starts the client with a script; sets `pid` and `reached` (seconds to the marker).
launch() {
  local name="$1" start
  rm -f "$work/marker.png"
  start="$(now)"
  "$client" --settings "$work/client.json" --data-dir "$work/$name-$run" --device-id "idle-$name-$run" \
    --language en --script "$work/$name.script" >/dev/null 2>"$work/$name.err" &
  pid=$!
  pids+=("$pid")
  reached="-1"
  for _ in $(seq 1 6000); do
    if [ -s "$work/marker.png" ]; then reached="$(python3 -c "print(f'{$(now) - $start:.3f}')")"; return; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  echo "idle: the $name screen did not come up; the client said:" >&2
  tail -n 20 "$work/$name.err" >&2
  exit 1
}

run=0
for renderer in software accelerated; do
  if [ "$renderer" = software ]; then export STYLIST_RENDERER=software; else unset STYLIST_RENDERER; fi
  run=$((run + 1))

  start="$(now)"
  "$baseline" 100000 2>"$work/base.err" &
  pid=$!
  pids+=("$pid")
  base_first="$(wait_for "$start" "$work/base.err" "first frame")"
  sleep 2
  base_cpu="$(idle_cpu "$pid")"
  base_mem="$(peak_mib "$pid")"
  stop "$pid"

  launch title
  title_first="$reached"
  sleep 2
  title_cpu="$(idle_cpu "$pid")"
  title_mem="$(peak_mib "$pid")"
  stop "$pid"

  launch room
  room_first="$reached"
  sleep 2
  room_cpu="$(idle_cpu "$pid")"
  room_mem="$(peak_mib "$pid")"
  stop "$pid"

  # The crowd comes once the guest has seen the empty town and stays until
  # the measurement is over.
  rm -f "$work/town-empty.png"
  (
    for _ in $(seq 1 1200); do [ -s "$work/town-empty.png" ] && break; sleep 0.05; done
    [ -s "$work/town-empty.png" ] || exit 1
    exec "$load_bin" --url "http://$address/api" --settings "$work/server.json" --mode town \
      --connections "$crowd_size" --seconds 600
  ) >"$work/crowd.out" 2>"$work/crowd.err" &
  crowd=$!
  pids+=("$crowd")
  launch town
  sleep 2
  town_cpu="$(idle_cpu "$pid")"
  town_mem="$(peak_mib "$pid")"
  stop "$pid"
  stop "$crowd"
  grep -q " ready: " "$work/crowd.out" || {
    echo "idle: the crowd did not come to the town; stylist-load said:" >&2
    cat "$work/crowd.out" "$work/crowd.err" >&2
    exit 1
  }
  town_drawn="$(python3 "$root/bench/idle/count_avatars.py" "$work/town-empty.png" "$work/marker.png" "$work/crowd.out")"
  town_listed="$(sed -n 's/.*fewest=\([0-9]*\) most=\([0-9]*\).*/\1 to \2/p' "$work/crowd.out")"
  town_failures="$(sed -n 's/.*failures=\([0-9]*\).*/\1/p' "$work/crowd.out")"
  [ "${town_failures:-0}" = 0 ] || cat "$work/crowd.err" >&2
  if [ -n "${KEEP_SHOTS:-}" ]; then
    mkdir -p "$KEEP_SHOTS"
    cp "$work/town-empty.png" "$KEEP_SHOTS/town-empty-$renderer.png"
    cp "$work/marker.png" "$KEEP_SHOTS/town-crowd-$renderer.png"
  fi

  echo "renderer $renderer ($(grep -o 'on the .* renderer' "$work/title.err" | head -n 1))"
  printf '  %-34s %8s %8s %8s\n' "" game baseline ratio
  printf '  %-34s %8s %8s %8s\n' "idle CPU at the title, % of a core" "$title_cpu" "$base_cpu" "$(ratio "$title_cpu" "$base_cpu")"
  printf '  %-34s %8s %8s %8s\n' "idle CPU in the room, % of a core" "$room_cpu" "$base_cpu" "$(ratio "$room_cpu" "$base_cpu")"
  printf '  %-34s %8s %8s %8s\n' "idle CPU in the town, % of a core" "$town_cpu" "$base_cpu" "$(ratio "$town_cpu" "$base_cpu")"
  printf '  %-34s %8s %8s %8s\n' "start to the title's first frame, s" "$title_first" "$base_first" "$(ratio "$title_first" "$base_first")"
  printf '  %-34s %8s %8s %8s\n' "start to the dressing room, s" "$room_first" "$base_first" "$(ratio "$room_first" "$base_first")"
  printf '  %-34s %8s %8s %8s\n' "peak memory at the title, MiB" "$title_mem" "$base_mem" "$(ratio "$title_mem" "$base_mem")"
  printf '  %-34s %8s %8s %8s\n' "peak memory in the room, MiB" "$room_mem" "$base_mem" "$(ratio "$room_mem" "$base_mem")"
  printf '  %-34s %8s %8s %8s\n' "peak memory in the town, MiB" "$town_mem" "$base_mem" "$(ratio "$town_mem" "$base_mem")"
  echo "  town: $(head -n 1 <<<"$town_drawn") of $crowd_size other avatars drawn$(sed -n 's/^missing/ (none at the places of avatars/p' <<<"$town_drawn" | sed 's/$/)/'); the server listed ${town_listed:-?} players while they stood, ${town_failures:-?} crowd requests failed"
done
