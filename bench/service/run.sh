#!/usr/bin/env bash
# Load and attack runs of glintara-service, all on 127.0.0.1 in a temporary folder, for one build
# folder or for two side by side; prints one table.
# Usage: bench/service/run.sh BUILD [BASE]
#   BUILD: the build folder measured (its service/glintara-service, bench/service_attack, dist/)
#   BASE:  another build folder whose service/glintara-service runs the same, in its own column
# DURATION (default 15s), CONNECTIONS (default 64) and THREADS (default 2) change the load.
#
# Load: wrk sends syncs, then hellos, on a SQLite file and then on a PostgreSQL server of its own.
# Attacks, each bounded to 30 s, each against a fresh service: 1,000 slowloris and 1,000 slow-body
# connections (slowhttptest) and 300 idle sockets while a normal client syncs once a second from
# another address; then one request at a time built to cost memory, with its answer and the
# service's peak memory over its idle memory (VmHWM less VmRSS before, from /proc).
set -euo pipefail

build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
duration=${DURATION:-15s}
connections=${CONNECTIONS:-64}
threads=${THREADS:-2}
attack=$build/bench/service_attack
dist=$build/dist
pgbin=/usr/lib/postgresql/15/bin
work=$(mktemp -d /tmp/glintara-bench-XXXXXX)
services=("$build/service/glintara-service")
columns=("this build")
if [ -n "${2:-}" ]; then
    services+=("$(realpath "$2")/service/glintara-service")
    columns+=("BASE $2")
fi
service_pid=
pg_started=
background=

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
    [ -n "$background" ] && kill "$background" 2>/dev/null
    stop_service
    if [ -n "$pg_started" ]; then as_pg "$pgbin/pg_ctl" -D "$work/pg/data" -m fast -w stop >/dev/null 2>&1 || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The table: one row per run, one column per build.
declare -A cells
rows=()
record() { # ROW COLUMN TEXT
    [ -n "${cells["$1|-"]:-}" ] || { rows+=("$1"); cells["$1|-"]=1; }
    cells["$1|$2"]=$3
    echo "  $1: $3" >&2
}

