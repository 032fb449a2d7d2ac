# Completes one command line the way interactive bash would, without a
# terminal.
#
#   bash --norc --noprofile drive_bash.bash SCRIPT WITH_BC TYPE LINE WORD...
#
# Loads bash-completion's main script when WITH_BC is 1, then the completion
# SCRIPT; sets COMP_LINE to LINE with the cursor at its end, COMP_WORDS to the
# WORDs (LINE split as bash splits it), COMP_CWORD to the last of them and
# COMP_TYPE to TYPE; calls the function registered for the first word and
# prints "compopt:ARGS" for each compopt call and "reply:ENTRY" for each entry
# of COMPREPLY.
script=$1 with_bc=$2 type=$3 line=$4
shift 4
if [[ $with_bc == 1 ]]; then
    source /usr/share/bash-completion/bash_completion || exit 3
fi
source "$script" || exit 4
registration=$(complete -p -- "$1") || exit 5
[[ $registration == *' -F '* ]] || exit 6
fn=${registration#* -F }
fn=${fn%% *}
# compopt only works while readline runs a completion; record the calls.
compopt() { printf 'compopt:%s\n' "$*"; }
COMP_WORDBREAKS=$' \t\n"\'><=;|&(:'
COMP_LINE=$line
COMP_POINT=${#line}
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMP_TYPE=$type
"$fn" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
for entry in "${COMPREPLY[@]}"; do
    printf 'reply:%s\n' "$entry"
done
