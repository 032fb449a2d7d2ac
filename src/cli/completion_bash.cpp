// The bash completion script (bash 4.1 or later); works with and without the
// helpers of the bash-completion package, and uses none of them.
#include "cli/completion_scripts/templates.h"

namespace cli::completion_templates {

std::string_view bash() {
  // The raw literal's "script" delimiter lets the shell code contain )" freely. At run time
  // __@ID@_complete rebuilds the words up to the cursor, asks the program, and reads the last
  // output line as ":N". For the answer "get\tFetch one\nlist\n:4", names become get and list,
  // descs become "Fetch one" and empty, and the directive is 4. Bit 1 yields nothing. Bits 8 and
  // 16 list paths, with the names taken as extensions or as the folder. Otherwise the names are
  // filtered by the typed word and quoted; when none came back at all, bit 4 stops the file
  // listing.
  return R"script(# bash completion for @NAME@                                 -*- shell-script -*-
#
# The candidates come from @NAME@ itself: "@NAME@ @REQUEST@ WORD... PARTIAL"
# writes one candidate per line (name, tab, description), then ":DIRECTIVE",
# a bit set: 1 error, 2 no space after the word, 4 no file names, 8 file names
# with the extensions given, 16 folders only (inside the folder given, if any).

# Appends a line to $BASH_COMP_DEBUG_FILE when that variable is set; a file
# it creates is readable by its owner only.
__@ID@_debug() {
    if [[ -n ${BASH_COMP_DEBUG_FILE-} ]]; then
        (umask 077 && printf '%s\n' "$*" >>"$BASH_COMP_DEBUG_FILE") 2>/dev/null
    fi
    return 0
}

# Sets REPLY to the words $@ joined by blanks for the debug file, with each
# password written as ********: the value of --password and the part of a
# --url value between the first ":" after "//" and the last "@".
__@ID@_masked() {
    local word hidden=0 url=0 rest
    REPLY=
    for word; do
        if ((hidden)); then
            word='********'
        elif ((url)) || [[ $word == --url=* ]]; then
            rest=${word#--url=}
            rest=${rest#*//}
            if [[ $rest == *:*@* ]]; then
                word=${word%"$rest"}${rest%%:*}:********@${rest##*@}
            fi
        elif [[ $word == --password=* ]]; then
            word=--password=********
        fi
        hidden=0 url=0
        [[ $word == --password ]] && hidden=1
        [[ $word == --url ]] && url=1
        REPLY+=${REPLY:+ }$word
    done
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
# without quoting, and its variable "typed" to the last of them as typed.
# Bash also splits words at the characters of COMP_WORDBREAKS such as "=" and
# ":"; pieces with no blank between them are joined again, so that
# "--url=http://host" reaches the program as one word.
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
    typed=${raw[${#raw[@]}-1]}
}

# Finds where readline puts a candidate into the word $1 as typed: after the
# quote it leaves open, otherwise after its last "=" or ":" outside quotes
# (when COMP_WORDBREAKS has them), otherwise at its start. Sets the caller's
# variable "open" to that quote (' or ", or empty) and "head" to the text of
# the word before the quote or after the break, without quoting.
__@ID@_insertion() {
    local word=$1 c i quote= at=0 start=0 breaks=
    if [[ $COMP_WORDBREAKS == *=* ]]; then breaks+='='; fi
    if [[ $COMP_WORDBREAKS == *:* ]]; then breaks+=':'; fi
    for ((i = 0; i < ${#word}; i++)); do
        c=${word:i:1}
        if [[ $quote == "'" ]]; then
            if [[ $c == "'" ]]; then quote=; fi
        elif [[ $c == '\' ]]; then
            ((i++))
        elif [[ -n $quote ]]; then
            if [[ $c == '"' ]]; then quote=; fi
        elif [[ $c == [\"\'] ]]; then
            quote=$c at=$i
        elif [[ -n $breaks && $c == ["$breaks"] ]]; then
            start=$((i + 1))
        fi
    done
    open=$quote
    if [[ -n $open ]]; then start=$at; fi
    __@ID@_dequote "${word:0:start}"
    head=$REPLY
}

# Sets REPLY to $1 written so that bash reads it as exactly that text. With
# the quote $2 (' or ") open it is a whole string in that quote, which
# readline puts in place of the open one; otherwise each character that the
# shell would expand or split at is escaped by a backslash (and a "~" where it
# would expand).
__@ID@_quote() {
    local text=$1 i c out=
    case $2 in
    "'")
        text="'${text//"'"/"'\\''"}'"
        ;;
    '"')
        # "!" cannot be escaped inside double quotes: it goes in single ones.
        for ((i = 0; i < ${#text}; i++)); do
            c=${text:i:1}
            case $c in
            [\"\$\`\\]) out+="\\$c" ;;
            !) out+="\"'!'\"" ;;
            *) out+=$c ;;
            esac
        done
        text="\"$out\""
        ;;
    *)
        if [[ $text == *[][\ $'\t'\;\$\`\'\"\\*?!#\&\|\<\>\(\)\{\}]* ||
            $text == \~* || $text == *[=:]\~* ]]; then
            for ((i = 0; i < ${#text}; i++)); do
                c=${text:i:1}
                case $c in
                [][\ $'\t'\;\$\`\'\"\\*?!#\&\|\<\>\(\)\{\}]) out+="\\$c" ;;
                \~) if ((i == 0)) || [[ ${text:i-1:1} == [=:] ]]; then out+='\~'; else out+=$c; fi ;;
                *) out+=$c ;;
                esac
            done
            text=$out
        fi
        ;;
    esac
    REPLY=$text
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
    __@ID@_masked "$@"
    __@ID@_debug "request: $prog @REQUEST@ $REPLY"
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

# True when no two entries of the caller's array "found" are alike to a
# readline that ignores case and takes "-" and "_" as one.
__@ID@_unalike() {
    local entry
    local -A seen=()
    for entry in "${found[@]}"; do
        entry=${entry,,}
        entry=:${entry//_/-}
        [[ -z ${seen[$entry]-} ]] || return 1
        seen[$entry]=1
    done
}

# Fills COMPREPLY with the candidates of the caller's arrays "names" and
# "descs" for the word "typed", each once. Readline puts into the line what
# the entries have in common, and all of a single one, so the entries are
# the candidates quoted. Only the list of a second tab (COMP_TYPE 63), which
# changes nothing on the line, shows them as they are, with descriptions. The
# list that comes with an insertion (33 and 64) shows descriptions beside the
# quoted candidates when no two of them are alike: the common part then ends
# within the names.
__@ID@_candidates() {
    local open head i rest type=${COMP_TYPE:-9}
    local -a found=() shown=() kept=()
    local -A seen=()
    __@ID@_insertion "$typed"
    for i in "${!names[@]}"; do
        [[ ${names[i]} == "$head"* ]] || continue
        rest=${names[i]:${#head}}
        __@ID@_quote "$rest" "$open"
        [[ -z ${seen[:$REPLY]-} ]] || continue
        seen[:$REPLY]=1
        found+=("$REPLY")
        shown+=("$rest")
        kept+=("${descs[i]}")
    done
    descs=("${kept[@]}")
    if ((${#found[@]} > 1 && type == 63)); then
        found=("${shown[@]}")
        if ((@DESC@)); then __@ID@_describe; fi
    elif ((@DESC@ && ${#found[@]} > 1 && (type == 33 || type == 64))) && __@ID@_unalike; then
        __@ID@_describe
    fi
    COMPREPLY=("${found[@]}")
}

# The completion function: fills COMPREPLY for the word under the cursor.
__@ID@_complete() {
    local -a words=() names=() descs=() found=()
    local directive cur typed word prefix= keep breaks= REPLY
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
        __@ID@_candidates
        return 0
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
    COMPREPLY=("${found[@]}")
    return 0
}

complete -F __@ID@_complete -- @QNAME@
)script";
}

// The loading instructions; ordinary literals keep the tabs in sight.
std::string_view bashDescription() {
  // The text is one literal joined from adjacent pieces, with no newline after the last sentence.
  // The @PROGRAM@ markers are left in place, and the lines starting with a tab are the commands to
  // type.
  return "Generate the autocompletion script for the bash shell.\n"
         "\n"
         "The script needs the bash-completion package to be loaded into every new\n"
         "shell. If your system does not have it yet, install it with the package\n"
         "manager of your system.\n"
         "\n"
         "To load the completions into the current shell:\n"
         "\n"
         "\tsource <(@PROGRAM@ completion bash)\n"
         "\n"
         "To load them into every new shell, write the script once into the folder\n"
         "from which bash-completion loads completions on demand:\n"
         "\n"
         "\tmkdir -p ~/.local/share/bash-completion/completions\n"
         "\t@PROGRAM@ completion bash > ~/.local/share/bash-completion/completions/@PROGRAM@\n"
         "\n"
         "The change takes effect in shells started afterwards.\n"
         "\n"
         "Give --no-descriptions to leave out the descriptions of commands and flags.";
}

}  // namespace cli::completion_templates
