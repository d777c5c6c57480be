#include <new>

#include "driver/failure_message.h"
#include "driver/file_names.h"
#include "platform/file_replace.h"
#include "platform/staged_files.h"
#include "platform/utf8_path.h"
#include "text/windows1252.h"
#include "tools/author_compile.h"
#include "tools/author_findings.h"
#include "tools/compile_command.h"
#include "tools/compile_report.h"
#include "tools/console_output.h"
#include "tools/description_encoding.h"
#include "tools/encoding_option.h"
#include "tools/exit_status.h"
#include "tools/json_outcome.h"
#include "tools/scenario_names.h"

namespace tracciato {

// The diagnostics go to standard error (or into the JSON object on standard
// output), the files are written unless a problem keeps them back.
CompileRun run_one_compile(const CompileArguments& args, const std::string& line_name,
                           const std::string& train_number, CommandOutcome& outcome) {
  CompileRun run;
  AuthorDescriptions descriptions;
  try {
    const std::filesystem::path line = path_from_utf8(args.line_file);
    const std::filesystem::path train = path_from_utf8(args.train_file);
    descriptions = read_author_descriptions(line, train);
  } catch (const IoError& e) {
    outcome.complain(e.what());
    run.status = outcome.finish(kExitIo);
    run.summary = "not compiled: a description cannot be read";
    return run;
  }
  if (const auto problem = convert_descriptions(descriptions, args.encoding)) {
    report_encoding_problem(*problem, outcome);
    run.status = outcome.finish(kExitProblems);
    run.summary = "not compiled: a description is not " + args.encoding;
    return run;
  }
  const bool check_encoding = args.encoding != kUtf8Encoding;
  try {
    // Under --strict a warning fails the compile as an error does: nothing
    // is written unless the author asks to see the files anyway. Otherwise
    // the warnings are found after the compile, so that a description full
    // of them and the compile's model are not held at once.
    std::vector<Diagnostic> warnings;
    if (args.strict) warnings = description_warnings(descriptions, check_encoding);
    const bool warnings_fail = args.strict && !warnings.empty();
    const std::filesystem::path out_dir = path_from_utf8(args.out_dir);
    const AuthorCompileResult result =
        compile_author_scenario(descriptions, {.line_name = windows1252_name(line_name),
                                               .train_number = windows1252_name(train_number),
                                               .out_dir = out_dir,
                                               .track = !args.no_track,
                                               .keep_going = args.keep_going,
                                               .write = !warnings_fail || args.keep_going,
                                               .cuts_fail = args.strict});
    if (!args.strict) warnings = description_warnings(descriptions, check_encoding);
    add_compile_cuts(warnings, result);
    if (result.recovered) outcome.note(*result.recovered);
    const int status = findings_status(warnings, result, args.strict);
    if (!args.json) {
      print_findings(descriptions, warnings, result);
      if (args.strict && !warnings.empty() && result.written.empty() &&
          findings_status(warnings, result, false) == kExitSuccess) {
        outcome.note("--strict: the warnings fail the compile; no file written");
      }
    }
    const nlohmann::ordered_json fields = compile_report_fields(descriptions, result);
    for (const auto& [key, value] : fields.items()) outcome.set(key, value);
    for (const std::string& name : result.written) {
      run.written.push_back(windows1252_to_utf8(name));
      outcome.wrote(utf8_of(out_dir / file_name_path(name)));
    }
    const std::vector<Diagnostic> problems = compile_diagnostics(result);
    run.status = outcome.finish(status, [&](const JsonSink& out) {
      write_json_diagnostics(descriptions, warnings, problems, out);
    });
    const size_t errors = problems.size();
    run.summary = run.written.empty() ? "not compiled" : "compiled";
    if (errors != 0 || !warnings.empty()) {
      run.summary += " (" + diagnostic_summary(errors, warnings.size()) + ")";
    }
  } catch (const TargetRefused& e) {
    outcome.complain(e.what());
    run.status = outcome.finish(kExitUsage);
    run.summary = "not compiled: an output file is in the way";
  } catch (const IoError& e) {
    outcome.complain(file_failure_message(e, "run tracciato compile again"));
    run.status = outcome.finish(kExitIo);
    run.summary = "not written: a file cannot be written";
  } catch (const std::bad_alloc&) {
    throw;  // main tells of it, as of every command's
  } catch (const std::exception& e) {
    // The output layer refuses a name too long for the item file's 16-bit
    // length.
    outcome.complain(e.what());
    run.status = outcome.finish(kExitUsage);
    run.summary = "not compiled";
  }
  return run;
}

}  // namespace tracciato
