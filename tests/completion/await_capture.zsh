# Sourced by the drivers that type into a shell on a pseudo-terminal.
#
# await_capture PTY FILE PATTERN: waits until FILE has a line matching the
# glob PATTERN, reading (and dropping) what the shell on the zpty PTY writes
# to its terminal meanwhile, so that it never blocks on a full terminal.
# Fails after about a minute.
await_capture() {
    local pty=$1 file=$2 pattern=$3 chunk
    local -a got
    local -i tries=0
    while true; do
        [[ -f $file ]] && got=("${(@f)$(<$file)}")
        (( ${got[(I)$~pattern]} )) && return 0
        (( ++tries > 1200 )) && return 1
        zpty -rt $pty chunk 2>/dev/null || sleep 0.05
    done
}
