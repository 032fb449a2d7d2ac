// px as it reaches users: the Debian package made by cpack, unpacked into a
// scratch root and run from there; the manual page as groff and man read it;
// and the completion scripts of the real px in bash and fish.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/px_runner.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProcessOptions;
using testsupport::ProcessResult;
using Lines = std::vector<std::string>;

std::string sourceDir() {
  const char* root = std::getenv("PX_SOURCE_DIR");
  return root ? root : "";
}

// Runs a program found on PATH (through env) in the test's environment.
ProcessResult run(const Lines& argv, const std::string& home, const std::map<std::string, std::string>& extraEnv = {},
                  const std::string& workingDirectory = "") {
  Lines full = {"/usr/bin/env"};
  full.insert(full.end(), argv.begin(), argv.end());
  ProcessOptions options;
  options.env = testsupport::baseEnvironment(home);
  for (const auto& [name, value] : extraEnv) options.env[name] = value;
  options.workingDirectory = workingDirectory;
  options.timeoutSeconds = 600;
  return testsupport::runProcess(full, options);
}

Lines splitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The part of each line before the first tab, sorted: the candidates of a
// fish completion without their descriptions.
Lines names(const std::string& text) {
  Lines out;
  for (const std::string& line : splitLines(text)) out.push_back(line.substr(0, line.find('\t')));
  std::sort(out.begin(), out.end());
  return out;
}

// The names listed under "Available Commands:" in a help text.
Lines listedCommands(const std::string& help) {
  Lines out;
  bool inList = false;
  for (const std::string& line : splitLines(help)) {
    if (line == "Available Commands:") {
      inList = true;
    } else if (line.empty()) {
      inList = false;
    } else if (inList) {
      std::istringstream words(line);
      std::string name;
      words >> name;
      out.push_back(name);
    }
  }
  return out;
}

// The long flag names ("--url") under "Flags:" in a help text.
Lines listedFlags(const std::string& help) {
  Lines out;
  bool inFlags = false;
  for (const std::string& line : splitLines(help)) {
    if (line == "Flags:") {
      inFlags = true;
    } else if (line.empty()) {
      inFlags = false;
    } else if (inFlags) {
      std::size_t start = line.find("--");
      if (start == std::string::npos) continue;
      out.push_back(line.substr(start, line.find(' ', start) - start));
    }
  }
  return out;
}

// Every command path below the root that the help texts of the built px
// list ({"login"}, {"completion", "bash"}, ...), with its help text.
std::map<Lines, std::string> commandTree(const std::string& home) {
  std::map<Lines, std::string> tree;
  std::vector<Lines> pending = {{}};
  while (!pending.empty()) {
    Lines path = pending.back();
    pending.pop_back();
    Lines args = path;
    args.push_back("--help");
    ProcessResult help = testsupport::runPx(home, args);
    EXPECT_EQ(help.status, 0) << help.err;
    if (!path.empty()) tree[path] = help.out;
    for (const std::string& child : listedCommands(help.out)) {
      Lines childPath = path;
      childPath.push_back(child);
      pending.push_back(childPath);
    }
  }
  return tree;
}

std::string joined(const Lines& path) {
  std::string out;
  for (const std::string& name : path) out += (out.empty() ? "" : " ") + name;
  return out;
}

class InstallTest : public ::testing::Test {
 protected:
  std::string path(const std::string& relative) const { return tmp_.path() + "/" + relative; }
  std::string home() const { return path("home"); }
  void SetUp() override { fs::create_directories(home()); }

  // A folder bin/ holding a link "px" to the built px, for PATH.
  std::string binWithPx() {
    fs::create_directories(path("bin"));
    fs::create_symlink(testsupport::pxBinary(), path("bin/px"));
    return path("bin");
  }

 private:
  testsupport::TempDir tmp_;
};

// ---------------------------------------------------------------------------
// The Debian package

// The manual page is installed compressed with gzip -9n (no name, no time:
// the same page gives the same bytes), holds the page as built, and man finds
// it under the root's manual folder.
void expectCompressedManualPage(const std::string& root, const std::string& home) {
  const std::string page = root + "/usr/share/man/man1/px.1.gz";
  EXPECT_FALSE(fs::exists(root + "/usr/share/man/man1/px.1"));
  ASSERT_TRUE(fs::is_regular_file(page));
  const std::string packed = testsupport::readFile(page);
  ASSERT_GE(packed.size(), 10u);
  EXPECT_EQ(packed.substr(0, 3), "\x1f\x8b\x08");  // gzip, deflate
  EXPECT_EQ(packed[3] & 0x08, 0) << "the file name is stored";
  EXPECT_EQ(packed.substr(4, 4), std::string(4, '\0')) << "a time is stored";
  EXPECT_EQ(packed[8], '\x02') << "not compressed at level 9";
  ProcessResult unpacked = run({"gzip", "-dc", page}, home);
  EXPECT_EQ(unpacked.out, testsupport::readFile(PX_MANPAGE));
  ProcessResult man = run({"man", "--warnings", "-M", root + "/usr/share/man", "px"}, home, {{"MANWIDTH", "80"}});
  EXPECT_EQ(man.status, 0) << man.err;
  EXPECT_EQ(man.err, "");
  EXPECT_NE(man.out.find("SYNOPSIS"), std::string::npos) << man.out;
}

