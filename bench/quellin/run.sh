#!/usr/bin/env bash
# Quellin benchmark: a refresh of the remote view over folders of 20,000 and 40,000 files on
# vsftpd (listing, parsing, filling and sorting the view until the event loop is idle), beside
# curl listing the same folder in the same run; and the window's start-up to shown (offscreen).
# Medians of RUNS runs (default 5); ratio = ours / curl (curl logs in for each listing, ours is
# logged in already). Run by bench/run inside the loopback namespace; needs root (it creates the
# FTP test user as the test fixture does) and BENCH_BUILD_DIR.
set -euo pipefail
source "$(dirname "$0")/../tcpip/ftp-bench.sh"
bench_setup quellin
root="$work/root"
mkdir -p "$root/f20000" "$root/f40000" "$work/config"
(cd "$root/f20000" && seq -f "page%05g.html" 1 20000 | xargs touch)
(cd "$root/f40000" && seq -f "page%05g.html" 1 40000 | xargs touch)
serve "$root"

curl_list() { for _ in $(seq "$runs"); do time_of curl -s -o "$work/list.txt" "ftp://$user:$pass@127.0.0.1:$port/$1/"; done | median; }
ours() { XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen "$bench" "$port" "$user" "$pass" "/$1" "$runs" > "$work/$1.out" 2>/dev/null; }
value() { sed -n "s/^$2=//p" "$work/$1.out"; }

ours f20000
ours f40000
c20=$(curl_list f20000)
c40=$(curl_list f40000)
o20=$(value f20000 refresh_seconds)
o40=$(value f40000 refresh_seconds)
printf '%-36s %10s %10s %8s\n' "case (median of $runs)" "ours s" "curl s" "ratio"
printf '%-36s %10.3f %10.3f %8.2f\n' "Refresh 20,000 files" "$o20" "$c20" "$(ratio "$o20" "$c20")"
printf '%-36s %10.3f %10.3f %8.2f\n' "Refresh 40,000 files" "$o40" "$c40" "$(ratio "$o40" "$c40")"
printf 'growth 20,000 -> 40,000 files: ours %.2f, curl %.2f\n' "$(awk -v a="$o40" -v b="$o20" 'BEGIN { print a / b }')" "$(awk -v a="$c40" -v b="$c20" 'BEGIN { print a / b }')"
printf 'entries shown: %s and %s\n' "$(value f20000 entries)" "$(value f40000 entries)"
printf 'start-up to a shown window (offscreen): %.3f s\n' "$(value f20000 startup_seconds)"
