# Sourced by shares.sh: the servers (smbd, sshd) and the mounts of them (sshfs, smbnetfs, gvfs).
# Each start_* function leaves either the kind's keys or its reason in the env file.

# record PID NAME: a process that stop ends by its id. Its start time goes with it, so that an
# id the system has since given to another process is never signalled.
record() { echo "$1 $(start_time "$1") $2" >>"$DIR/pids"; }

start_time() {
    local s
    s=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    # shellcheck disable=SC2086  # the fields after the command's name, split on purpose
    set -- ${s##*) }
    echo "${20}"
}

# alive PID: running, not merely a zombie waiting for its parent.
alive() {
    local s
    s=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    s=${s##*) }
    [ "${s%% *}" != Z ]
}

# free_port: a port nobody uses now, below the range the system gives to outgoing connections.
# Another process may still take it first; the servers' starts retry on another.
free_port() {
    local port attempt
    for attempt in $(seq 50); do
        port=$((20000 + SRANDOM % 12000))
        [ -n "$(ss -Htan "sport = :$port")" ] || { echo "$port"; return 0; }
    done
    return 1
}

listening() { ss -Htlnp "sport = :$1" | grep -q "pid=$2,"; }

mounted() { awk -v m="$1" '$5 == m { found = 1 } END { exit !found }' /proc/self/mountinfo; }

# wait_for PID TEST...: up to 10 s for TEST to pass while PID runs.
wait_for() {
    local pid=$1 attempt
    shift
    for attempt in $(seq 100); do
        "$@" && return 0
        alive "$pid" || return 1
        sleep 0.1
    done
    return 1
}

smb_conf() {
    local d=$1/smbd
    cat <<EOF
[global]
server role = standalone server
smb ports = $PORT
interfaces = 127.0.0.1
bind interfaces only = yes
disable netbios = yes
map to guest = Bad User
guest account = root
private dir = $d/private
lock directory = $d/lock
state directory = $d/state
cache directory = $d/cache
pid directory = $d/pid
ncalrpc dir = $d/ncalrpc
# Class smb2 at level 10 logs each request as it is dispatched ("opcode[SMB2_OP_...]"): the
# request log. Never rotated, so that a mark in it stays valid.
log file = $d/log
log level = 0 smb2:10
max log size = 0
load printers = no
printing = bsd
printcap name = /dev/null
disable spoolss = yes
server min protocol = SMB2

[share]
path = $1/backing
read only = no
guest ok = yes
guest only = yes
force user = root
EOF
}

# start_smbd KIND: an smbd with the guest share "share" of DIR/KIND/backing. Sets PORT and
# SERVER_PID. smbd signals its whole process group as it ends, so it gets a session of its own.
start_smbd() {
    local kind=$1 d=$DIR/$1 attempt pid
    mkdir -p "$d/backing" "$d/smbd"/{private,lock,state,cache,pid,ncalrpc}
    for attempt in 1 2 3 4 5; do
        PORT=$(free_port) || return 1
        smb_conf "$d" >"$d/smbd/smb.conf"
        ZIMRO_SHARES_PART=$kind-server setsid smbd --foreground --no-process-group \
            -s "$d/smbd/smb.conf" </dev/null >"$d/smbd/out" 2>&1 &
        pid=$!
        record "$pid" "$kind-server smbd"
        # smbd whose port another process took waits there without a word.
        if wait_for "$pid" listening "$PORT" "$pid"; then
            SERVER_PID=$pid
            return 0
        fi
        end_processes "$(server_pids "$kind")"
    done
    return 1
}

sshd_config() {
    local d=$1/sshd
    cat <<EOF
ListenAddress 127.0.0.1:$PORT
HostKey $d/host_key
PidFile none
AuthorizedKeysFile $d/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
AllowTcpForwarding no
X11Forwarding no
# internal-sftp logs only to syslog or into the client's stderr; the same server as a program
# of its own writes each request ("request N: rename") into the request log.
Subsystem sftp exec /usr/lib/openssh/sftp-server -e -l DEBUG3 2>>$d/requests.log
EOF
}

# start_sshd KIND: an sshd for root by key only, serving DIR/KIND/backing over SFTP. Sets PORT
# and SERVER_PID; the client's key is DIR/KIND/sshd/client_key, its known hosts
# DIR/KIND/sshd/known_hosts.
start_sshd() {
    local kind=$1 d=$DIR/$1 attempt pid
    mkdir -p "$d/backing" "$d/sshd"
    ssh-keygen -q -t ed25519 -N '' -C "$kind host" -f "$d/sshd/host_key" </dev/null || return 1
    ssh-keygen -q -t ed25519 -N '' -C "$kind client" -f "$d/sshd/client_key" </dev/null || return 1
    cp "$d/sshd/client_key.pub" "$d/sshd/authorized_keys"
    : >"$d/sshd/requests.log"
    # sshd's privilege separation folder, made by its service where that runs.
    [ -d /run/sshd ] || mkdir -m 755 /run/sshd
    for attempt in 1 2 3 4 5; do
        PORT=$(free_port) || return 1
        sshd_config "$d" >"$d/sshd/sshd_config"
        ZIMRO_SHARES_PART=$kind-server "$(command -v sshd)" -D -f "$d/sshd/sshd_config" \
            -E "$d/sshd/sshd.log" </dev/null >/dev/null 2>&1 &
        pid=$!
        record "$pid" "$kind-server sshd"
        if wait_for "$pid" listening "$PORT" "$pid"; then
            SERVER_PID=$pid
            echo "[127.0.0.1]:$PORT $(cut -d ' ' -f 1,2 "$d/sshd/host_key.pub")" >"$d/sshd/known_hosts"
            return 0
        fi
        end_processes "$(server_pids "$kind")"
    done
    return 1
}

# share_keys KIND MOUNT CLIENT_PID LOG: the env file's lines of a kind that is there.
share_keys() {
    local k
    k=$(key "$1")
    note "${k}_MOUNT" "$2"
    note "${k}_BACKING" "$DIR/$1/backing/"
    note "${k}_PORT" "$PORT"
    note "${k}_SERVER_PID" "$SERVER_PID"
    note "${k}_CLIENT_PID" "$3"
    note "${k}_LOG" "$4"
    echo "shares: $1 at $2"
}

start_sshfs() {
    local d=$DIR/sshfs pid
    start_sshd sshfs || { why sshfs "sshd did not start: $(tail -n 1 "$d/sshd/sshd.log" 2>/dev/null)"; return; }
    cat >"$d/ssh_config" <<EOF
Host *
  IdentityFile $d/sshd/client_key
  IdentitiesOnly yes
  UserKnownHostsFile $d/sshd/known_hosts
  StrictHostKeyChecking yes
  BatchMode yes
EOF
    mkdir -p "$d/mnt"
    sshfs -f -F "$d/ssh_config" -p "$PORT" "root@127.0.0.1:$d/backing" "$d/mnt" </dev/null >"$d/sshfs.log" 2>&1 &
    pid=$!
    record "$pid" "sshfs"
    # sshfs mounts before its connection is up; the first listing waits for it.
    if ! wait_for "$pid" mounted "$d/mnt" || ! timeout 10 ls "$d/mnt" >/dev/null 2>&1; then
        why sshfs "sshfs did not mount: $(tail -n 1 "$d/sshfs.log")"
        return
    fi
    share_keys sshfs "$d/mnt/" "$pid" "$d/sshd/requests.log"
}

start_smbnetfs() {
    local d=$DIR/smbnetfs pid share
    start_smbd smbnetfs || { why smbnetfs "smbd did not start: $(tail -n 1 "$d/smbd/log" 2>/dev/null)"; return; }
    mkdir -p "$d/home/.smb" "$d/mnt"
    # A request fails after 5 s without an answer rather than after the default 20 s.
    printf '%s\n' 'auth "guest" ""' 'smb_query_browsers "false"' 'smb_timeout 5000' >"$d/home/.smb/smbnetfs.conf"
    chmod 600 "$d/home/.smb/smbnetfs.conf"
    HOME=$d/home smbnetfs "$d/mnt" -f -o "config=$d/home/.smb/smbnetfs.conf" </dev/null >"$d/smbnetfs.log" 2>&1 &
    pid=$!
    record "$pid" "smbnetfs"
    # This libsmbclient ignores a port set on the client's side: the port is part of the path.
    share=$d/mnt/127.0.0.1:$PORT/share/
    if ! wait_for "$pid" mounted "$d/mnt" || ! wait_for "$pid" test -d "$share"; then
        why smbnetfs "smbnetfs did not mount: $(tail -n 1 "$d/smbnetfs.log")"
        return
    fi
    share_keys smbnetfs "$share" "$pid" "$d/smbd/log"
}
