// The bash completion script (bash 4.1 or later); works with and without the
// helpers of the bash-completion package, and uses none of them.
#include "cli/completion_scripts/templates.h"

namespace cli::completion_templates {

std::string_view bash() {
  return R"script(# bash completion for @NAME@                                 -*- shell-script -*-
#
# The candidates come from @NAME@ itself: "@NAME@ @REQUEST@ WORD... PARTIAL"
# writes one candidate per line (name, tab, description), then ":DIRECTIVE",
# a bit set: 1 error, 2 no space after the word, 4 no file names, 8 file names
# with the extensions given, 16 folders only (inside the folder given, if any).

# Appends a line to $BASH_COMP_DEBUG_FILE when that variable is set.
__@ID@_debug() {
    if [[ -n ${BASH_COMP_DEBUG_FILE-} ]]; then
        printf '%s\n' "$*" >>"$BASH_COMP_DEBUG_FILE" 2>/dev/null
    fi
    return 0
}

# Sets REPLY to $1 without its shell quoting; nothing is expanded.
__@ID@_dequote() {
    local rest=$1 out= quote= c
    while [[ -n $rest ]]; do
        c=${rest:0:1}
        rest=${rest:1}
        if [[ $quote == "'" ]]; then
            if [[ $c == "'" ]]; then quote=; else out+=$c; fi
        elif [[ $c == '\' ]]; then
            if [[ $quote == '"' && ${rest:0:1} != [\"\\\$\`] ]]; then
                out+=$c
            else
                out+=${rest:0:1}
                rest=${rest:1}
            fi
        elif [[ $c == '"' ]]; then
            if [[ -n $quote ]]; then quote=; else quote='"'; fi
        elif [[ $c == "'" && -z $quote ]]; then
            quote="'"
        else
            out+=$c
        fi
    done
    REPLY=$out
}

# Sets the caller's array "words" to the words of the line up to the cursor,
# without quoting. Bash also splits words at the characters of COMP_WORDBREAKS
# such as "=" and ":"; pieces with no blank between them are joined again, so
# that "--url=http://host" reaches the program as one word.
__@ID@_words() {
    local line=${COMP_LINE:0:COMP_POINT} piece i joined
    local -a raw=()
    for ((i = 0; i <= COMP_CWORD; i++)); do
        piece=${COMP_WORDS[i]}
        joined=0
        if ((i > 0)) && [[ $line != [[:space:]]* ]]; then joined=1; fi
        line=${line#"${line%%[![:space:]]*}"}
        # The cursor may stand inside the last word: only the part before it counts.
        if ((i == COMP_CWORD)); then piece=$line; fi
        if ((joined)); then
            raw[${#raw[@]}-1]+=$piece
        else
            raw+=("$piece")
        fi
        line=${line:${#piece}}
    done
    words=()
    for piece in "${raw[@]}"; do
        __@ID@_dequote "$piece"
        words+=("$REPLY")
    done
}

# Asks the program for the candidates of a command line: $1 is the program
# word, the others are the words after it with the partial word last. Sets
# the caller's arrays "names" and "descs" and its variable "directive", which
# is 1 (error) when the answer has no directive.
__@ID@_request() {
    local prog=$1 out last line
    shift
    names=() descs=() directive=1
    if [[ $prog == '~/'* ]]; then prog=$HOME/${prog:2}; fi
    type -P -- "$prog" >/dev/null 2>&1 || prog=@QNAME@
    __@ID@_debug "request: $prog @REQUEST@ $*"
    out=$("$prog" @REQUEST@ "$@" 2>/dev/null)
    last=${out##*$'\n'}
    if [[ $last != :* || -z ${last:1} || ${last:1} == *[!0-9]* ]]; then
        __@ID@_debug "no directive in the answer"
        return 1
    fi
    directive=$((10#${last:1}))
    out=${out%"$last"}
    while IFS= read -r line; do
        [[ -n $line ]] || continue
        names+=("${line%%$'\t'*}")
        if [[ $line == *$'\t'* ]]; then descs+=("${line#*$'\t'}"); else descs+=(""); fi
    done <<<"$out"
    __@ID@_debug "directive $directive, ${#names[@]} candidate(s)"
    return 0
}

# Prints the paths that begin with $2: with $1 "-d" the folders, with "-f"
# the files and folders. Extensions after $2 keep only the files that end in
# one of them.
__@ID@_paths() {
    local kind=$1 word=$2 ext
    shift 2
    if [[ $kind == -d ]]; then
        compgen -d -- "$word"
    elif (($# == 0)); then
        compgen -f -- "$word"
    else
        for ext in "$@"; do compgen -f -X "!*.$ext" -- "$word"; done
        compgen -d -- "$word"
    fi
}

# Turns the candidates of the caller's array "found" into list entries with
# their descriptions from "descs", padded to one column and cut to the width
# of the terminal.
__@ID@_describe() {
    local i entry width=0 max=$((${COLUMNS:-80} - 2))
    for i in "${!found[@]}"; do
        if ((${#found[i]} > width)); then width=${#found[i]}; fi
    done
    for i in "${!found[@]}"; do
        [[ -n ${descs[i]-} ]] || continue
        printf -v entry '%-*s  (%s)' "$width" "${found[i]}" "${descs[i]}"
        if ((${#entry} > max && max > width + 8)); then entry="${entry:0:max-4}...)"; fi
        found[i]=$entry
    done
}

# The completion function: fills COMPREPLY for the word under the cursor.
__@ID@_complete() {
    local -a words=() names=() descs=() found=()
    local directive cur word prefix= keep breaks= REPLY
    COMPREPLY=()
    __@ID@_words
    cur=${words[${#words[@]}-1]}
    __@ID@_request "${words[@]}" || return 0
    if ((directive & 1)); then return 0; fi
    if ((directive & 2)); then compopt -o nospace 2>/dev/null; fi

    # File names are looked for in the value part of "--flag=value".
    word=$cur
    if [[ $cur == -*=* ]]; then
        prefix=${cur%%=*}=
        word=${cur#*=}
    fi
    if ((directive & 8)); then
        compopt -o filenames 2>/dev/null
        mapfile -t found < <(__@ID@_paths -f "$word" "${names[@]}")
    elif ((directive & 16)); then
        compopt -o filenames 2>/dev/null
        if ((${#names[@]})); then
            mapfile -t found < <(cd -- "${names[0]}" 2>/dev/null && __@ID@_paths -d "$word")
        else
            mapfile -t found < <(__@ID@_paths -d "$word")
        fi
    elif ((${#names[@]})); then
        found=("${names[@]}")
        prefix=
    elif ((directive & 4)); then
        return 0
    else
        compopt -o filenames 2>/dev/null
        mapfile -t found < <(__@ID@_paths -f "$word")
    fi
    found=("${found[@]/#/$prefix}")

    # Readline replaces only the text after the last word-break character of
    # the word (such as "=" or ":"), so the text up to there is cut off.
    if [[ $COMP_WORDBREAKS == *=* ]]; then breaks+='='; fi
    if [[ $COMP_WORDBREAKS == *:* ]]; then breaks+=':'; fi
    if [[ -n $breaks && $cur == *["$breaks"]* ]]; then
        keep=${cur%"${cur##*["$breaks"]}"}
        found=("${found[@]#"$keep"}")
    fi

    # Descriptions only show in the list of several candidates (a second tab);
    # a single candidate is inserted as it is.
    if ((@DESC@ && ${#names[@]} > 1 && (directive & 24) == 0 &&
        ${COMP_TYPE:-9} != 9 && ${COMP_TYPE:-9} != 37)); then
        __@ID@_describe
    fi
    COMPREPLY=("${found[@]}")
    return 0
}

complete -F __@ID@_complete -- @QNAME@
)script";
}

}  // namespace cli::completion_templates
