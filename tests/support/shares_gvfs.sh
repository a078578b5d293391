# Sourced by shares.sh: gvfs's mounts (gvfs-smb, gvfs-sftp) through a session bus, gvfsd and
# gvfsd-fuse of their own, as a desktop session has them.

bus_conf() {
    cat <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$1/bus</listen>
  <auth>EXTERNAL</auth>
  <!-- No services to start on demand: every process on this bus is one that stop knows. -->
  <servicedir>$DIR/gvfs/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
}

# gvfs_fail TEXT KIND...: none of the kinds can be had.
gvfs_fail() {
    local text=$1 kind
    shift
    for kind in "$@"; do why "$kind" "$text"; done
}

# start_gvfs KIND...: the servers of the gvfs kinds asked for, then one gvfs for them all.
start_gvfs() {
    local g=$DIR/gvfs kind wanted=() runtime pid fuse
    local -A port server
    for kind in "$@"; do
        case $kind in
        gvfs-smb) start_smbd "$kind" || { why "$kind" "smbd did not start"; continue; } ;;
        gvfs-sftp) start_sshd "$kind" || { why "$kind" "sshd did not start"; continue; } ;;
        esac
        wanted+=("$kind")
        port[$kind]=$PORT
        server[$kind]=$SERVER_PID
    done
    [ ${#wanted[@]} -gt 0 ] || return
    mkdir -p "$g/home" "$g/services"
    # The folder's path is short: sockets' paths end at 108 bytes, and ssh's shared connection
    # lies in it under a name of some 60.
    runtime=$(mktemp -d /tmp/zimro-gvfs-XXXXXX) || { gvfs_fail "cannot make a runtime folder" "${wanted[@]}"; return; }
    echo "$runtime" >"$DIR/runtime"
    bus_conf "$runtime" >"$g/bus.conf"
    dbus-daemon --nofork --config-file="$g/bus.conf" --print-address=3 3>"$g/bus.address" \
        </dev/null >/dev/null 2>"$g/bus.log" &
    pid=$!
    record "$pid" "dbus-daemon"
    if ! wait_for "$pid" test -s "$g/bus.address"; then
        gvfs_fail "dbus-daemon did not start: $(tail -n 1 "$g/bus.log")" "${wanted[@]}"
        return
    fi
    note GVFS_BUS_PID "$pid"
    # ssh reads its keys from the home folder of the password database, never from $HOME:
    # gvfs's ssh gets the client's key from an agent of its own.
    {
        echo "XDG_RUNTIME_DIR=$runtime"
        echo "DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$g/bus.address")"
        echo "HOME=$g/home"
        echo "GSETTINGS_BACKEND=memory"
        echo "SSH_AUTH_SOCK=$runtime/ssh-agent"
    } >"$g/env"
    if [ -n "${port[gvfs-sftp]:-}" ]; then
        ssh-agent -D -a "$runtime/ssh-agent" </dev/null >/dev/null 2>"$g/agent.log" &
        pid=$!
        record "$pid" "ssh-agent"
        note GVFS_AGENT_PID "$pid"
        if ! wait_for "$pid" test -S "$runtime/ssh-agent" ||
            ! SSH_AUTH_SOCK=$runtime/ssh-agent ssh-add -q "$DIR/gvfs-sftp/sshd/client_key" 2>>"$g/agent.log"; then
            why gvfs-sftp "ssh-agent did not take the key: $(tail -n 1 "$g/agent.log")"
            unset 'port[gvfs-sftp]'
        fi
    fi
    # shellcheck disable=SC2046  # one word per line of the file
    env $(cat "$g/env") /usr/libexec/gvfsd </dev/null >"$g/gvfsd.log" 2>&1 &
    pid=$!
    record "$pid" "gvfsd"
    if ! wait_for "$pid" mounted "$runtime/gvfs"; then
        gvfs_fail "gvfsd-fuse did not mount $runtime/gvfs: $(tail -n 1 "$g/gvfsd.log")" "${!port[@]}"
        return
    fi
    note GVFS_PID "$pid"
    # gvfsd starts gvfsd-fuse as a grandchild: found by the mark.
    fuse=$(named_pids gvfsd-fuse)
    record "$fuse" "gvfsd-fuse"
    note GVFS_FUSE_PID "$fuse"
    note GVFS_XDG_RUNTIME_DIR "$runtime"
    note GVFS_DBUS_SESSION_BUS_ADDRESS "$(head -n 1 "$g/bus.address")"
    for kind in "${!port[@]}"; do
        PORT=${port[$kind]} SERVER_PID=${server[$kind]} gvfs_mount "$kind" "$pid" "$runtime/gvfs"
    done
}

# shellcheck disable=SC2046  # one word per line of the file
gvfs_env() { env $(cat "$DIR/gvfs/env") "$@"; }

# gvfs_mount KIND GVFSD FUSE: mounts the kind's share through gvfs (PORT and SERVER_PID set).
gvfs_mount() {
    local kind=$1 uri folder log backend anonymous=
    if [ "$kind" = gvfs-smb ]; then
        uri=smb://127.0.0.1:$PORT/share
        anonymous=-a
        folder=$3/smb-share:port=$PORT,server=127.0.0.1,share=share/
        log=$DIR/$kind/smbd/log
        backend=gvfsd-smb
    else
        # gvfs mounts the server's whole tree; the share is the backing folder in it.
        uri=sftp://root@127.0.0.1:$PORT/
        folder=$3/sftp:host=127.0.0.1,port=$PORT,user=root$DIR/$kind/backing/
        log=$DIR/$kind/sshd/requests.log
        backend=gvfsd-sftp
    fi
    echo "$uri" >>"$DIR/gvfs/uris"
    # Without a terminal to ask, a mount that wants a password fails instead of waiting.
    # gvfsd-fuse shows a new mount a moment after gio's return.
    if ! gvfs_env timeout 30 gio mount $anonymous "$uri" </dev/null >>"$DIR/gvfs/gio.log" 2>&1 ||
        ! wait_for "$2" test -d "$folder"; then
        why "$kind" "gio mount $uri failed: $(grep -v IsSupported "$DIR/gvfs/gio.log" | tail -n 1)"
        return
    fi
    share_keys "$kind" "$folder" "$(pgrep -P "$2" -x "$backend" | head -n 1)" "$log"
}
