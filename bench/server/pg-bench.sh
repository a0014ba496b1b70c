# Sourced by the PostgreSQL load scripts (scale.sh, contest.sh): a throwaway
# cluster in a temporary folder (Debian's initdb and pg_ctl from pg_config
# --bindir, run as the postgres user when root, on a Unix socket only) and
# stylist-server processes on one port, all stopped and removed on exit.
# Commits are as durable as the SQLite store's (WAL, synchronous=NORMAL):
# fsync on, synchronous_commit off.
#
# Expects: root, and the script's first argument (the build folder). Reads
# THREADS, CONNECTIONS and SECONDS_EACH (defaults 2, 32, 10). Sets: build,
# threads, connections, seconds, bindir, work, pids, key, port; defines psql,
# server_settings, run_servers, metric_sum, stop_servers.

build=${build:-$root/build/release}
threads=${THREADS:-2}
connections=${CONNECTIONS:-32}
seconds=${SECONDS_EACH:-10}

bindir=$(pg_config --bindir 2>/dev/null || true)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ] || [ ! -x "$bindir/pgbench" ]; then
  for dir in /usr/lib/postgresql/*/bin; do [ -x "$dir/initdb" ] && bindir=$dir; done
fi
if [ ! -x "$bindir/initdb" ] || [ ! -x "$bindir/pgbench" ]; then
  echo "$(basename "$0"): no PostgreSQL server binaries (initdb, pgbench); run scripts/install-deps" >&2
  exit 1
fi

if [ ! -x "$build/bin/stylist-server" ] || [ ! -x "$build/bin/stylist-load" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTYLIST_BENCH=ON >/dev/null
  cmake --build "$build" --target stylist-server stylist-load >/dev/null
fi

work=$(mktemp -d /tmp/stylist-pg-bench-XXXXXX)
chmod 755 "$work"
pids=()
as_pg=()
if [ "$(id -u)" = 0 ]; then as_pg=(runuser -u postgres --); fi
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  if [ -f "$work/pg/data/postmaster.pid" ]; then
    "${as_pg[@]}" "$bindir/pg_ctl" -D "$work/pg/data" -m fast -w -t 30 stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The cluster: a folder the postgres user owns, no TCP, its socket in that folder.
mkdir -p "$work/pg"
if [ "$(id -u)" = 0 ]; then chown postgres:postgres "$work/pg"; fi
"${as_pg[@]}" "$bindir/initdb" -D "$work/pg/data" -U postgres -A trust -E UTF8 --locale=C >"$work/initdb.log" 2>&1 ||
  { cat "$work/initdb.log"; exit 1; }
cat >>"$work/pg/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$work/pg'
synchronous_commit = off
max_connections = 200
shared_buffers = 256MB
CONF
"${as_pg[@]}" "$bindir/pg_ctl" -D "$work/pg/data" -l "$work/pg/server.log" -w -t 30 start >/dev/null ||
  { cat "$work/pg/server.log"; exit 1; }
psql() { "$bindir/psql" -h "$work/pg" -U postgres -X -q -v ON_ERROR_STOP=1 "$@"; }

key=$(python3 -c 'import secrets,string; a=string.ascii_letters+string.digits; print("".join(secrets.choice(a) for _ in range(32)))')
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
port=$(free_port)

# server_settings FILE DATABASE ECONOMY: a settings file for the processes on the
# one port, with `threads` I/O threads each. Every load connection comes from one
# address and makes accounts by the thousand: the caps on both are lifted here.
server_settings() {
  cat >"$1" <<JSON
{"listen":"127.0.0.1:$port","reuse_port":true,"cipher_key":"$key","database":"$2",
 "game_tables":"$root/client/GameTable","io_threads":$threads,
 "new_accounts_per_address_per_hour":10000000,"max_connections_per_address":10000000,
 "economy":$3}
JSON
  chmod 600 "$1"
}

# run_servers N FILE: N processes on the one port; waits until each listens.
# Process i serves its metrics on 127.0.0.1:${metrics_ports[i]} (see metric_sum).
metrics_ports=()
run_servers() {
  local n=$1 file=$2 i
  metrics_ports=()
  for i in $(seq "$n"); do
    metrics_ports+=("$(free_port)")
    STYLIST_LOG_LEVEL=warning "$build/bin/stylist-server" --settings "$file" \
      --metrics-listen "127.0.0.1:${metrics_ports[-1]}" >"$work/server-$i.out" 2>"$work/server-$i.err" &
    pids+=($!)
    local ready=0
    for _ in $(seq 200); do
      if grep -q '^listening on ' "$work/server-$i.out" 2>/dev/null; then ready=1; break; fi
      sleep 0.05
    done
    [ "$ready" = 1 ] || { echo "stylist-server $i did not start:"; cat "$work/server-$i.err"; exit 1; }
  done
}

# metric_sum NAME: the sum of one counter over the running processes.
metric_sum() {
  local total=0 p value
  for p in "${metrics_ports[@]}"; do
    value=$(curl -s "http://127.0.0.1:$p/metrics" | awk -v n="$1" '$1 == n { print $2 }')
    total=$(awk -v a="$total" -v b="${value:-0}" 'BEGIN { print a + b }')
  done
  echo "$total"
}

stop_servers() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
