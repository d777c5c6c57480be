/*
 * Declares the compile subcommand's options and runs it. The line name and train number are
 * settled first, from the options or the file names, and only then does one compile, or a watch
 * loop of them, start. resolve_name checks each name; on a failure it reports through the
 * CommandOutcome and gives nullopt, which ends the command with the usage status. The train number
 * is derived only after the line name is settled, since the train file's expected name contains
 * it.
 */
#include "tools/compile_command.h"

#include <CLI/CLI.hpp>

#include "driver/failure_message.h"
#include "platform/file_replace.h"
#include "platform/staged_files.h"
#include "platform/utf8_path.h"
#include "text/windows1252.h"
#include "tools/author_compile.h"
#include "tools/author_findings.h"
#include "tools/compile_report.h"
#include "tools/compile_watch.h"
#include "tools/console_output.h"
#include "tools/description_encoding.h"
#include "tools/encoding_option.h"
#include "tools/exit_status.h"
#include "tools/json_outcome.h"
#include "tools/scenario_names.h"
#include "tools/terminal_colour.h"

namespace tracciato {
namespace {

// A name the author gave, or the one the file name carries, in UTF-8.
// nullopt after telling the author what is missing or unusable.
std::optional<std::string> resolve_name(CommandOutcome& outcome,
                                        const std::optional<std::string>& given,
                                        const std::optional<std::string>& derived,
                                        std::string_view option, std::string_view what,
                                        std::string_view file, std::string_view shape) {
  // A given name must pass both the scenario name check and the code page check; a derived name
  // only has to pass the code page check.
  if (given) {
    if (const auto problem = scenario_name_problem(*given)) {
      outcome.complain(std::string(option) + ": " + *problem);
      return std::nullopt;
    }
    if (const auto problem = code_page_problem(*given)) {
      outcome.complain(std::string(option) + " '" + *given + "': " + *problem);
      return std::nullopt;
    }
    return given;
  }
  // There is no option, and the file name is not of the expected shape, so the author is told
  // which option to give instead.
  if (!derived) {
    outcome.complain("cannot take the " + std::string(what) + " from '" + std::string(file) +
                     "' (not named " + std::string(shape) + "); give " + std::string(option));
    return std::nullopt;
  }
  // A derived name can still hold characters the code page lacks. The message names both the file
  // it came from and the option that would override it.
  if (const auto problem = code_page_problem(*derived)) {
    outcome.complain("the " + std::string(what) + " '" + *derived + "' taken from '" +
                     std::string(file) + "': " + *problem + "; or give " + std::string(option));
    return std::nullopt;
  }
  return derived;
}

}  // namespace

CLI::App* add_compile_command(CLI::App& app, CompileArguments& args) {
  CLI::App* command = app.add_subcommand(
      "compile", "Compile a line and a train description into the simulator's scenario files");
  add_description_arguments(*command, args.line_file, args.train_file);
  // Options left unset keep the defaults of CompileArguments; the two names stay nullopt, which
  // makes compile_names derive them from the file names.
  command->add_option("--line-name", args.line_name,
                      "The line name (default: LINE's file name without _linea.txt)");
  command->add_option("--train-number", args.train_number,
                      "The train number (default: from TRAIN's file name)");
  command->add_option("--out", args.out_dir,
                      "Folder for the scenario files, created when missing (default: .)");
  command->add_flag("--no-track", args.no_track, "Do not compute or write the track file");
  command->add_flag("--keep-going", args.keep_going,
                    "Write the files even when a compile problem was recorded");
  command->add_flag("--strict", args.strict,
                    "Treat every warning as a problem: status 1, and no file written");
  add_encoding_option(*command, args.encoding);
  command->add_flag("--json", args.json,
                    "Print the outcome as one JSON object on standard output (docs/json.md), "
                    "and no diagnostic text");
  command->add_flag("--watch", args.watch,
                    "Compile again whenever either description is saved, until interrupted; a "
                    "save that does not compile leaves the files of the last one whole");
  return command;
}

std::optional<std::pair<std::string, std::string>> compile_names(const CompileArguments& args,
                                                                 CommandOutcome& outcome) {
  // The UTF-8 argument becomes a path before its file name is inspected, while the raw argument is
  // kept for the messages.
  const std::optional<std::string> line_name =
      resolve_name(outcome, args.line_name, line_name_from_file(path_from_utf8(args.line_file)),
                   "--line-name", "line name", args.line_file, "<line>_linea.txt");
  if (!line_name) return std::nullopt;
  // The train number's derivation and its shape both use the settled line name: for the line name
  // Roma, the shape shown to the author is Roma_<train>-.txt.
  const std::optional<std::string> train_number =
      resolve_name(outcome, args.train_number,
                   train_number_from_file(path_from_utf8(args.train_file), *line_name),
                   "--train-number", "train number", args.train_file, *line_name + "_<train>-.txt");
  if (!train_number) return std::nullopt;
  return std::pair{*line_name, *train_number};
}

int run_compile_command(const CompileArguments& args, CommandOutcome& outcome) {
  const auto names = compile_names(args, outcome);
  // A missing or unusable name ends the command with the usage status, after the complaint has
  // been recorded in outcome.
  if (!names) return outcome.finish(kExitUsage);
  // Each run of a watch is an outcome of its own.
  if (args.watch) return run_compile_watch(args, *names, [] { return true; });
  // Only the run's status is returned; its list of written files and its summary are not used
  // here.
  return run_one_compile(args, names->first, names->second, outcome).status;
}

}  // namespace tracciato
