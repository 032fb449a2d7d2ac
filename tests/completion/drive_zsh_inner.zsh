# Sourced by drive_zsh.zsh in the interactive zsh it drives:
#   source drive_zsh_inner.zsh SCRIPT HOW PROGRAM CAPTURE
PS1='> '
RPS1=
__capture=$4
if [[ $2 == fpath ]]; then
    # Autoloading needs the file named for the function: _ and the program
    # name with other characters than letters, digits and _ replaced by _.
    mkdir -p -- $__capture.fpath
    cp -- $1 $__capture.fpath/_${3//[^A-Za-z0-9_]/_}
    fpath=($__capture.fpath $fpath)
fi
# The dump beside CAPTURE spares later runs the slow scan of $fpath.
autoload -Uz compinit && compinit -u -d $__capture-$2.zcompdump
[[ $2 == source ]] && source $1
print -r -- "registered:${_comps[$3]-}" >>$__capture

# Records the candidates of each compadd call that adds any (calls with -O,
# -A or -D only test or filter), and the list texts given with -d.
compadd() {
    if (( ${@[(I)-[OAD]*]} )); then
        builtin compadd "$@"
        return
    fi
    local -a __hits __shown
    builtin compadd -O __hits "$@"
    print -rl -- "${(@)__hits/#/match:}" >>$__capture
    local -i d=${@[(i)-d]}
    if (( d < $# )); then
        __shown=("${(@P)${@[d+1]}}")
        print -rl -- "${(@)__shown/#/display:}" >>$__capture
    fi
    builtin compadd "$@"
}

__dump_buffer() {
    print -r -- "buffer:$BUFFER" >>$__capture
    print -r -- end >>$__capture
}
zle -N __dump_buffer
bindkey '^T' __dump_buffer

# Each prompt after this file is read writes "prompt:N".
__prompts=0
precmd() { print -r -- "prompt:$(( ++__prompts ))" >>$__capture }

# Completion starts only once the line editor runs.
zle-line-init() { print -r -- ready >>$__capture }
zle -N zle-line-init
