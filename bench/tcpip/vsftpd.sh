# Sourced by the FTP benchmarks: start_vsftpd ROOT starts vsftpd on 127.0.0.1 serving ROOT to the
# test user (created as the test fixture does; needs root) and sets user, pass, port, url and
# vsftpd_pid. The caller kills vsftpd_pid when done.
# bench_setup NAME: runs (RUNS, default 5), bench (the release build's NAME_bench, checked) and
# work (a folder removed, with vsftpd stopped, at exit).
bench_setup() {
  runs=${RUNS:-5}
  bench="${BENCH_BUILD_DIR:?set BENCH_BUILD_DIR to a release build}/bench/$1/$1_bench"
  [ -x "$bench" ] || { echo "missing $bench (build target $1_bench)" >&2; exit 1; }
  work=$(mktemp -d "/tmp/$1-bench-XXXXXX")
  chmod 755 "$work"
  trap 'kill "${vsftpd_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
}
user=quellinftp
pass=Qu3llin-test
start_vsftpd() {
  local root=$1 conf
  if ! id "$user" >/dev/null 2>&1; then
    useradd -M -d / -s /bin/sh "$user"
    echo "$user:$pass" | chpasswd
  fi
  mkdir -p /var/run/vsftpd/empty
  chown -R "$user" "$root"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  conf=$(mktemp /tmp/vsftpd-bench-XXXXXX.conf)
  cat > "$conf" <<CONF
listen=YES
listen_ipv6=NO
background=NO
listen_address=127.0.0.1
listen_port=$port
pasv_enable=YES
pasv_address=127.0.0.1
pasv_min_port=21000
pasv_max_port=21100
seccomp_sandbox=NO
anonymous_enable=NO
local_enable=YES
write_enable=YES
local_umask=022
chroot_local_user=YES
allow_writeable_chroot=YES
local_root=$root
secure_chroot_dir=/var/run/vsftpd/empty
pam_service_name=vsftpd
userlist_enable=NO
xferlog_enable=NO
CONF
  /usr/sbin/vsftpd "$conf" &
  vsftpd_pid=$!
  for _ in $(seq 100); do
    (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break
    sleep 0.05
  done
  rm -f "$conf"
  url="ftp://$user:$pass@127.0.0.1:$port"
}
now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
# time_of CMD...: wall-clock seconds of one run (the command's output is dropped)
time_of() { local s e; s=$(now); "$@" >/dev/null 2>&1; e=$(now); awk -v s="$s" -v e="$e" 'BEGIN { print e - s }'; }
measure() { # the command per run (a shell function printing seconds); prints the median
  local values=()
  for _ in $(seq "$runs"); do values+=("$("$@")"); done
  printf '%s\n' "${values[@]}" | median
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }
