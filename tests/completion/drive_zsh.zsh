# Completes one command line in an interactive zsh on a pseudo-terminal.
#
#   zsh -f drive_zsh.zsh SCRIPT HOW PROGRAM LINE CAPTURE [MORE]
#
# Starts "zsh -f -i" under zpty and has it source drive_zsh_inner.zsh, which
# loads compinit and the completion SCRIPT for PROGRAM (HOW "source": sourced;
# HOW "fpath": autoloaded from a folder on $fpath) and records every candidate
# that completion adds in the file CAPTURE. Then types LINE, a tab
# and ^T, a key bound to a widget that writes the edit buffer to CAPTURE.
# Prints CAPTURE: "registered:FUNCTION", "match:NAME" per candidate added,
# "display:TEXT" per listed candidate with a description, "buffer:TEXT" and
# "end". With MORE, types it next (ending in a line break, so that the line
# runs) and waits for the following prompt, which writes "prompt:2". Exits 2
# when the shell does not get that far within a minute.
zmodload zsh/zpty || exit 3
script=$1 how=$2 program=$3 line=$4 capture=$5 more=${6-}
inner=${0:A:h}/drive_zsh_inner.zsh

source ${0:A:h}/await_capture.zsh
await() { await_capture z $capture $1 }

zpty z zsh -f -i || exit 3
zpty -w z "source ${(q)inner} ${(q)script} ${(q)how} ${(q)program} ${(q)capture}"
if ! await ready; then zpty -d z; exit 2; fi
zpty -n -w z "$line"$'\t\x14'
if ! await end; then zpty -d z; exit 2; fi
if [[ -n $more ]]; then
    zpty -n -w z "$more"
    if ! await prompt:2; then zpty -d z; exit 2; fi
fi
zpty -d z
cat -- $capture