// Checks what is where in the unpacked root, and that the completion
// scripts are the ones px writes itself.
void expectInstalledFiles(const std::string& root, const std::string& home) {
  for (const char* program : {"usr/bin/px", "usr/bin/px-sandbox"}) {
    struct stat st {};
    ASSERT_EQ(stat((root + "/" + program).c_str(), &st), 0) << program;
    EXPECT_TRUE(st.st_mode & S_IXOTH) << program << " is not executable for everyone";
  }
  expectCompressedManualPage(root, home);
  const std::string copyright = testsupport::readFile(root + "/usr/share/doc/px/copyright");
  EXPECT_TRUE(
      copyright.starts_with("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
                            "Upstream-Name: px\n"))
      << copyright;
  struct Script {
    const char* shell;
    const char* file;
  } scripts[] = {
      {"bash", "usr/share/bash-completion/completions/px"},
      {"zsh", "usr/share/zsh/vendor-completions/_px"},
      {"fish", "usr/share/fish/vendor_completions.d/px.fish"},
  };
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.file);
    ASSERT_TRUE(fs::is_regular_file(root + "/" + script.file));
    ProcessResult written = testsupport::runPx(home, {"completion", script.shell});
    ASSERT_EQ(written.status, 0);
    EXPECT_EQ(testsupport::readFile(root + "/" + script.file), written.out);
  }
}

// The shells find the installed scripts by themselves: bash-completion and
// fish search XDG_DATA_DIRS, pointed here at the scratch root; zsh's own
// search path holds the folder the package uses.
void expectShellsFindScripts(const std::string& root, const std::string& home) {
  std::map<std::string, std::string> env = {
      {"PATH", root + "/usr/bin:" + testsupport::baseEnvironment(home)["PATH"]},
      {"XDG_DATA_DIRS", root + "/usr/share"},
  };
  ProcessResult bash = run({"bash", "--norc", "--noprofile", "-c",
                            "source /usr/share/bash-completion/bash_completion && "
                            "_completion_loader px; complete -p px"},
                           home, env);
  EXPECT_EQ(bash.status, 0) << bash.err;
  EXPECT_NE(bash.out.find(" -F "), std::string::npos) << bash.out;

  ProcessResult fish = run({"fish", "-c", "complete -C 'px lo'"}, home, env);
  EXPECT_EQ(fish.status, 0) << fish.err;
  EXPECT_EQ(names(fish.out), (Lines{"login", "logout"}));

  ProcessResult zsh = run({"zsh", "-f", "-c", "print -l $fpath"}, home);
  EXPECT_NE(zsh.out.find("/usr/share/zsh/vendor-completions\n"), std::string::npos) << zsh.out;
  ProcessResult compinit = run({"zsh", "-f", "-c",
                                "fpath=(" + root +
                                    "/usr/share/zsh/vendor-completions $fpath); "
                                    "autoload -U compinit; compinit -u -D; print -r -- $_comps[px]"},
                               home, env);
  EXPECT_EQ(compinit.out, "_px\n") << compinit.err;
}

