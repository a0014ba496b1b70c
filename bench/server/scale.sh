#!/usr/bin/env bash
# The write path at scale, in one run: stylist-load's write mode (every
# request a new purchase, outfit save, mail claim or sign-up) against
#   1, 2 and 4 stylist-server processes sharing one port (reuse_port) and one
#   PostgreSQL database, and 1 process on an SQLite file,
# with pgbench on the same PostgreSQL cluster as the baseline (its default
# TPC-B-like write transaction and its select-only one).
#
#   bench/server/scale.sh [BUILD_DIR]     (default build/release; built if needed)
#
# The cluster is a throwaway one in a temporary folder (Debian's initdb and
# pg_ctl from pg_config --bindir, run as the postgres user when root, on a Unix
# socket only), stopped and removed at the end. Commits are as durable as the
# SQLite store's (WAL, synchronous=NORMAL): fsync on, synchronous_commit off.
#
# Environment: THREADS (I/O threads per server process, default 2),
# CONNECTIONS (load connections, and pgbench clients, default 32),
# SECONDS_EACH (default 10), PROCESSES (default "1 2 4").
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
processes=${PROCESSES:-1 2 4}

# The cluster, the server processes and their clean-up.
source "$root/bench/server/pg-bench.sh"

settings() { server_settings "$1" "$2" '{"starting_jewels":1000000000}'; }  # settings FILE DATABASE

load() {  # load NAME SETTINGS
  STYLIST_LOG_LEVEL=warning "$build/bin/stylist-load" --url "http://127.0.0.1:$port/api" --mode write --settings "$2" \
    --connections "$connections" --seconds "$seconds" | tee "$work/$1.txt"
}

echo "cores=$(nproc) io_threads_per_process=$threads connections=$connections seconds=$seconds"
for n in $processes; do
  psql -c "CREATE DATABASE stylist_$n"
  settings "$work/pg-$n.json" "postgresql://postgres@/stylist_$n?host=$work/pg"
  run_servers "$n" "$work/pg-$n.json"
  echo "--- write mix, $n process(es), PostgreSQL"
  load "pg-$n" "$work/pg-$n.json" || true
  stop_servers
done

settings "$work/sqlite.json" "sqlite:$work/server.sqlite"
run_servers 1 "$work/sqlite.json"
echo "--- write mix, 1 process, SQLite"
load sqlite "$work/sqlite.json" || true
stop_servers

# pgbench: the same cluster, clients and seconds; the sum of the pgbench
# threads' CPU is bounded the same way as the servers' (threads x processes).
psql -c "CREATE DATABASE pgbench"
"$bindir/pgbench" -h "$work/pg" -U postgres -i -q -s 10 pgbench >"$work/pgbench-init.log" 2>&1 ||
  { cat "$work/pgbench-init.log"; exit 1; }
pgjobs=$((threads * 2))
echo "--- pgbench, TPC-B-like (3 updates, 1 select, 1 insert a transaction), $connections clients"
"$bindir/pgbench" -h "$work/pg" -U postgres -M prepared -c "$connections" -j "$pgjobs" -T "$seconds" pgbench 2>&1 |
  grep -E '^(tps|latency average|number of failed)' | tee "$work/pgbench-tpcb.txt"
echo "--- pgbench, select only, $connections clients"
"$bindir/pgbench" -h "$work/pg" -U postgres -M prepared -S -c "$connections" -j "$pgjobs" -T "$seconds" pgbench 2>&1 |
  grep -E '^(tps|latency average)' | tee "$work/pgbench-select.txt"

rps() { sed -n 's/.* rps=\([0-9]*\).*/\1/p' "$1" | head -1; }
failures() { sed -n 's/.* failures=\([0-9]*\).*/\1/p' "$1" | head -1; }
tps() { sed -n 's/^tps = \([0-9.]*\).*/\1/p' "$1" | head -1; }
echo "--- summary (requests a second; 14 of every 16 requests change something)"
base=$(rps "$work/pg-$(echo "$processes" | awk '{print $1}').txt")
for n in $processes; do
  awk -v n="$n" -v r="$(rps "$work/pg-$n.txt")" -v b="$base" -v f="$(failures "$work/pg-$n.txt")" \
    'BEGIN { printf "postgres x%d: %6d rps  (%.2fx of one process, %d failed)\n", n, r, r / b, f }'
done
awk -v r="$(rps "$work/sqlite.txt")" -v b="$base" -v f="$(failures "$work/sqlite.txt")" \
  'BEGIN { printf "sqlite   x1: %6d rps  (%.2fx of one postgres process, %d failed)\n", r, r / b, f }'
awk -v t="$(tps "$work/pgbench-tpcb.txt")" -v s="$(tps "$work/pgbench-select.txt")" \
  'BEGIN { printf "pgbench tpcb-like: %.0f tps; select-only: %.0f tps\n", t, s }'
for n in $processes; do
  awk -v n="$n" -v r="$(rps "$work/pg-$n.txt")" -v t="$(tps "$work/pgbench-tpcb.txt")" \
    'BEGIN { printf "postgres x%d write mix per pgbench tpcb-like transaction: %.2f\n", n, r / t }'
done
