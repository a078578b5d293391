# Sourced by shares.sh: the end of a set, also of one whose start or test crashed or whose
# servers are already gone, and the end of one server alone.

# marked_pids [PART]: the processes carrying this set's mark (and PART's, where given).
marked_pids() {
    local f pid
    # grep runs without the mark, so that it never finds itself.
    for f in $(env -u ZIMRO_SHARES_OF grep -lzxF "ZIMRO_SHARES_OF=$DIR" /proc/[0-9]*/environ 2>/dev/null); do
        [ -z "${1:-}" ] || grep -qzxF "ZIMRO_SHARES_PART=$1" "$f" 2>/dev/null || continue
        pid=${f#/proc/}
        echo "${pid%/environ}"
    done
}

# named_pids NAME: the processes of this set whose command is NAME.
named_pids() {
    local pid
    for pid in $(marked_pids); do
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" != "$1" ] || echo "$pid"
    done
}

# recorded_pids [NAME]: the recorded processes (NAME's, where given) that still run as
# themselves.
recorded_pids() {
    local pid start name
    [ -f "$DIR/pids" ] || return 0
    while read -r pid start name; do
        [ -z "${1:-}" ] || [ "${name%% *}" = "$1" ] || continue
        [ "$(start_time "$pid")" = "$start" ] && echo "$pid"
    done <"$DIR/pids"
}

# server_pids KIND: the server of KIND's mount with all its processes. sshd's carry no mark
# (sshd writes its process titles over its environment), smbd's children no record.
server_pids() {
    # shellcheck disable=SC2046  # lists of process ids
    with_descendants $(recorded_pids "$1-server"; marked_pids "$1-server")
}

# with_descendants PID...: these processes and all of theirs.
with_descendants() {
    ps -e -o pid=,ppid= | awk -v roots="$*" '
        BEGIN { n = split(roots, r, " "); for (i = 1; i <= n; i++) keep[r[i]] = 1 }
        { parent[$1] = $2 }
        END {
            do {
                more = 0
                for (p in parent)
                    if (!(p in keep) && (parent[p] in keep)) { keep[p] = 1; more = 1 }
            } while (more)
            for (p in keep) if (p in parent) print p
        }'
}

# wait_gone TENTHS PID...: whether all of them end within TENTHS tenths of a second.
wait_gone() {
    local tenths=$1 attempt pid left
    shift
    for attempt in $(seq "$tenths"); do
        left=
        for pid in "$@"; do alive "$pid" && left=1; done
        [ -n "$left" ] || return 0
        sleep 0.1
    done
    return 1
}

# end_processes "PID...": SIGTERM, and SIGKILL for those still there 3 s later.
end_processes() {
    local pids
    read -r -a pids <<<"$(echo $1)"
    [ ${#pids[@]} -gt 0 ] || return 0
    kill -TERM "${pids[@]}" 2>/dev/null
    wait_gone 30 "${pids[@]}" && return 0
    kill -KILL "${pids[@]}" 2>/dev/null
    wait_gone 20 "${pids[@]}"
}

# fuse_mounts: the FUSE mounts under DIR and under the set's runtime folder, the deepest first.
fuse_mounts() {
    local runtime
    runtime=$(cat "$DIR/runtime" 2>/dev/null)
    awk -v a="$DIR/" -v b="${runtime:-$DIR}/" \
        '/ - fuse/ && (index($5 "/", a) == 1 || index($5 "/", b) == 1) { print $5 }' \
        /proc/self/mountinfo | sort -r
}

# A mount in use, or whose daemon hangs, is taken off lazily.
unmount_all() {
    local m
    for m in $(fuse_mounts); do
        timeout 10 fusermount3 -u "$m" 2>/dev/null ||
            timeout 10 fusermount3 -uz "$m" 2>/dev/null ||
            umount -l "$m"
    done
}

stop_all() {
    local uri runtime pid start
    runtime=$(cat "$DIR/runtime" 2>/dev/null)
    # The owner's watch is over, unless it is the one stopping.
    if read -r pid start 2>/dev/null <"$DIR/watcher" && [ "$pid" != $$ ] &&
        [ "$(start_time "$pid")" = "$start" ]; then
        kill "$pid"
    fi
    rm -f "$DIR/watcher"
    # gvfs lets go of its shares while its daemons still answer.
    if [ -f "$DIR/gvfs/uris" ] && [ -S "$runtime/bus" ]; then
        for uri in $(cat "$DIR/gvfs/uris"); do
            gvfs_env timeout 5 gio mount -u "$uri" </dev/null >/dev/null 2>&1
        done
    fi
    unmount_all
    end_processes "$(with_descendants $(recorded_pids; marked_pids))"
    # A daemon that ended before its unmount leaves its mount behind.
    unmount_all
    rm -f "$DIR/shares.env" "$DIR/gvfs/uris"
    if [ -n "$(fuse_mounts)" ]; then
        echo "shares.sh: still mounted:" $(fuse_mounts) >&2
        return 1
    fi
    [ -z "$runtime" ] || rm -rf --one-file-system "$runtime"
    rm -f "$DIR/runtime" "$DIR/pids"
}

# stop_server KIND: the server behind KIND's mount and every process of it end at once, as in
# a crash of the server; the mount is left to its own process.
stop_server() {
    local pids
    case " ${KINDS[*]} " in *" $1 "*) ;; *) usage ;; esac
    read -r -a pids <<<"$(echo $(server_pids "$1"))"
    [ ${#pids[@]} -gt 0 ] || return 0
    kill -KILL "${pids[@]}" 2>/dev/null
    wait_gone 50 "${pids[@]}"
}
