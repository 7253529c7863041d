#!/bin/sh
# Load run of glintara-service: wrk sends syncs, then hellos, to the service on a SQLite file and
# then on a PostgreSQL server of its own, all on 127.0.0.1 in a temporary folder.
# Usage: bench/service/run.sh path/to/glintara-service
# DURATION (default 15s), CONNECTIONS (default 64) and THREADS (default 2) change the load.
set -eu

service=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
duration=${DURATION:-15s}
connections=${CONNECTIONS:-64}
threads=${THREADS:-2}
pgbin=/usr/lib/postgresql/15/bin
work=$(mktemp -d /tmp/glintara-bench-XXXXXX)
service_pid=
pg_started=

# PostgreSQL will not run as root: its commands then run as nobody.
as_pg() {
    if [ "$(id -u)" = 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

stop_service() {
    if [ -n "$service_pid" ]; then
        kill "$service_pid" 2>/dev/null || true
        wait "$service_pid" 2>/dev/null || true
        service_pid=
    fi
}

cleanup() {
    stop_service
    if [ -n "$pg_started" ]; then as_pg "$pgbin/pg_ctl" -D "$work/pg/data" -m fast -w stop >/dev/null 2>&1 || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Starts the service on `$1` (its --db) and sets $address from the line it prints.
start_service() {
    : >"$work/service.out"
    "$service" --host 127.0.0.1 --port 0 --db "$1" --secret-file "$work/secret" \
        >"$work/service.out" 2>"$work/service.log" &
    service_pid=$!
    address=
    for _ in $(seq 100); do
        address=$(sed -n 's|^glintara-service listening on \(http://[^ ]*\)/$|\1|p' "$work/service.out")
        [ -n "$address" ] && return 0
        kill -0 "$service_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "glintara-service did not start:" >&2
    cat "$work/service.log" >&2
    exit 1
}

# CPU time the service has used so far, in clock ticks.
service_ticks() {
    awk '{print $14 + $15}' "/proc/$service_pid/stat"
}

# One wrk run; prints "<label>: <n>/s p50 .. p99 .. failed .. of <requests>" from the script's
# result line and the service's own CPU time per request, which tells the service's share of the
# time from wrk's (both share this machine's cores).
drive() {
    label=$1
    script=$2
    before=$(service_ticks)
    line=$(wrk -t"$threads" -c"$connections" -d"$duration" --latency -s "$here/$script" "$address" | grep '^result ')
    after=$(service_ticks)
    requests=${line##* of }
    cpu=$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v n="$requests" \
        'BEGIN { printf "%.0f", (n > 0 ? t * 1e6 / hz / n : 0) }')
    echo "$label: ${line#result }, service CPU ${cpu} us per request"
}

run_backend() {
    name=$1
    db=$2
    start_service "$db"
    drive "$name syncs " sync.lua
    drive "$name hellos" hello.lua
    stop_service
}

echo "glintara-service under wrk: $threads threads, $connections connections, $duration per run"
head -c 32 /dev/urandom >"$work/secret"
chmod 600 "$work/secret"

run_backend "SQLite    " "$work/bench.db"

chmod 711 "$work"
mkdir "$work/pg"
[ "$(id -u)" = 0 ] && chown nobody "$work/pg"
as_pg "$pgbin/initdb" -D "$work/pg/data" -U glintara -A trust --no-sync -E UTF8 --locale=C.UTF-8 >"$work/initdb.log" 2>&1 ||
    { cat "$work/initdb.log" >&2; exit 1; }
as_pg "$pgbin/pg_ctl" -D "$work/pg/data" -l "$work/pg/server.log" -w \
    -o "-k $work/pg -c listen_addresses=" start >/dev/null
pg_started=1
run_backend "PostgreSQL" "postgresql:///postgres?host=$work/pg&user=glintara"
