#!/usr/bin/env bash
# Contest voting under load, in one run: stylist-load's contest mode (account
# after account, each entering its outfit, then vote rounds: a
# "getcontestcostume" and a "contestvote" on an entry dealt) against 1 and 2
# stylist-server processes sharing one port and one PostgreSQL database (a
# throwaway cluster, see pg-bench.sh). Rounds bump the entries' view counts
# and votes their likes, so concurrent voters meet on the same rows: beside
# the requests a second, the transactions the servers ran again after a
# conflict (their stylist_database_retries_total) and the commands that gave
# up after the last attempt (their "giving up" log lines; each is an error
# answer, counted as a failure by the load).
#
#   bench/server/contest.sh [BUILD_DIR]     (default build/release; built if needed)
#
# Environment: THREADS (I/O threads per server process, default 2),
# CONNECTIONS (load connections, default 32), SECONDS_EACH (default 10),
# PROCESSES (default "1 2").
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
processes=${PROCESSES:-1 2}

source "$root/bench/server/pg-bench.sh"

# No lock between a voter's rounds, so that every request is a round or a vote.
settings() { server_settings "$1" "$2" '{"vote_lock_seconds":0}'; }  # settings FILE DATABASE

echo "cores=$(nproc) io_threads_per_process=$threads connections=$connections seconds=$seconds"
for n in $processes; do
  psql -c "CREATE DATABASE contest_$n"
  settings "$work/pg-$n.json" "postgresql://postgres@/contest_$n?host=$work/pg"
  run_servers "$n" "$work/pg-$n.json"
  echo "--- contest rounds and votes, $n process(es), PostgreSQL"
  before=$(metric_sum stylist_database_retries_total)
  STYLIST_LOG_LEVEL=warning "$build/bin/stylist-load" --url "http://127.0.0.1:$port/api" --mode contest \
    --settings "$work/pg-$n.json" --connections "$connections" --seconds "$seconds" | tee "$work/pg-$n.txt" || true
  retries=$(awk -v a="$(metric_sum stylist_database_retries_total)" -v b="$before" 'BEGIN { print a - b }')
  stop_servers
  gaveup=$(cat "$work"/server-*.err | grep -c 'giving up' || true)
  requests=$(sed -n 's/.* requests=\([0-9]*\).*/\1/p' "$work/pg-$n.txt" | head -1)
  awk -v n="$n" -v r="$retries" -v g="$gaveup" -v q="${requests:-0}" \
    'BEGIN { printf "contest x%d: retries=%d (%.3f a request) gave_up=%d\n", n, r, (q > 0 ? r / q : 0), g }' |
    tee -a "$work/summary.txt"
  rm -f "$work"/server-*.err
done
echo "--- summary"
cat "$work/summary.txt"
