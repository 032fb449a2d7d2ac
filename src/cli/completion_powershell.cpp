// The PowerShell completion script (Windows PowerShell 5.1 and PowerShell 7).
#include "cli/completion_scripts/templates.h"

namespace cli::completion_templates {

// Returns the PowerShell completion script as fixed text, with its @NAME@, @QNAME@ and @REQUEST@
// markers left in place. The script is a single Register-ArgumentCompleter block for the native
// command @QNAME@, so it defines no functions in the session that loads it.
std::string_view powerShell() {
  // The block keeps only the words ending before the cursor. It falls back to @QNAME@ when the
  // first word is not an application, and passes the partial word last, as "" when it is empty
  // under legacy argument passing. Bits 2 and 4 are never consulted. With 8 or 16 (band 24) it
  // lists folders, and with 8 also files whose extension is among the candidates, so "txt" keeps
  // notes.txt. Otherwise each line splits at its first tab, and an empty description falls back to
  // the name. A name needing quotes is wrapped in single quotes with inner ones doubled: it's
  // becomes 'it''s'.
  return R"script(# powershell completion for @NAME@
#
# The candidates come from @NAME@ itself: "@NAME@ @REQUEST@ WORD... PARTIAL"
# writes one candidate per line (name, tab, description), then ":DIRECTIVE",
# a bit set: 1 error, 2 no space after the word, 4 no file names, 8 file names
# with the extensions given, 16 folders only (inside the folder given, if any).
# PowerShell adds no space after a completion, and offers file names by itself
# when no candidate comes back.

Register-ArgumentCompleter -Native -CommandName @QNAME@ -ScriptBlock {
    param($WordToComplete, $CommandAst, $CursorPosition)

    # The words before the one under the cursor, without their quotes.
    $words = @(foreach ($element in $CommandAst.CommandElements) {
        if ($element.Extent.EndOffset -ge $CursorPosition) { break }
        if ($element -is [System.Management.Automation.Language.StringConstantExpressionAst]) {
            $element.Value
        } else {
            $element.Extent.Text
        }
    })
    $program = if ($words.Count -gt 0) { $words[0] } else { @QNAME@ }
    if (-not (Get-Command -Name $program -CommandType Application -ErrorAction Ignore)) {
        $program = @QNAME@
    }
    $partial = $WordToComplete -replace '^[''"]|[''"]$', ''

    # Before PowerShell 7.3 an empty argument reaches a program only written as "".
    $argument = $partial
    $passing = Get-Variable -Name PSNativeCommandArgumentPassing -ValueOnly -ErrorAction Ignore
    if ($argument -eq '' -and (-not $passing -or $passing -eq 'Legacy')) { $argument = '""' }

    $answer = @(& $program @REQUEST@ @($words | Select-Object -Skip 1) $argument 2>$null)
    if ($answer.Count -eq 0 -or $answer[-1] -notmatch '^:(\d+)$') { return }
    $directive = [int]$Matches[1]
    if ($directive -band 1) { return }
    $candidates = @($answer | Select-Object -SkipLast 1 | Where-Object { $_ -ne '' })

    # A completion text with blanks or special characters goes in single quotes.
    $quote = {
        param($text)
        if ($text -notmatch '[\s''"`$(){}@;,|&<>#]') { return $text }
        "'" + ($text -replace "'", "''") + "'"
    }

    if ($directive -band 24) {
        # File names with the given extensions (8), or folders only (16),
        # looked up in the folder given with 16.
        $folder = '.'
        if (($directive -band 16) -and $candidates.Count -gt 0) { $folder = $candidates[0] }
        $pattern = Join-Path $folder "$partial*"
        if ([System.IO.Path]::IsPathRooted($partial)) { $pattern = "$partial*" }
        $head = $partial -replace '[^\\/]*$', ''
        Get-ChildItem -Path $pattern -Force -ErrorAction Ignore | Where-Object {
            $_.PSIsContainer -or
                (($directive -band 8) -and $candidates -contains $_.Extension.TrimStart('.'))
        } | ForEach-Object {
            $kind = if ($_.PSIsContainer) { 'ProviderContainer' } else { 'ProviderItem' }
            [System.Management.Automation.CompletionResult]::new(
                (& $quote ($head + $_.Name)), $_.Name, $kind, $_.Name)
        }
        return
    }

    foreach ($line in $candidates) {
        $name, $description = $line -split "`t", 2
        if (-not $name) { continue }
        if (-not $description) { $description = $name }
        [System.Management.Automation.CompletionResult]::new(
            (& $quote $name), $name, 'ParameterValue', $description)
    }
}
)script";
}

// The loading instructions; ordinary literals keep the tabs in sight.
std::string_view powerShellDescription() {
  // The text is joined from adjacent pieces with no final newline. $PROFILE is ordinary text here,
  // not a marker, and the lines starting with a tab are the commands to type.
  return "Generate the autocompletion script for PowerShell.\n"
         "\n"
         "To load the completions into the current shell:\n"
         "\n"
         "\t@PROGRAM@ completion powershell | Out-String | Invoke-Expression\n"
         "\n"
         "To load them into every new shell, add the line above to your PowerShell\n"
         "profile (the file that $PROFILE names).\n"
         "\n"
         "Give --no-descriptions to leave out the descriptions of commands and flags.";
}

}  // namespace cli::completion_templates
