#!/bin/bash
# Real file servers on 127.0.0.1 and the network mounts of them, for the tests and benchmarks.
#
#   shares.sh start DIR [--owner PID] [KIND...]
#                                      starts the servers and mounts into DIR (every kind unless
#                                      named: sshfs smbnetfs gvfs-smb gvfs-sftp), writes
#                                      DIR/shares.env; with an owner, the set ends and DIR goes
#                                      when that process ends, also where it is killed
#   shares.sh stop DIR                 unmounts and ends everything started into DIR, also after
#                                      a crash or a server already gone
#   shares.sh stop-server DIR KIND     ends the server behind one mount at once, as a crash
#                                      would; the mount is left to its own process (sshfs ends
#                                      and unmounts, smbnetfs and gvfs answer with errors)
#
# Each kind has a server of its own (smbd or sshd on a free port), so a test on one mount never
# sees another's files or requests. DIR/shares.env holds KEY='VALUE' lines: for each kind K
# (upper case, "-" as "_") K_MOUNT (the shared folder as seen through the mount, ending in "/"),
# K_BACKING (the same folder on the server's side), K_PORT, K_SERVER_PID, K_CLIENT_PID and
# K_LOG (the server's log of every request, see shares.h); or K_REASON where the kind cannot be
# had. GVFS_XDG_RUNTIME_DIR and GVFS_DBUS_SESSION_BUS_ADDRESS are what a program needs to see
# the gvfs mounts; GVFS_PID, GVFS_FUSE_PID, GVFS_BUS_PID and GVFS_AGENT_PID name gvfsd,
# gvfsd-fuse, the session bus and the ssh agent. Every process started carries
# ZIMRO_SHARES_OF=DIR in its environment, so that stop finds the ones it never recorded (smbd's
# children, gvfs's backends and their ssh); sshd's are found as the server's descendants.
set -u
KINDS=(sshfs smbnetfs gvfs-smb gvfs-sftp)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=shares_servers.sh
. "$here/shares_servers.sh"
# shellcheck source=shares_gvfs.sh
. "$here/shares_gvfs.sh"
# shellcheck source=shares_stop.sh
. "$here/shares_stop.sh"

usage() {
    echo "usage: shares.sh start DIR [--owner PID] [KIND...] | stop DIR | stop-server DIR KIND" >&2
    exit 2
}

# The env file's key of a kind: gvfs-smb -> GVFS_SMB.
key() { local k=${1^^}; echo "${k//-/_}"; }

# note KEY VALUE: one line of the env file being written.
note() { printf "%s='%s'\n" "$1" "$2" >>"$DIR/shares.env.new"; }

# why KIND TEXT: the kind cannot be had; the reason goes into the env file.
why() { note "$(key "$1")_REASON" "$2"; }

# What every kind needs; a missing piece is the reason of every kind asked for.
common_reason() {
    if [ "$(id -u)" != 0 ]; then
        echo "the file servers run as root (guest share forced to root, root login by key)"
    elif [ ! -c /dev/fuse ] || [ ! -w /dev/fuse ]; then
        echo "no FUSE here (/dev/fuse)"
    elif ! command -v fusermount3 >/dev/null || ! command -v ss >/dev/null; then
        echo "fusermount3 or ss missing (Debian fuse3, iproute2)"
    fi
}

# The programs a kind needs, with the Debian packages that hold them.
kind_reason() {
    local need=() p
    case $1 in
    sshfs) need=(sshd ssh-keygen sshfs /usr/lib/openssh/sftp-server) ;;
    smbnetfs) need=(smbd smbnetfs) ;;
    gvfs-smb) need=(smbd dbus-daemon gio /usr/libexec/gvfsd /usr/libexec/gvfsd-fuse /usr/libexec/gvfsd-smb) ;;
    gvfs-sftp) need=(sshd ssh-keygen ssh-agent ssh-add /usr/lib/openssh/sftp-server dbus-daemon gio
                     /usr/libexec/gvfsd /usr/libexec/gvfsd-fuse /usr/libexec/gvfsd-sftp) ;;
    *) echo "no such kind (one of ${KINDS[*]})"; return ;;
    esac
    for p in "${need[@]}"; do
        if ! command -v "$p" >/dev/null; then
            echo "$p missing (Debian samba, smbnetfs, openssh-server, sshfs, gvfs-backends, gvfs-fuse, dbus, libglib2.0-bin)"
            return
        fi
    done
}

start() {
    local owner= kinds kind reason gvfs_wanted=
    if [ "${1:-}" = --owner ]; then
        owner=$2
        shift 2
    fi
    kinds=("$@")
    [ ${#kinds[@]} -gt 0 ] || kinds=("${KINDS[@]}")
    # What a crashed run left behind goes first; a folder with a mount left in it is never
    # emptied (that would delete the server's files through the mount). Callers' logs
    # (DIR/*.log, this start's own among them) stay.
    stop_all
    if [ -n "$(fuse_mounts)" ]; then
        echo "shares.sh: mounts left under $DIR that will not go" >&2
        exit 1
    fi
    find "$DIR" -mindepth 1 -maxdepth 1 ! -name '*.log' -exec rm -rf --one-file-system {} + 2>/dev/null
    : >"$DIR/shares.env.new"
    : >"$DIR/pids"
    export ZIMRO_SHARES_OF=$DIR
    reason=$(common_reason)
    for kind in "${kinds[@]}"; do
        if [ -n "$reason" ]; then
            why "$kind" "$reason"
        elif [ -n "$(kind_reason "$kind")" ]; then
            why "$kind" "$(kind_reason "$kind")"
        else
            case $kind in
            sshfs) start_sshfs ;;
            smbnetfs) start_smbnetfs ;;
            gvfs-*) gvfs_wanted="$gvfs_wanted $kind" ;;
            esac
        fi
    done
    [ -z "$gvfs_wanted" ] || start_gvfs $gvfs_wanted
    mv "$DIR/shares.env.new" "$DIR/shares.env"
    [ -z "$owner" ] || start_watch "$owner"
}

# start_watch OWNER: a process of its own that waits for OWNER to end and then ends the set.
start_watch() {
    local start
    start=$(start_time "$1") || { stop_all; exit 1; }
    env -u ZIMRO_SHARES_OF setsid "$here/shares.sh" watch "$DIR" "$1" "$start" </dev/null >/dev/null 2>&1 &
    echo "$! $(start_time $!)" >"$DIR/watcher"
}

# watch OWNER START: once OWNER (started at START) has ended, ends the set and removes DIR.
watch() {
    while alive "$1" && [ "$(start_time "$1")" = "$2" ]; do sleep 1; done
    stop_all && rm -rf --one-file-system "$DIR"
}

[ $# -ge 2 ] || usage
command=$1
mkdir -p "$2" || exit 1
DIR=$(cd "$2" && pwd -P)
shift 2
# The folder's path goes into configuration files and command lines unquoted.
case $DIR in
*[[:space:]\'\"\\]*) echo "shares.sh: $DIR: the folder's path may hold no blanks or quotes" >&2; exit 2 ;;
esac
case $command in
start) start "$@" ;;
stop) [ $# -eq 0 ] || usage; stop_all ;;
stop-server) [ $# -eq 1 ] || usage; stop_server "$1" ;;
watch) [ $# -eq 2 ] || usage; watch "$1" "$2" ;;
*) usage ;;
esac
