#!/usr/bin/env bash
# Load run for stylist-server beside nginx's "return 200", both on loopback,
# the same number of worker threads, connections and seconds, in one run.
#
#   bench/server/run.sh [BUILD_DIR]     (default build/release; built if needed)
#
# Environment: THREADS (server I/O threads and nginx workers, default 4),
# CONNECTIONS (default 32), SECONDS_EACH (default 5).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
threads=${THREADS:-4}
connections=${CONNECTIONS:-32}
seconds=${SECONDS_EACH:-5}

if [ ! -x "$build/bin/stylist-server" ] || [ ! -x "$build/bin/stylist-load" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTYLIST_BENCH=ON >/dev/null
  cmake --build "$build" --target stylist-server stylist-load >/dev/null
fi

work=$(mktemp -d /tmp/stylist-bench-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# nginx for the benchmark only: the Debian package unpacked into the build
# folder, so no system service is installed or started.
nginx_bin=$(command -v nginx || true)
if [ -z "$nginx_bin" ]; then
  tools="$build/bench-tools"
  nginx_bin="$tools/usr/sbin/nginx"
  if [ ! -x "$nginx_bin" ]; then
    mkdir -p "$tools"
    (cd "$tools" && apt-get download nginx 2>&1 | grep -v unsandboxed || true; dpkg-deb -x nginx_*.deb .)
  fi
fi

# Ports picked by the kernel for the server; one free port found for nginx.
nginx_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
mkdir -p "$work/nginx"
cat > "$work/nginx/nginx.conf" <<CONF
worker_processes $threads;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  keepalive_requests 100000000;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.1:$nginx_port;
    location / { return 200 "ok"; }
  }
}
CONF
"$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" -g 'daemon off;' &
pids+=($!)

# A fresh cipher key and database for this run only. Every load connection
# comes from one address and makes accounts by the thousand: the caps on both
# are lifted here.
key=$(python3 -c 'import secrets,string; a=string.ascii_letters+string.digits; print("".join(secrets.choice(a) for _ in range(32)))')
cat > "$work/settings.json" <<JSON
{"listen":"127.0.0.1:0","cipher_key":"$key","database":"sqlite:$work/server.sqlite",
 "game_tables":"$root/client/GameTable","io_threads":$threads,
 "new_accounts_per_address_per_hour":10000000,"max_connections_per_address":10000000,
 "economy":{"starting_jewels":1000000000}}
JSON
chmod 600 "$work/settings.json"
STYLIST_LOG_LEVEL=warning "$build/bin/stylist-server" --settings "$work/settings.json" > "$work/server.out" 2> "$work/server.err" &
pids+=($!)
for _ in $(seq 100); do
  grep -q '^listening on ' "$work/server.out" 2>/dev/null && break
  sleep 0.1
done
address=$(sed -n 's/^listening on //p' "$work/server.out")
[ -n "$address" ] || { echo "stylist-server did not start:"; cat "$work/server.err"; exit 1; }
for _ in $(seq 50); do
  (exec 3<>/dev/tcp/127.0.0.1/$nginx_port) 2>/dev/null && break
  sleep 0.1
done

load="$build/bin/stylist-load"
echo "cores=$(nproc) threads=$threads connections=$connections seconds=$seconds"
echo "--- nginx return 200"
"$load" --url "http://127.0.0.1:$nginx_port/" --mode raw --connections "$connections" --seconds "$seconds" | tee "$work/nginx.txt"
echo "--- stylist-server, enciphered request the server does not serve (no database work)"
"$load" --url "http://$address/api" --mode noop --settings "$work/settings.json" --connections "$connections" --seconds "$seconds" | tee "$work/noop.txt"
echo "--- stylist-server, login + buyitem + getmaillist"
"$load" --url "http://$address/api" --mode game --settings "$work/settings.json" --connections "$connections" --seconds "$seconds" | tee "$work/game.txt"
echo "--- new connections while $((4 * threads)) keep-alive connections are held open (under noop load)"
"$load" --url "http://$address/api" --mode noop --settings "$work/settings.json" --connections "$connections" \
  --seconds "$seconds" --hold $((4 * threads)) | tee "$work/hold.txt"

rps() { sed -n 's/.* rps=\([0-9]*\).*/\1/p' "$1" | head -1; }
nginx_rps=$(rps "$work/nginx.txt")
noop_rps=$(rps "$work/noop.txt")
game_rps=$(rps "$work/game.txt")
echo "--- summary"
awk -v n="$nginx_rps" -v a="$noop_rps" -v g="$game_rps" 'BEGIN {
  printf "noop: %.0f%% of nginx (goal: at least 25%%)\n", 100 * a / n;
  printf "game: %.0f%% of nginx\n", 100 * g / n }'
max_ms=$(sed -n 's/.* max_ms=\([0-9.]*\).*/\1/p' "$work/hold.txt")
echo "slowest new connection while held: ${max_ms} ms (goal: within 100 ms)"
