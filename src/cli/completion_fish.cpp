// The fish completion script (fish 3).
#include "cli/completion_scripts/templates.h"

namespace cli::completion_templates {

// Returns the fish completion script as fixed text, with its @NAME@, @ID@, @QNAME@ and @REQUEST@
// markers left as they stand. The script's last two lines first erase any completions registered
// for @QNAME@, then register __@ID@_complete with -f. Because of -f, file names come only from
// __@ID@_paths, never from fish's own file completion.
std::string_view fish() {
  // __@ID@_request prints the directive before the candidates, so __@ID@_complete takes answer[1]
  // as the directive and the rest as names. __@ID@_has tests a bit arithmetically. For directive 6
  // and bit 4, floor(6/4) % 2 is 1, so the bit is set; for bit 8, floor(6/8) % 2 is 0, so it is
  // not. In __@ID@_paths a leading "~/" is expanded only for the glob. So "--out=~/do", matching
  // the folder $HOME/docs, is offered as "--out=~/docs/".
  return R"script(# fish completion for @NAME@
#
# The candidates come from @NAME@ itself: "@NAME@ @REQUEST@ WORD... PARTIAL"
# writes one candidate per line (name, tab, description), then ":DIRECTIVE",
# a bit set: 1 error, 2 no space after the word, 4 no file names, 8 file names
# with the extensions given, 16 folders only (inside the folder given, if any).
# Fish decides on its own whether a space follows a word (none after "/", "="
# or ":"); it has no way to be told.

# Appends a line to $BASH_COMP_DEBUG_FILE when that variable is set; a file
# it creates is readable by its owner only.
function __@ID@_debug
    set -q BASH_COMP_DEBUG_FILE[1]; or return 0
    set -l mask (umask)
    umask 077
    printf '%s\n' "$argv" >>$BASH_COMP_DEBUG_FILE
    umask $mask
end

# Prints the arguments joined by blanks for the debug file, with each password
# written as ********: the value of --password and the part of a --url value
# between the first ":" after "//" and the last "@".
function __@ID@_masked
    set -l out
    set -l after ''
    for word in $argv
        if test "$after" = --password
            set word '********'
        else if test "$after" = --url; or string match -q -- '--url=*' $word
            set word (string replace -r -- '^((?:--url=)?(?:.*?//)?[^:]*):.*@' '$1:********@' $word)
        else if string match -q -- '--password=*' $word
            set word '--password=********'
        end
        set after $word
        set -a out $word
    end
    string join ' ' -- $out
end

# Asks the program for the candidates of a command line: the first argument is
# the program word, the others are the words after it with the partial word
# last. Prints the directive (1, an error, when the answer has none), then the
# candidates, one per line.
function __@ID@_request
    set -l prog $argv[1]
    string match -q -- '~/*' $prog; and set prog $HOME/(string sub -s 3 -- $prog)
    command -q -- $prog; or set prog @QNAME@
    set -l shown (__@ID@_masked $argv[2..-1])
    __@ID@_debug "request: $prog @REQUEST@ $shown"
    set -l out ($prog @REQUEST@ $argv[2..-1] 2>/dev/null)
    if not string match -qr -- '^:[0-9]+$' "$out[-1]"
        __@ID@_debug "no directive in the answer"
        echo 1
        return
    end
    string sub -s 2 -- $out[-1]
    set -e out[-1]
    string match -v -- '' $out
    return 0
end

# Prints the paths that begin with the first argument (its value part after
# "--flag="), folders with a "/" at the end. The second argument is "files" or
# "dirs" (folders only); after "files" come extensions that files must have,
# after "dirs" the folder to look in instead of the current one.
function __@ID@_paths --argument-names word kind
    set -l exts $argv[3..-1]
    set -l head ''
    if string match -q -- '-*=*' $word
        set head (string replace -r -- '=.*' '=' $word)
        set word (string sub -s (math (string length -- $head) + 1) -- $word)
    end
    set -l root ''
    if test $kind = dirs; and set -q exts[1]
        set root (string trim -r -c / -- $exts[1])/
        set exts
    end
    set -l base $word
    string match -q -- '~/*' $word; and set base $HOME/(string sub -s 3 -- $word)
    set -l skip (math (string length -- "$root$base") + 1)
    for path in $root$base*
        set -l shown $head$word(string sub -s $skip -- $path)
        if test -d $path
            echo $shown/
        else if test $kind = files
            if not set -q exts[1]
                echo $shown
                continue
            end
            for ext in $exts
                if string match -q -- "*.$ext" $path
                    echo $shown
                    break
                end
            end
        end
    end
end

# True when the directive (first argument) has the bit (second argument) set.
function __@ID@_has --argument-names directive bit
    test (math "floor($directive / $bit) % 2") -eq 1
end

# Prints the candidates for the token under the cursor.
function __@ID@_complete
    set -l current (commandline -ct | string unescape)
    set -l answer (__@ID@_request (commandline -opc) "$current")
    set -l directive $answer[1]
    set -e answer[1]
    if __@ID@_has $directive 1
        return
    else if __@ID@_has $directive 8
        __@ID@_paths "$current" files $answer
    else if __@ID@_has $directive 16
        __@ID@_paths "$current" dirs $answer[1]
    else if set -q answer[1]
        printf '%s\n' $answer
    else if not __@ID@_has $directive 4
        __@ID@_paths "$current" files
    end
end

complete -c @QNAME@ -e
complete -c @QNAME@ -f -a '(__@ID@_complete)'
)script";
}

// The loading instructions; ordinary literals keep the tabs in sight.
std::string_view fishDescription() {
  // The text is joined from adjacent pieces with no final newline. The @PROGRAM@ markers are left
  // in place, and the lines starting with a tab are the commands to type.
  return "Generate the autocompletion script for the fish shell.\n"
         "\n"
         "To load the completions into the current shell:\n"
         "\n"
         "\t@PROGRAM@ completion fish | source\n"
         "\n"
         "To load them into every new shell, write the script once into fish's\n"
         "completions folder:\n"
         "\n"
         "\t@PROGRAM@ completion fish > ~/.config/fish/completions/@PROGRAM@.fish\n"
         "\n"
         "The change takes effect in shells started afterwards.\n"
         "\n"
         "Give --no-descriptions to leave out the descriptions of commands and flags.";
}

}  // namespace cli::completion_templates