TEST_F(InstallTest, DebianPackageInstallsIntoAScratchRootAndRuns) {
  ProcessResult arch = run({"dpkg", "--print-architecture"}, home());
  ASSERT_EQ(arch.status, 0);
  std::string architecture = splitLines(arch.out).at(0);

  ProcessResult cpack =
      run({PX_CPACK, "-G", "DEB", "-B", path("out"), "--config", std::string(PX_BUILD_DIR) + "/CPackConfig.cmake"},
          home(), {}, PX_BUILD_DIR);
  ASSERT_EQ(cpack.status, 0) << cpack.out << cpack.err;
  std::string deb = path("out/px_" + std::string(PX_VERSION) + "_" + architecture + ".deb");
  ASSERT_TRUE(fs::exists(deb)) << cpack.out;

  ProcessResult fields = run({"dpkg-deb", "-f", deb, "Package", "Version", "Depends"}, home());
  ASSERT_EQ(fields.status, 0) << fields.err;
  std::map<std::string, std::string> field;
  for (const std::string& line : splitLines(fields.out)) {
    std::size_t colon = line.find(": ");
    if (colon != std::string::npos) field[line.substr(0, colon)] = line.substr(colon + 2);
  }
  EXPECT_EQ(field["Package"], "px");
  EXPECT_EQ(field["Version"], PX_VERSION);
  // Found by dpkg-shlibdeps from the binaries (it writes versions), and the
  // libraries px opens at run time, which no binary names.
  std::string depends = ", " + field["Depends"] + ",";
  for (const char* dependency : {", libc6 (>= ", ", libstdc++6 (>= ", ", libcurl4,", ", libicu"}) {
    EXPECT_NE(depends.find(dependency), std::string::npos) << field["Depends"];
  }

  ProcessResult contents = run({"dpkg-deb", "-c", deb}, home());
  ASSERT_EQ(contents.status, 0) << contents.err;
  for (const char* file : {" ./usr/share/doc/px/copyright\n", " ./usr/share/man/man1/px.1.gz\n"}) {
    EXPECT_NE(contents.out.find(file), std::string::npos) << file << " not in\n" << contents.out;
  }

  std::string root = path("root");
  ProcessResult unpack = run({"dpkg", "-x", deb, root}, home());
  ASSERT_EQ(unpack.status, 0) << unpack.err;
  expectInstalledFiles(root, home());

  ProcessResult installed = run({root + "/usr/bin/px", "--help"}, home());
  ProcessResult built = testsupport::runPx(home(), {"--help"});
  EXPECT_EQ(installed.status, 0) << installed.err;
  EXPECT_TRUE(installed.out.starts_with("Plexaro CLI - Command line interface for the Plexaro tool.\n"))
      << installed.out;
  EXPECT_EQ(installed.out, built.out);

  // px carries the C++ runtime inside (a quicker start); px-sandbox, which
  // links the shared HTTP server library, keeps the shared one.
  const std::map<std::string, bool> needsCppRuntime = {{"px", !PX_STATIC_RUNTIME}, {"px-sandbox", true}};
  for (const auto& [program, shared] : needsCppRuntime) {
    ProcessResult dynamic = run({"readelf", "--dynamic", root + "/usr/bin/" + program}, home());
    ASSERT_EQ(dynamic.status, 0) << dynamic.err;
    for (const char* library : {"[libstdc++.so.", "[libgcc_s.so."}) {
      EXPECT_EQ(dynamic.out.find(library) != std::string::npos, shared) << program << " " << library;
    }
  }

  expectShellsFindScripts(root, home());
}

// cmake --install puts the same files in place below its prefix.
TEST_F(InstallTest, CmakeInstallPutsEveryFileInPlace) {
  const std::string root = path("root");
  ProcessResult install = run({PX_CMAKE, "--install", PX_BUILD_DIR, "--prefix", root + "/usr"}, home());
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  expectInstalledFiles(root, home());
}

// ---------------------------------------------------------------------------
// The manual page

TEST_F(InstallTest, ManualPageReadsCleanly) {
  ProcessResult groff = run({"groff", "-ww", "-man", "-Tutf8", PX_MANPAGE}, home());
  EXPECT_EQ(groff.status, 0);
  EXPECT_EQ(groff.err, "");

  ProcessResult man = run({"man", "--warnings", "-l", PX_MANPAGE}, home(), {{"MANWIDTH", "80"}});
  EXPECT_EQ(man.status, 0);
  EXPECT_EQ(man.err, "");
}

// Rendered page as plain text, one entry per subsection heading of COMMANDS
// ("px login", "px completion bash") with the text below it.
std::map<std::string, std::string> commandSections(const std::string& page) {
  std::map<std::string, std::string> sections;
  std::string current;
  for (const std::string& line : splitLines(page)) {
    if (line.starts_with("   px ")) {
      current = line.substr(3);
      sections[current];
    } else if (!line.empty() && line.front() != ' ') {
      current.clear();  // a section heading such as FILES
    } else if (!current.empty()) {
      sections[current] += line + "\n";
    }
  }
  return sections;
}

TEST_F(InstallTest, ManualPageShowsEveryCommandWithItsFlags) {
  ProcessResult page = run({"groff", "-man", "-Tascii", "-P-cbou", PX_MANPAGE}, home());
  ASSERT_EQ(page.status, 0) << page.err;
  std::map<std::string, std::string> sections = commandSections(page.out);
  std::size_t synopsisStart = page.out.find("\nSYNOPSIS\n");
  std::size_t synopsisEnd = page.out.find("\nDESCRIPTION\n");
  ASSERT_NE(synopsisStart, std::string::npos);
  ASSERT_NE(synopsisEnd, std::string::npos);
  std::string synopsis = page.out.substr(synopsisStart, synopsisEnd - synopsisStart);

  std::map<Lines, std::string> tree = commandTree(home());
  ASSERT_GE(tree.size(), 10u);  // the ten commands at least, plus help and completion
  for (const auto& [command, help] : tree) {
    std::string heading = "px " + joined(command);
    SCOPED_TRACE(heading);
    auto section = sections.find(heading);
    ASSERT_NE(section, sections.end()) << "no subsection";
    EXPECT_NE(synopsis.find("\n       " + heading), std::string::npos) << "not in the synopsis";
    for (const std::string& flag : listedFlags(help)) {
      EXPECT_NE(section->second.find(flag), std::string::npos) << flag;
    }
  }
  EXPECT_EQ(sections.size(), tree.size()) << "subsections for commands px does not list";
}

