# Types keys into an interactive bash on a pseudo-terminal, so that readline
# itself completes and edits the line.
#
#   zsh -f drive_bash_tty.zsh SCRIPT WITH_BC CAPTURE KEYS [SETTING...]
#
# Starts "bash --norc --noprofile -i" under zpty and has it source
# drive_bash_tty_inner.bash, which loads bash-completion's main script when
# WITH_BC is 1, then the completion SCRIPT, and gives each SETTING to `bind`.
# Then types KEYS. ^T writes the edit line to CAPTURE ("buffer:TEXT"); each
# prompt writes "prompt:N" there. After KEYS it waits for a prompt more than
# the first (a line run) or for the first buffer line when KEYS run nothing,
# and prints CAPTURE. Exits 2 when the shell does not get there within a
# minute.
zmodload zsh/zpty || exit 3
script=$1 with_bc=$2 capture=$3 keys=$4
shift 4
inner=${0:A:h}/drive_bash_tty_inner.bash

source ${0:A:h}/await_capture.zsh
await() { await_capture b $capture $1 }

zpty b bash --norc --noprofile -i || exit 3
zpty -w b "source ${(qq)inner} ${(qq)script} ${(qq)with_bc} ${(qq)capture} ${(@qq)@}"
if ! await 'prompt:1'; then zpty -d b; exit 2; fi
zpty -n -w b "$keys"
if [[ $keys == *$'\n' ]]; then
    await 'prompt:<2->' || { zpty -d b; exit 2; }
else
    await 'buffer:*' || { zpty -d b; exit 2; }
fi
zpty -d b
cat -- $capture
