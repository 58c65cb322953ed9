# Sourced by the FTP benchmarks (bench/tcpip, bench/roundtrip; needs root), on bench/vsftpd.sh.
#   bench_setup NAME     runs (RUNS, default 5), bench (the release build's NAME_bench, checked)
#                        and work (a folder under BENCH_TMP, default /tmp, removed with vsftpd
#                        stopped at exit; BENCH_TMP=/dev/shm keeps the server's disk out of it)
#   serve ROOT           vsftpd serving ROOT to the test user; sets user, pass, port, url
#   measure CMD...       the median of runs runs of CMD (a shell function printing seconds)
#   time_of CMD...       wall-clock seconds of one run (the command's output is dropped)
source "$(dirname "${BASH_SOURCE[0]}")/../vsftpd.sh"
bench_setup() {
  runs=${RUNS:-5}
  bench="${BENCH_BUILD_DIR:?set BENCH_BUILD_DIR to a release build}/bench/$1/$1_bench"
  [ -x "$bench" ] || { echo "missing $bench (build target $1_bench)" >&2; exit 1; }
  work=$(mktemp -d "${BENCH_TMP:-/tmp}/$1-bench-XXXXXX")
  chmod 755 "$work"
  trap 'kill "${vsftpd_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
}
serve() {
  ensure_ftp_user
  chown -R "$user" "$1"
  start_vsftpd "$1" "$work"
  url="ftp://$user:$pass@127.0.0.1:$port"
}
now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
time_of() { local s e; s=$(now); "$@" >/dev/null 2>&1; e=$(now); awk -v s="$s" -v e="$e" 'BEGIN { print e - s }'; }
measure() {
  local values=()
  for _ in $(seq "$runs"); do values+=("$("$@")"); done
  printf '%s\n' "${values[@]}" | median
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }
