#include "commands/command_table.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/checked_output.h"
#include "cli/execute.h"
#include "commands/json_presenter.h"
#include "commands/login.h"
#include "commands/messages.h"
#include "commands/table_presenter.h"
#include "commands/tsv_presenter.h"
#include "commands/version.h"

namespace commands {

// The handlers, one per file.
int runDeploy(Context& context, const cli::Args& args);
int runListInstallations(Context& context, const cli::Args& args);
int runListJobPlans(Context& context, const cli::Args& args);
int runListProjects(Context& context, const cli::Args& args);
int runListServers(Context& context, const cli::Args& args);
int runListTargets(Context& context, const cli::Args& args);
int runLogin(Context& context, const cli::Args& args);
int runLogout(Context& context, const cli::Args& args);
int runStartJobPlan(Context& context, const cli::Args& args);
int runStatus(Context& context, const cli::Args& args);

namespace {

constexpr std::string_view kRootUse = "px";
constexpr std::string_view kRootSummary = "Command line interface for the Plexaro tool.";
constexpr std::string_view kRootDescription = "Plexaro CLI - Command line interface for the Plexaro tool.";

constexpr FlagRow kLoginFlags[] = {
    {"url", kDefaultServerUrl, "URL used to connect to the Plexaro server."},
    {"username", "pxadmin", "Username used to connect to the Plexaro server."},
    {"password", "", "Password used to connect to the Plexaro server."},
};

constexpr FlagRow kOutputFlags[] = {
    {kOutputFlag, kOutputFormats[0], "Output format: table, json or tsv.", "o", kOutputFormats},
};

// The package and the dictionary items have no list on the server.
constexpr CandidatesOf kDeployArguments[] = {projectCandidates, nothingOnceProjectAnswers, targetCandidates,
                                             nothingOnceProjectAnswers};
constexpr CandidatesOf kProjectArgument[] = {projectCandidates};
constexpr CandidatesOf kServerArgument[] = {serverCandidates};
constexpr CandidatesOf kJobPlanArgument[] = {jobPlanCandidates};

constexpr Arity kOneWord{1, 1};
// The project and the target at least; a package and dictionary items may
// follow, which the handler sorts out.
constexpr Arity kDeployWords{2};

// Sorted by name. The suggestions for a mistyped command list the commands
// in the order the tree holds them, and that order is this one.
constexpr CommandRow kCommands[] = {
    {"deploy PROJECT_NAME [PACKAGE_NAME] TARGET_NAME [@@DICTIONARY_KEY@@=DICTIONARY_VALUE ...]",
     "Deploys a Plexaro project to a specified target.",
     "Deploys a specified version of a Plexaro project\n(deploymen package) to a specified project "
     "target\n(i.e. SERVER.INSTALLATION.CONFIGURATION).\n\nIf no package name is specified the latest "
     "version\nis used by default.",
     kOutputFlags, runDeploy, 1, Needs::kSession, kDeployWords, kDeployArguments, true},
    {"listInstallations SERVER_NAME", "Lists the available installations for a server in Plexaro.",
     "Lists the available installations for a server in Plexaro.", kOutputFlags, runListInstallations, 1,
     Needs::kSession, kOneWord, kServerArgument},
    {"listJobPlans", "Lists the available job plans in Plexaro.", "Lists the available job plans in Plexaro.",
     kOutputFlags, runListJobPlans, 1, Needs::kSession},
    {"listProjects", "Lists the available projects in Plexaro.", "Lists the available projects in Plexaro.",
     kOutputFlags, runListProjects, 1, Needs::kSession},
    {"listServers", "Lists the available servers in Plexaro.", "Lists the available servers in Plexaro.", kOutputFlags,
     runListServers, 1, Needs::kSession},
    {"listTargets PROJECT_NAME", "Lists the available targets for a project in Plexaro.",
     "Lists the available targets for a project in Plexaro.", kOutputFlags, runListTargets, 1, Needs::kSession,
     kOneWord, kProjectArgument},
    {"login", "Creates a session with a Plexaro server.",
     "This command creates a session with a Plexaro server.\n\nIt performs a login to a Plexaro server and keeps "
     "this\nsession active for future commands to the Plexaro server.\n\nThis session can be finished by calling "
     "the 'logout' command or by\ncalling this command again.",
     kLoginFlags, runLogin, 1},
    {"logout",
     "Finishes the session with the Plexaro server.",
     "This command finishes the session with the Plexaro server.\n\nIt performs a logout from the Plexaro server.",
     {},
     runLogout,
     2,
     Needs::kSession},
    {"startJobPlan JOBPLAN_ID", "Starts a Plexaro job plan.",
     "Starts a Plexaro job plan.\n\nIn order to provide a job plan ID you previously\nmay need to run the "
     "'listJobPlans' command.",
     kOutputFlags, runStartJobPlan, 1, Needs::kSession, kOneWord, kJobPlanArgument},
    {"status", "Checks if a login session is established.",
     "Checks if a login session is established to\na Plexaro server and shows the server URL.", kOutputFlags, runStatus,
     1, Needs::kSession},
};

bool debugRequested(cli::Command& command) {
  const cli::Flag* debug = command.root().persistentFlags().lookup("debug");
  return debug && debug->boolValue();
}

}  // namespace

std::span<const CommandRow> commandTable() { return kCommands; }

CommandTree::CommandTree(const std::function<cli::Handler(const CommandRow&)>& handlerOf, http::Environment env)
    : root_(std::string(kRootUse), std::string(kRootSummary), std::string(kRootDescription)) {
  root_.persistentFlags().addBool(nullptr, "debug", "d", false, "Shows debugging information.");
  for (const CommandRow& row : commandTable()) {
    auto& child = children_.emplace_back(std::make_unique<cli::Command>(std::string(row.use), std::string(row.summary),
                                                                        std::string(row.description), handlerOf(row)));
    for (const FlagRow& flag : row.flags) {
      child->flags().addString(nullptr, std::string(flag.name), std::string(flag.shorthand),
                               std::string(flag.defaultValue), std::string(flag.usage));
      child->flags().lookup(flag.name)->setValueChoices({flag.choices.begin(), flag.choices.end()});
    }
    if (!row.arguments.empty()) {
      std::vector<cli::CandidateSource> sources;
      for (const CandidatesOf source : row.arguments) {
        sources.push_back([source, env](const cli::Args& before) { return source(env, before); });
      }
      child->setCompletion(cli::argumentCompletion(std::move(sources), row.lastArgumentRepeats));
    }
    root_.addCommand(*child);
  }
}

namespace {

// The presenter of the output format `format`, or nothing for a name that is
// none of them.
std::unique_ptr<Presenter> presenterFor(std::string_view format, const cli::Streams& streams) {
  if (format == "table") {
    return std::make_unique<TablePresenter>(streams.out, streams.err,
                                            text::widthModeFromEnvironment(kWidthOverrideVariable));
  }
  if (format == "json") return std::make_unique<JsonPresenter>(streams.out, streams.err);
  if (format == "tsv") return std::make_unique<TsvPresenter>(streams.out, streams.err);
  return nullptr;
}

}  // namespace

cli::Handler contextHandler(const CommandRow& row, http::Environment env) {
  return [row, env](cli::Command& command, const cli::Args& args, const cli::Streams& streams) {
    const cli::Flag* output = command.flags().lookup(kOutputFlag);
    const std::string format = output ? output->stringValue() : std::string(kOutputFormats[0]);
    const std::unique_ptr<Presenter> presenter = presenterFor(format, streams);
    if (!presenter) {
      const std::string text = messages::unknownOutputFormat(format);
      std::fwrite(text.data(), 1, text.size(), streams.err);
      return 1;
    }
    Context context(command, env, *presenter, debugRequested(command));
    if (row.needs == Needs::kSession) {
      context.session = session::loadSession(env);
      context.transport.exchangeLimit = context.session.exchangeLimit;
    }
    presenter->begin(row.emptyLines);
    if (!row.arity.fits(args.size())) return context.fail({FailureKind::kUsage, context.usageText()});
    return row.handler(context, args);
  };
}

int execute(int argc, char** argv) {
  // Standard output goes through a stream that keeps the reason of a failed
  // write for the report below.
  base::CheckedOutput out(STDOUT_FILENO);
  std::FILE* const stream = out.stream() != nullptr ? out.stream() : stdout;
  int status = 1;
  try {
    // A flag that no help text lists and completion does not offer: with
    // anything else on the line it is an unknown flag like any other.
    if (asksForVersion(argc, argv)) {
      status = printVersion(stream);
    } else {
      const http::Environment env = http::processEnvironment();
      CommandTree tree([&env](const CommandRow& row) { return contextHandler(row, env); }, env);
      cli::Args args(argv + (argc > 0 ? 1 : 0), argv + argc);
      status = cli::execute(tree.root(), args, stream, stderr);
    }
  } catch (const std::bad_alloc&) {
    // Memory ran out anywhere in the run (reading, decoding, laying out, the
    // rows' thread): what was taken is given back by now, and the run ends
    // as a failure instead of an abort.
    std::fwrite(messages::kOutOfMemory.data(), 1, messages::kOutOfMemory.size(), stream);
    status = 1;
  }
  // A write to a broken pipe has ended the program before (SIGPIPE keeps its
  // default action); any other failed write makes the run fail.
  int error = out.finish();
  if (out.stream() == nullptr && (std::fflush(stdout) != 0 || std::ferror(stdout))) error = EIO;
  if (error == 0) return status;
  const std::string message = messages::cannotWrite(std::strerror(error));
  std::fwrite(message.data(), 1, message.size(), stderr);
  return 1;
}

}  // namespace commands
