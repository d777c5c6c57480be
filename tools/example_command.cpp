/*
 * Declares and runs the example subcommand, which writes the embedded scenario into a folder and
 * reports each written path. Without --force it first looks for files of the same names, and if
 * any exist it stops with the usage status before anything is written.
 */
#include "tools/example_command.h"

#include <CLI/CLI.hpp>

#include "platform/file_replace.h"
#include "platform/utf8_path.h"
#include "tools/console_output.h"
#include "tools/example_scenario.h"
#include "tools/exit_status.h"
#include "tools/json_outcome.h"

namespace tracciato {

CLI::App* add_example_command(CLI::App& app, ExampleArguments& args) {
  CLI::App* command = app.add_subcommand(
      "example", "Write the embedded scenario's line and train descriptions and its documents");
  command->add_option("--out", args.out_dir,
                      "Folder for the files, created when missing (default: .)");
  command->add_flag("--force", args.force, "Replace files of the same names");
  command->add_flag("--json", args.json,
                    "Print the outcome as one JSON object on standard output (docs/json.md)");
  return command;
}

int run_example_command(const ExampleArguments& args, CommandOutcome& outcome) {
  // An author's edited description under the usual name is work that a
  // second `example` must not wipe out unasked.
  if (!args.force) {
    const auto present = example_files_present(path_from_utf8(args.out_dir));
    // Every file already present is named before returning, so one run lists all of them rather
    // than only the first.
    for (const auto& path : present) {
      outcome.complain(utf8_of(path) + ": already exists; not replaced (--force replaces it)");
    }
    if (!present.empty()) return outcome.finish(kExitUsage);
  }
  try {
    // The names are known only once write_example_scenario returns; if it throws, the loop never
    // runs, so no path is recorded as written.
    for (const std::string& name : write_example_scenario(path_from_utf8(args.out_dir))) {
      const std::string path = utf8_of(path_from_utf8(args.out_dir) / name);
      outcome.wrote(path);
      if (!args.json) print_out(path + "\n");
    }
    return outcome.finish(kExitSuccess);
  } catch (const IoError& e) {
    outcome.complain(e.what());
    return outcome.finish(kExitIo);
  }
}

}  // namespace tracciato
