#include "cli/completion_script.h"

#include <span>
#include <utility>

#include "cli/completion_scripts/templates.h"

namespace cli {
namespace {

// The name with every byte other than an ASCII letter, digit or "_" replaced
// by "_": usable in function names of every shell ("my-tool" -> "my_tool").
std::string identifier(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!word) c = '_';
  }
  return out;
}

// The name with control characters replaced by "?", so that it cannot end a
// comment line early.
std::string printable(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}

// `text` in single quotes for bash and zsh: a quote inside becomes '\''.
std::string posixQuote(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// `text` in single quotes for fish, where \ and ' are escaped with \.
std::string fishQuote(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out + "'";
}

// `text` in single quotes for PowerShell, which takes the typographic single
// quotes (U+2018 to U+201B) as quotes too; every quote is doubled.
std::string powerShellQuote(std::string_view text) {
  std::string out = "'";
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') {
      out += "''";
      continue;
    }
    bool typographic = text.substr(i, 2) == "\xE2\x80" && i + 2 < text.size() &&
                       static_cast<unsigned char>(text[i + 2]) >= 0x98 &&
                       static_cast<unsigned char>(text[i + 2]) <= 0x9B;
    if (typographic) {
      std::string_view quote = text.substr(i, 3);
      out.append(quote).append(quote);
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out + "'";
}

std::string_view templateFor(Shell shell) {
  switch (shell) {
    case Shell::kBash: return completion_templates::bash();
    case Shell::kZsh: return completion_templates::zsh();
    case Shell::kFish: return completion_templates::fish();
    case Shell::kPowerShell: return completion_templates::powerShell();
  }
  return {};
}

std::string_view descriptionFor(Shell shell) {
  switch (shell) {
    case Shell::kBash: return completion_templates::bashDescription();
    case Shell::kZsh: return completion_templates::zshDescription();
    case Shell::kFish: return completion_templates::fishDescription();
    case Shell::kPowerShell: return completion_templates::powerShellDescription();
  }
  return {};
}

std::string quoteFor(Shell shell, std::string_view program) {
  switch (shell) {
    case Shell::kBash:
    case Shell::kZsh: return posixQuote(program);
    case Shell::kFish: return fishQuote(program);
    case Shell::kPowerShell: return powerShellQuote(program);
  }
  return {};
}

using Substitution = std::pair<std::string_view, std::string>;

// `text` with each placeholder replaced by its value in one pass, so that a
// value is never searched for placeholders itself.
std::string fill(std::string_view text, std::span<const Substitution> substitutions) {
  std::string out;
  out.reserve(text.size() + 256);
  size_t i = 0;
  while (i < text.size()) {
    const Substitution* match = nullptr;
    if (text[i] == '@') {
      for (const auto& s : substitutions) {
        if (text.substr(i, s.first.size()) == s.first) match = &s;
      }
    }
    if (match) {
      out += match->second;
      i += match->first.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

std::string completionScript(Shell shell, std::string_view program, bool descriptions) {
  const Substitution substitutions[] = {
      {"@NAME@", printable(program)},       {"@QNAME@", quoteFor(shell, program)},
      {"@ID@", identifier(program)},        {"@REQUEST@", descriptions ? "__complete" : "__completeNoDesc"},
      {"@DESC@", descriptions ? "1" : "0"},
  };
  return fill(templateFor(shell), substitutions);
}

std::string completionDescription(Shell shell, std::string_view program) {
  const Substitution substitutions[] = {
      {"@PROGRAM@", std::string(program)},
      {"@ID@", identifier(program)},
  };
  return fill(descriptionFor(shell), substitutions);
}

}  // namespace cli