TEST_F(InstallTest, ManualPageNamesTheFilesAndTheEnvironment) {
  ProcessResult page = run({"groff", "-man", "-Tascii", "-P-cbou", PX_MANPAGE}, home());
  ASSERT_EQ(page.status, 0) << page.err;
  std::string text = page.out;
  std::size_t files = text.find("\nFILES\n");
  std::size_t environment = text.find("\nENVIRONMENT\n");
  std::size_t exitStatus = text.find("\nEXIT STATUS\n");
  ASSERT_NE(files, std::string::npos);
  ASSERT_NE(environment, std::string::npos);
  ASSERT_NE(exitStatus, std::string::npos);
  std::string filesText = text.substr(files, environment - files);
  EXPECT_NE(filesText.find("$HOME/.plexaro"), std::string::npos);
  EXPECT_NE(filesText.find("0600"), std::string::npos);
  // The tags of the entries: "HOME   The folder..." gives HOME, the line
  // "HTTP_PROXY, http_proxy" both names.
  std::set<std::string> tagged;
  for (const std::string& line : splitLines(text.substr(environment, exitStatus - environment))) {
    if (!line.starts_with("       ") || line.size() < 8 || line[7] == ' ') continue;
    std::string tags = line.substr(7, line.find("  ", 7) - 7);
    for (std::size_t start = 0; start <= tags.size();) {
      std::size_t end = std::min(tags.find(", ", start), tags.size());
      tagged.insert(tags.substr(start, end - start));
      start = end + 2;
    }
  }
  for (const char* variable :
       {"HOME", "HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy", "NO_PROXY", "no_proxy", "SSL_CERT_FILE",
        "SSL_CERT_DIR", "LC_ALL", "LC_CTYPE", "LANG", "PX_EAST_ASIAN_WIDTH", "BASH_COMP_DEBUG_FILE"}) {
    EXPECT_TRUE(tagged.contains(variable)) << variable << " has no entry";
  }
}

// ---------------------------------------------------------------------------
// Completion with the real px

struct CompletionCase {
  std::string line;  // as typed, the cursor at its end
  Lines words;       // the line split into words as bash splits it
  Lines expected;    // the candidates, sorted
};

const std::vector<CompletionCase>& completionCases() {
  static const std::vector<CompletionCase> cases = {
      {"px lo", {"px", "lo"}, {"login", "logout"}},
      {"px login --u", {"px", "login", "--u"}, {"--url", "--username"}},
  };
  return cases;
}

TEST_F(InstallTest, BashCompletesWithTheRealPx) {
  std::string bin = binWithPx();
  ProcessResult script = testsupport::runPx(home(), {"completion", "bash"});
  ASSERT_EQ(script.status, 0);
  testsupport::writeFile(path("px.bash"), script.out);
  std::map<std::string, std::string> env = {{"PATH", bin + ":" + testsupport::baseEnvironment(home())["PATH"]}};
  for (const CompletionCase& c : completionCases()) {
    SCOPED_TRACE(c.line);
    // The driver loads bash-completion, sources the script, sets COMP_WORDS
    // and COMP_CWORD and calls the function registered for px (first tab).
    Lines argv = {"bash",          "--norc", "--noprofile", sourceDir() + "/tests/completion/drive_bash.bash",
                  path("px.bash"), "1",      "9",           c.line};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    ProcessResult r = run(argv, home(), env);
    ASSERT_EQ(r.status, 0) << r.err;
    Lines replies;
    for (const std::string& line : splitLines(r.out)) {
      if (line.starts_with("reply:")) replies.push_back(line.substr(6));
    }
    std::sort(replies.begin(), replies.end());
    EXPECT_EQ(replies, c.expected) << r.out;
  }
}

TEST_F(InstallTest, FishCompletesWithTheRealPx) {
  std::map<std::string, std::string> env = {{"PATH", binWithPx() + ":" + testsupport::baseEnvironment(home())["PATH"]}};
  for (const CompletionCase& c : completionCases()) {
    SCOPED_TRACE(c.line);
    ProcessResult r =
        run({"fish", "--no-config", "-c", "px completion fish | source; complete -C $argv[1]", c.line}, home(), env);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(names(r.out), c.expected) << r.out;
  }
}

}  // namespace
