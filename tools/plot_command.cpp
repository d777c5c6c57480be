/*
 * Implements plot. It reads both descriptions and converts them per --encoding, then compiles and
 * draws them through plot_author_scenario. Findings are printed and the compile's fields are set
 * as compile --json gives them. The SVG is written only when the result holds one; otherwise the
 * exit status comes from the findings and nothing is written. An IoError anywhere becomes status 4
 * with advice to run plot again.
 */
#include "tools/plot_command.h"

#include <CLI/CLI.hpp>

#include "driver/failure_message.h"
#include "platform/file_replace.h"
#include "platform/utf8_path.h"
#include "tools/author_findings.h"
#include "tools/compile_report.h"
#include "tools/console_output.h"
#include "tools/description_encoding.h"
#include "tools/encoding_option.h"
#include "tools/exit_status.h"
#include "tools/json_outcome.h"
#include "tools/route_plot_build.h"
#include "tools/scenario_names.h"
#include "tools/terminal_colour.h"

namespace tracciato {

CLI::App* add_plot_command(CLI::App& app, PlotArguments& args) {
  CLI::App* command = app.add_subcommand(
      "plot", "Draw the route of a line and a train description as one SVG file");
  add_description_arguments(*command, args.line_file, args.train_file);
  command->add_option("--out", args.out_file, "The SVG file to write, replaced when it exists")
      ->required();
  add_encoding_option(*command, args.encoding);
  command->add_flag("--json", args.json,
                    "Print the outcome as one JSON object on standard output (docs/json.md), "
                    "and no diagnostic text");
  return command;
}

int run_plot_command(const PlotArguments& args, CommandOutcome& outcome) {
  try {
    AuthorDescriptions descriptions =
        read_author_descriptions(path_from_utf8(args.line_file), path_from_utf8(args.train_file));
    if (const auto problem = convert_descriptions(descriptions, args.encoding)) {
      report_encoding_problem(*problem, outcome);
      return outcome.finish(kExitProblems);
    }
    // Plot has no name options, so the names always come from the two file names.
    const DrawingNames names = drawing_names(args.line_file, args.train_file);
    std::vector<Diagnostic> warnings =
        description_warnings(descriptions, args.encoding != kUtf8Encoding);
    const RoutePlotResult result =
        plot_author_scenario(descriptions, names.line_name, names.train_number);
    // The compile's cuts join the description warnings, so both appear in the printed findings and
    // the JSON diagnostics.
    add_compile_cuts(warnings, result.compile);
    if (!args.json) print_findings(descriptions, warnings, result.compile);
    // The compile's verdict, as `compile --json` gives it.
    const nlohmann::ordered_json fields = compile_report_fields(descriptions, result.compile);
    for (const auto& [key, value] : fields.items()) outcome.set(key, value);
    const std::vector<Diagnostic> problems = compile_diagnostics(result.compile);
    const JsonWriter diagnostics = [&](const JsonSink& out) {
      write_json_diagnostics(descriptions, warnings, problems, out);
    };
    if (!result.svg) {
      // Without a drawing, findings_status turns the warnings and the compile's verdict into the
      // status; the JSON still carries the diagnostics.
      return outcome.finish(findings_status(warnings, result.compile, false), diagnostics);
    }
    const std::filesystem::path out = path_from_utf8(args.out_file);
    // Runs before replace_file, so the output path is compared with the descriptions before
    // anything is written.
    refuse_to_replace_descriptions(descriptions, out);
    replace_file(out, *result.svg);
    // The path is recorded and printed as given, not normalised.
    outcome.wrote(args.out_file);
    if (!args.json) print_out(args.out_file + "\n");
    return outcome.finish(kExitSuccess, diagnostics);
  } catch (const IoError& e) {
    outcome.complain(file_failure_message(e, "run tracciato plot again"));
    return outcome.finish(kExitIo);
  }
}

}  // namespace tracciato
