// The zsh completion script: an autoloadable #compdef file that also
// registers itself when sourced.
#include "cli/completion_scripts/templates.h"

namespace cli::completion_templates {

// Returns the zsh script text with its placeholders still in place. completionScript fills them in
// one pass, so for program "my-tool", __@ID@_debug becomes __my_tool_debug and @REQUEST@ becomes
// __complete or __completeNoDesc.
std::string_view zsh() {
  // The raw-string delimiter "script" ends the text only at )script", so the script's quotes,
  // backslashes and parentheses need no escaping. The script reads what answerCompletionRequest
  // writes. It takes the last line as ":N" read in decimal, and splits each earlier non-empty line
  // at its first tab into a name and a description, so __completeNoDesc lines give empty
  // descriptions. An answer without that last line counts as directive 1. Bit 8 makes the names
  // file extensions; bit 16 makes the first name the folder to complete in.
  return R"script(#compdef @NAME@
# zsh completion for @NAME@
#
# The candidates come from @NAME@ itself: "@NAME@ @REQUEST@ WORD... PARTIAL"
# writes one candidate per line (name, tab, description), then ":DIRECTIVE",
# a bit set: 1 error, 2 no space after the word, 4 no file names, 8 file names
# with the extensions given, 16 folders only (inside the folder given, if any).

# Appends a line to $BASH_COMP_DEBUG_FILE when that variable is set; a file
# it creates is readable by its owner only.
__@ID@_debug() {
    if [[ -n ${BASH_COMP_DEBUG_FILE-} ]]; then
        (umask 077 && print -r -- "$*" >>| "$BASH_COMP_DEBUG_FILE") 2>/dev/null
    fi
    return 0
}

# Sets REPLY to the words $@, quoted and joined by blanks for the debug file,
# with each password written as ********: the value of --password and the
# part of a --url value between the first ":" after "//" and the last "@".
__@ID@_masked() {
    emulate -L zsh
    local word rest
    local -i hidden=0 url=0
    local -a out
    for word; do
        if (( hidden )); then
            word='********'
        elif (( url )) || [[ $word == --url=* ]]; then
            rest=${word#--url=}
            rest=${rest#*//}
            if [[ $rest == *:*@* ]]; then
                word=${word%$rest}${rest%%:*}:********@${rest##*@}
            fi
        elif [[ $word == --password=* ]]; then
            word=--password=********
        fi
        hidden=0 url=0
        [[ $word == --password ]] && hidden=1
        [[ $word == --url ]] && url=1
        out+=("$word")
    done
    REPLY=${(j: :)${(@qq)out}}
}

# Asks the program for the candidates of a command line: $1 is the program
# word, the others are the words after it with the partial word last. Sets
# the caller's arrays "names" and "descs" and its parameter "directive", which
# is 1 (error) when the answer has no directive.
__@ID@_request() {
    emulate -L zsh
    local prog=$1 out line last REPLY
    local -a lines
    shift
    names=() descs=() directive=1
    if [[ $prog == '~/'* ]]; then prog=$HOME/${prog#??}; fi
    if ! (( $+commands[$prog] )) && [[ $prog != */* || ! -x $prog ]]; then
        prog=@QNAME@
    fi
    __@ID@_masked "$@"
    __@ID@_debug "request: $prog @REQUEST@ $REPLY"
    out=$("$prog" @REQUEST@ "$@" 2>/dev/null)
    lines=("${(@f)out}")
    last=${lines[-1]}
    if [[ $last != :<-> ]]; then
        __@ID@_debug "no directive in the answer"
        return 1
    fi
    directive=$(( 10#${last#:} ))
    for line in "${(@)lines[1,-2]}"; do
        [[ -n $line ]] || continue
        names+=("${line%%$'\t'*}")
        if [[ $line == *$'\t'* ]]; then descs+=("${line#*$'\t'}"); else descs+=(""); fi
    done
    __@ID@_debug "directive $directive, ${#names} candidate(s)"
    return 0
}

# The completion function of @NAME@. It keeps the options the completion
# system chose, which the functions it calls (_files, _describe) rely on.
_@ID@() {
    local -a names descs items nospace
    local directive i name
    __@ID@_request "${(Q)words[1]}" "${(@Q)words[2,CURRENT-1]}" "${(Q)PREFIX}" || return 1
    (( directive & 1 )) && return 1
    (( directive & 2 )) && nospace=(-S '')
    if (( directive & 8 )); then
        # A pattern ending in "(txt)" would read as glob qualifiers.
        if (( ${#names} == 1 )); then
            _files "${nospace[@]}" -g "*.${(b)names[1]}"
        else
            _files "${nospace[@]}" -g "*.(${(j:|:)${(@b)names}})"
        fi
    elif (( directive & 16 )); then
        if (( ${#names} )); then
            # -W takes an absolute path (a plain word would name an array).
            _files "${nospace[@]}" -W "${names[1]:a}" -/
        else
            _files "${nospace[@]}" -/
        fi
    elif (( ${#names} )); then
        for (( i = 1; i <= ${#names}; i++ )); do
            # _describe reads "name:description" and takes a backslash as
            # escaping the next character in both parts.
            name=${names[i]//\\/\\\\}
            items+=("${name//:/\\:}${descs[i]:+:${descs[i]//\\/\\\\}}")
        done
        _describe 'completions' items "${nospace[@]}"
    elif (( ! (directive & 4) )); then
        _files
    else
        return 1
    fi
}

# Loaded by compinit from a file named _@ID@ on $fpath, this file is the body
# of _@ID@ itself and completes at once; sourced, it registers _@ID@.
if [[ ${funcstack[1]-} == _@ID@ ]]; then
    _@ID@ "$@"
elif (( $+functions[compdef] )); then
    compdef _@ID@ @QNAME@
else
    print -u2 -r -- "@NAME@ completion: load compinit first (autoload -U compinit && compinit)"
fi
)script";
}

// The loading instructions; ordinary literals keep the tabs in sight.
std::string_view zshDescription() {
  // The ordinary literals are joined into one string. @PROGRAM@ stays the name as given, for the
  // commands the user types. The file name _@ID@ must match the function _@ID@ that the script
  // defines, because the script completes at once only when funcstack shows it was autoloaded
  // under that name.
  return "Generate the autocompletion script for the zsh shell.\n"
         "\n"
         "Completion must be turned on in zsh. If it is not, add this line to your\n"
         "~/.zshrc once:\n"
         "\n"
         "\tautoload -U compinit; compinit\n"
         "\n"
         "To load the completions into the current shell:\n"
         "\n"
         "\tsource <(@PROGRAM@ completion zsh)\n"
         "\n"
         "To load them into every new shell, write the script once into a folder on\n"
         "$fpath, for example ~/.zfunc (add the line fpath=(~/.zfunc $fpath) to\n"
         "~/.zshrc before the compinit line):\n"
         "\n"
         "\tmkdir -p ~/.zfunc\n"
         "\t@PROGRAM@ completion zsh > ~/.zfunc/_@ID@\n"
         "\n"
         "The change takes effect in shells started afterwards; if it does not show,\n"
         "remove ~/.zcompdump and start a new shell.\n"
         "\n"
         "Give --no-descriptions to leave out the descriptions of commands and flags.";
}

}  // namespace cli::completion_templates