# Starts service number `$1` on the store `$2` with the options after it, and sets $port from the
# line it prints.
start_service() {
    local program=${services[$1]} db=$2
    shift 2
    : >"$work/service.out"
    "$program" --host 127.0.0.1 --port 0 --db "$db" --secret-file "$work/secret" "$@" \
        >"$work/service.out" 2>"$work/service.log" &
    service_pid=$!
    port=
    for _ in $(seq 100); do
        port=$(sed -n 's|^glintara-service listening on http://127.0.0.1:\([0-9]*\)/.*$|\1|p' "$work/service.out")
        [ -n "$port" ] && return 0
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

# One wrk run: requests per second, p50, p99 and failures from the script's result line, and the
# service's own CPU time per request, which tells the service's share of the time from wrk's
# (both share this machine's cores).
drive() { # SCRIPT
    local before after line requests cpu
    before=$(service_ticks)
    line=$(wrk -t"$threads" -c"$connections" -d"$duration" --latency -s "$here/$1" "http://127.0.0.1:$port" | grep '^result ')
    after=$(service_ticks)
    requests=${line##* of }
    cpu=$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v n="$requests" \
        'BEGIN { printf "%.0f", (n > 0 ? t * 1e6 / hz / n : 0) }')
    echo "${line#result }, service CPU ${cpu} us per request"
}

load_run() { # COLUMN BACKEND-NAME DB
    start_service "$1" "$3" --forwarded-for
    record "$2 syncs, $connections conns" "$1" "$(drive sync.lua)"
    record "$2 hellos, $connections conns" "$1" "$(drive hello.lua)"
    stop_service
}

# The normal client's syncs, one a second from 127.0.0.2, once the attack has had 5 s to open
# its connections.
syncs_beside_attack() {
    sleep 5
    "$attack" syncs "127.0.0.1:$port" 127.0.0.2 22
}

slow_attack() { # COLUMN ROW PATH slowhttptest-options...
    local column=$1 row=$2 path=$3 figures held
    shift 3
    start_service "$column" "$work/attack-$column.db" --web "$dist"
    slowhttptest -c 1000 -r 200 -i 3 -p 3 -l 30 -g -o "$work/slow" -u "http://127.0.0.1:$port$path" "$@" \
        >"$work/slowhttptest.log" 2>&1 &
    background=$!
    figures=$(syncs_beside_attack)
    kill "$background" 2>/dev/null || true
    wait "$background" 2>/dev/null || true
    background=
    # The most connections slowhttptest had open at once.
    held=$(awk -F, 'NR > 1 && $4 > max { max = $4 } END { print max + 0 }' "$work/slow.csv")
    rm -f "$work/slow.csv" "$work/slow.html"
    record "$row" "$column" "syncs $figures; slowhttptest held up to $held"
    stop_service
}

idle_attack() { # COLUMN
    local figures
    start_service "$1" "$work/attack-$1.db" --web "$dist"
    "$attack" idle "127.0.0.1:$port" 300 10 28 >"$work/idle.out" &
    background=$!
    figures=$(syncs_beside_attack)
    wait "$background" || true
    background=
    record "300 idle sockets from 10 addresses, normal syncs" "$1" "syncs $figures; sockets: $(cat "$work/idle.out")"
    stop_service
}

rss_kb() { # FIELD
    awk -v f="$1:" '$1 == f { print $2 }' "/proc/$service_pid/status"
}

memory_attack() { # COLUMN ROW flood-arguments...
    local column=$1 row=$2 idle answer peak
    shift 2
    start_service "$column" "$work/attack-$column.db" --web "$dist"
    curl -s -o /dev/null "http://127.0.0.1:$port/seasons.json"
    idle=$(rss_kb VmRSS)
    answer=$("$attack" flood "127.0.0.1:$port" "$@")
    if kill -0 "$service_pid" 2>/dev/null; then
        peak=$(awk -v hwm="$(rss_kb VmHWM)" -v idle="$idle" 'BEGIN { printf "%.0f MB", (hwm - idle) / 1024 }')
    else
        peak="the service died"
    fi
    record "$row" "$column" "$answer; peak RSS over idle $peak"
    stop_service
}

attack_run() { # COLUMN
    local wasm
    slow_attack "$1" "1,000 slowloris conns (-H), normal syncs" / -H -t GET -x 24
    slow_attack "$1" "1,000 slow-body conns (-B), normal syncs" /api/sync -B -t POST -s 8192 -x 10
    idle_attack "$1"
    memory_attack "$1" "300 MB chunked body" chunked 300000000
    memory_attack "$1" "brotli body, 512 MB unpacked" br 0 "$work/bomb.br"
    memory_attack "$1" "gzip body, 60 MB unpacked" gzip 0 "$work/bomb.gz"
    memory_attack "$1" "300 MB request line" line 300000000
    memory_attack "$1" "300 MB header line" header 300000000
    memory_attack "$1" "159 MB of small headers" headers 159000000
    wasm=$(cd "$dist" && ls assets/index-*.wasm | head -1)
    memory_attack "$1" "2,720 ranges on the wasm" ranges 2720 "/$wasm"
    memory_attack "$1" "2,720 ranges on /seasons.json" ranges 2720 /seasons.json
}

echo "glintara-service under wrk: $threads threads, $connections connections, $duration per run" >&2
head -c 32 /dev/urandom >"$work/secret"
chmod 600 "$work/secret"
ulimit -n 8192

for column in "${!services[@]}"; do load_run "$column" SQLite "$work/load-$column.db"; done

chmod 711 "$work"
mkdir "$work/pg"
[ "$(id -u)" = 0 ] && chown nobody "$work/pg"
as_pg "$pgbin/initdb" -D "$work/pg/data" -U glintara -A trust --no-sync -E UTF8 --locale=C.UTF-8 >"$work/initdb.log" 2>&1 ||
    { cat "$work/initdb.log" >&2; exit 1; }
as_pg "$pgbin/pg_ctl" -D "$work/pg/data" -l "$work/pg/server.log" -w \
    -o "-k $work/pg -c listen_addresses=" start >/dev/null
pg_started=1
for column in "${!services[@]}"; do
    as_pg "$pgbin/createdb" -h "$work/pg" -U glintara "load$column"
    load_run "$column" PostgreSQL "postgresql:///load$column?host=$work/pg&user=glintara"
done
as_pg "$pgbin/pg_ctl" -D "$work/pg/data" -m fast -w stop >/dev/null
pg_started=

# Bodies that unpack large: a few hundred bytes of brotli, about 60 KB of gzip (under the body cap).
head -c 512M /dev/zero | brotli -c -q 9 >"$work/bomb.br"
head -c 60M /dev/zero | gzip -9 >"$work/bomb.gz"
echo "attack run" >&2
for column in "${!services[@]}"; do attack_run "$column"; done

header="| Run |"
line="|---|"
for column in "${columns[@]}"; do
    header+=" $column |"
    line+="---|"
done
echo "$header"
echo "$line"
for row in "${rows[@]}"; do
    text="| $row |"
    for column in "${!services[@]}"; do text+=" ${cells["$row|$column"]:-} |"; done
    echo "$text"
done
