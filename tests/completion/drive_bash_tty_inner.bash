# Sourced by drive_bash_tty.zsh in the interactive bash it drives:
#   source drive_bash_tty_inner.bash SCRIPT WITH_BC CAPTURE [SETTING...]
__capture=$3
if [[ $2 == 1 ]]; then
    source /usr/share/bash-completion/bash_completion || exit 3
fi
source "$1" || exit 4
shift 3
bind 'set page-completions off'
bind 'set completion-query-items -1'
for __setting; do bind "$__setting"; done
bind -x '"\C-t": printf "buffer:%s\n" "$READLINE_LINE" >>"$__capture"'
__prompts=0
PROMPT_COMMAND='printf "prompt:%d\n" $((++__prompts)) >>"$__capture"'
PS1='$ '
