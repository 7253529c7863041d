#!/usr/bin/env bash
# deploy/nginx/glintara.conf in front of the real service: Debian's nginx on a loopback port with
# a certificate made here, glintara-service behind it with --forwarded-for, everything over HTTPS
# and HTTP/2 with curl. Only ports, paths and the certificate are changed in a copy of the site.
# Usage: nginx_edge_test.sh path/to/glintara-service path/to/dist
set -uo pipefail

service=$(realpath "$1")
dist=$(realpath "$2")
site=$(dirname "$(realpath "$0")")/../../deploy/nginx/glintara.conf
name=games.example.org
work=$(mktemp -d /tmp/glintara-edge-XXXXXX)
service_pid=
nginx_pid=
passed=0
failed=0

cleanup() {
    [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
    [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

die() {
    echo "nginx_edge: $*" >&2
    for log in service.log error.log; do [ -s "$work/$log" ] && { echo "--- $log" >&2; tail -20 "$work/$log" >&2; }; done
    exit 1
}

# check WHAT EXPECTED ACTUAL
check() {
    if [ "$2" = "$3" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $1: expected '$2', got '$3'"
    fi
}

# --- the service, on a port of its own choosing
"$service" --host 127.0.0.1 --port 0 --db "$work/service.db" --forwarded-for --web "$dist" \
    >"$work/service.out" 2>"$work/service.log" &
service_pid=$!
service_port=
for _ in $(seq 100); do
    service_port=$(sed -n 's|^glintara-service listening on http://127.0.0.1:\([0-9]*\)/.*$|\1|p' "$work/service.out")
    [ -n "$service_port" ] && break
    kill -0 "$service_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$service_port" ] || die "glintara-service did not start"

# --- a certificate for the site's name, made for this run
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=$name" -addext "subjectAltName=DNS:$name" \
    -keyout "$work/key.pem" -out "$work/cert.pem" 2>"$work/openssl.log" || die "openssl: $(cat "$work/openssl.log")"

# The operator's site with this run's ports and paths. Every placeholder must be found: a site
# that no longer has one would otherwise be tested with the operator's values.
site_for() { # TLS_PORT PLAIN_PORT
    local out=$work/glintara.conf
    sed -e "/listen \[::\]/d" \
        -e "s|listen 443 ssl http2;|listen 127.0.0.1:$1 ssl http2;|" \
        -e "s|listen 80;|listen 127.0.0.1:$2;|" \
        -e "s|/etc/ssl/glintara/fullchain.pem|$work/cert.pem|" \
        -e "s|/etc/ssl/glintara/privkey.pem|$work/key.pem|" \
        -e "s|root /srv/glintara/dist;|root $dist;|" \
        -e "s|server 127.0.0.1:8080;|server 127.0.0.1:$service_port;|" \
        "$site" >"$out"
    for made in "127.0.0.1:$1 ssl http2" "127.0.0.1:$2;" "$work/cert.pem" "$work/key.pem" "root $dist;" \
        "127.0.0.1:$service_port;"; do
        grep -qF "$made" "$out" || die "the site has no placeholder for '$made'"
    done
}

# nginx runs as whoever runs the test; as root its workers stay root, so no other user needs to
# read this run's folder. Its temporary files, pid and logs are all in that folder.
{
    [ "$(id -u)" = 0 ] && echo "user root root;"
    cat <<EOF
worker_processes 1;
pid $work/nginx.pid;
error_log $work/error.log;
load_module /usr/lib/nginx/modules/ngx_http_brotli_static_module.so;
events { worker_connections 512; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log $work/access.log;
    client_body_temp_path $work/body;
    proxy_temp_path $work/proxy;
    fastcgi_temp_path $work/fastcgi;
    uwsgi_temp_path $work/uwsgi;
    scgi_temp_path $work/scgi;
    include $work/glintara.conf;
}
EOF
} >"$work/nginx.conf"

# --- nginx on free loopback ports: random ones, again while another program holds them
for _ in $(seq 20); do
    tls_port=$((20000 + RANDOM % 20000))
    plain_port=$((tls_port + 1))
    site_for "$tls_port" "$plain_port"
    : >"$work/error.log"
    nginx -p "$work" -c "$work/nginx.conf" -e "$work/error.log" -g 'daemon off;' 2>>"$work/error.log" &
    nginx_pid=$!
    for _ in $(seq 50); do
        curl -s -o /dev/null --max-time 1 "http://127.0.0.1:$plain_port/" && break 2
        kill -0 "$nginx_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$nginx_pid" 2>/dev/null
    nginx_pid=
    grep -q "Address already in use" "$work/error.log" || die "nginx did not start"
done
[ -n "$nginx_pid" ] && kill -0 "$nginx_pid" 2>/dev/null || die "nginx found no free port"

base=https://$name:$tls_port
# Every request: the site's name on this port, the run's certificate as the only trusted one.
tls=(--silent --show-error --no-progress-meter --max-time 20 --resolve "$name:$tls_port:127.0.0.1" --cacert "$work/cert.pem")

# --- syncs over HTTP/2
key=nk_0123456789abcdefghjk
sync_body() { # DEVICE DELTA SEQ JOIN [KEY]
    printf '{"game":"glintara","delta":%s,"seq":%s,"inv":[],"seasons":{},"daily":{},"join":%s,"player":"%s","device":"%s"}' \
        "$2" "$3" "$4" "${5:-$key}" "$1"
}
# Prints "<http version> <status> <body>".
post_sync() { # BODY [curl options...]
    local body=$1
    shift
    rm -f "$work/answer"
    curl "${tls[@]}" --http2 "$@" -H 'Content-Type: application/json' --data-binary "$body" \
        -o "$work/answer" -w '%{http_version} %{http_code} ' "$base/api/sync"
    cat "$work/answer" 2>/dev/null
}
gems_of() { grep -o '"gems":-\?[0-9]*' <<<"$1" | cut -d: -f2; }

answer=$(post_sync "$(sync_body aaaaaaaaaaaa 30 1 false)")
check "a new account's first sync, over HTTP/2" "2 200" "$(cut -d' ' -f1-2 <<<"$answer")"
check "the new account's gems" 30 "$(gems_of "$answer")"
check "a credited delta" 42 "$(gems_of "$(post_sync "$(sync_body aaaaaaaaaaaa 12 2 false)")")"
check "the same sync again is applied once" 42 "$(gems_of "$(post_sync "$(sync_body aaaaaaaaaaaa 12 2 false)")")"

# --- the web build: the entry page from the service, the wasm from disk, each in its stored forms
fetch() { # PATH ENCODING OUT -> "<status> <content-encoding> <cache-control>"
    curl "${tls[@]}" --http2 -H "Accept-Encoding: $2" -D "$3.head" -o "$3" "$base$1" -w '%{http_code}'
    local encoding
    encoding=$(header_of "$3.head" content-encoding)
    printf ' %s %s' "${encoding:--}" "$(header_of "$3.head" cache-control | tr -d ' ')"
}
header_of() { sed -n "s/^$2: *\(.*\)\r$/\1/Ip" "$1" | head -1; }
decoded() { # ENCODING FILE
    case $1 in
    br) brotli -dc "$2" ;;
    gzip) gzip -dc "$2" ;;
    *) cat "$2" ;;
    esac
}
wasm=$(cd "$dist" && ls assets/index-*.wasm | head -1)
[ -n "$wasm" ] || die "no wasm in $dist/assets"
while read -r path file encoding expected; do
    got=$(fetch "$path" "$encoding" "$work/fetched")
    check "GET $path with Accept-Encoding: $encoding" "$expected" "$got"
    decoded "$(cut -d' ' -f2 <<<"$got")" "$work/fetched" | cmp -s - "$dist/$file"
    check "GET $path with Accept-Encoding: $encoding gives the file" 0 $?
done <<EOF
/ index.html br 200 br no-cache
/ index.html gzip 200 gzip no-cache
/$wasm $wasm br 200 br public,max-age=31536000,immutable
/$wasm $wasm gzip 200 gzip public,max-age=31536000,immutable
/$wasm $wasm identity 200 - public,max-age=31536000,immutable
EOF
check "the wasm's type" application/wasm "$(header_of "$work/fetched.head" content-type)"
fetch / br "$work/page" >/dev/null
check "the entry page carries the page's policy" 1 "$(grep -ci '^content-security-policy:' "$work/page.head")"

# --- the join limit per client address, through the proxy
joins_from() { # SOURCE COUNT FORGED-PREFIX -> the last status
    local status=
    for i in $(seq "$2"); do
        status=$(post_sync "$(sync_body bbbbbbbbbbbb 0 1 true nk_zzzzzzzzzzzzzzzzzzzz)" --interface "$1" \
            -H "X-Forwarded-For: $3.$i" | cut -d' ' -f2)
        [ "$status" = 404 ] || break
    done
    echo "$status"
}
# Each join names another address of its own: were it believed, no address would reach 20.
check "20 joins of an unknown key from one client" 404 "$(joins_from 127.0.0.1 20 203.0.113)"
answer=$(post_sync "$(sync_body bbbbbbbbbbbb 0 1 true nk_zzzzzzzzzzzzzzzzzzzz)" -H "X-Forwarded-For: 198.51.100.1")
check "the 21st join from that client, whatever it writes" 429 "$(cut -d' ' -f2 <<<"$answer")"
check "the 21st join's reason" 1 "$(grep -c 'too many joins' <<<"$answer")"
check "a join from another client" 404 "$(joins_from 127.0.0.2 1 203.0.113)"

# --- the edge's own limits, answered by nginx without asking the service
big=$(head -c 9000 /dev/zero | tr '\0' a)
head -c 65537 /dev/zero >"$work/big-body"
seen_by_service=$(wc -l <"$work/service.log")
while IFS='|' read -r what expected options; do
    eval "extra=($options)"
    check "$what" "$expected" "$(curl "${tls[@]}" --http1.1 -o /dev/null -w '%{http_code}' "${extra[@]}")"
done <<EOF
body over 64 KB|413|--data-binary @$work/big-body "$base/api/sync"
chunked body over 64 KB|413|-H 'Transfer-Encoding: chunked' --data-binary @$work/big-body "$base/api/sync"
request line over 8 KB|414|"$base/$big"
header line over 8 KB|400|-H "X-Long: $big" "$base/"
two ranges get the whole file|200|-H 'Range: bytes=0-0,2-2' "$base/$wasm"
plain HTTP goes to HTTPS|301|"http://$name:$plain_port/" --resolve "$name:$plain_port:127.0.0.1"
EOF
check "requests the service saw meanwhile" 0 $(($(wc -l <"$work/service.log") - seen_by_service))

# Past its burst one address gets 429 from nginx before the service sees the request. The burst
# alone refills only at 10 a second, so 300 requests at once are far past it.
statuses=$(curl "${tls[@]}" --http2 --parallel --parallel-max 50 --interface 127.0.0.3 \
    -o /dev/null -w '%{http_code}\n' "$base/api/stats?[1-300]" | sort | uniq -c | awk '{ print $2 }' | tr '\n' ' ')
check "300 requests to /api/ at once from one client" "404 429 " "$statuses"

echo "nginx_edge: $passed passed, $failed failed"
[ "$failed" = 0 ]
