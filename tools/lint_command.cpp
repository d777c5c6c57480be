/*
 * Lint over the two descriptions as read, with an optional pass that writes the suggested fixes
 * back to disk. run_lint_command reads and converts the files, lints them, and under --fix hands
 * the result to apply_lint_fixes, which rewrites only the files that changed and then lints again
 * so the report covers the text as it now stands. Without --json the findings go to standard error
 * as text; finish_lint_outcome always supplies the status and, under --json, the object.
 */
#include "tools/lint_command.h"

#include <CLI/CLI.hpp>

#include "platform/file_replace.h"
#include "platform/utf8_path.h"
#include "text/windows1252.h"
#include "tools/author_findings.h"
#include "tools/console_output.h"
#include "tools/description_encoding.h"
#include "tools/encoding_option.h"
#include "tools/json_outcome.h"
#include "tools/lint_fix.h"
#include "tools/lint_report.h"
#include "tools/scenario_names.h"
#include "tools/terminal_colour.h"

namespace tracciato {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The fixed text in the encoding the file was read in: UTF-8 keeps its
// byte-order mark, if it had one.
std::string in_file_encoding(const std::string& fixed, const std::string& original,
                             const std::string& encoding) {
  // Any encoding other than UTF-8 writes the working text back unchanged. For UTF-8, the
  // Windows-1252 working text is converted back to UTF-8, and a byte-order mark is restored only
  // if the file began with one when read.
  if (encoding != kUtf8Encoding) return fixed;
  const bool mark = original.rfind(kByteOrderMark, 0) == 0;
  return (mark ? std::string(kByteOrderMark) : std::string()) + windows1252_to_utf8(fixed);
}

// Applies the fixes of `result` to the files; the descriptions take the
// fixed texts. Returns the status to end with, or 0 to go on.
int apply_lint_fixes(AuthorDescriptions& descriptions, const AuthorDescriptions& originals,
                     const LintResult& result, const std::string& encoding,
                     CommandOutcome& outcome) {
  // Pointers into the two descriptions, so that a successful write can swap the fixed text into
  // place for the second lint.
  struct FixedFile {
    const std::filesystem::path* file;
    std::string* text;
    const std::string* original;
    std::vector<AppliedFix> applied;
    std::string fixed;
  };
  FixedFile files[] = {
      {&descriptions.line_file, &descriptions.line_text, &originals.line_text, {}, {}},
      {&descriptions.train_file, &descriptions.train_text, &originals.train_text, {}, {}}};
  // Both files are fixed from the same warning list; the description kind picks out the warnings
  // that belong to each file.
  files[0].fixed =
      apply_fixes(*files[0].text, Description::kLine, result.warnings, files[0].applied);
  files[1].fixed =
      apply_fixes(*files[1].text, Description::kTrain, result.warnings, files[1].applied);
  size_t count = 0;
  for (FixedFile& f : files) {
    // A file with no applied fix is neither rewritten nor reported as written.
    if (f.applied.empty()) continue;
    try {
      replace_file(*f.file, in_file_encoding(f.fixed, *f.original, encoding));
    } catch (const IoError& e) {
      // A failed write stops here, but a line file already replaced stays replaced; its path is
      // already in the outcome's written list.
      outcome.complain(e.what());
      return kExitIo;
    }
    outcome.wrote(utf8_of(*f.file));
    *f.text = std::move(f.fixed);
    for (const AppliedFix& a : f.applied) {
      print_err(utf8_of(*f.file) + ":" + std::to_string(a.site.line) + ":" +
                std::to_string(a.site.column) + ": fixed: '" + windows1252_to_utf8(a.was) +
                "' is now '" + windows1252_to_utf8(a.now) + "'\n");
    }
    count += f.applied.size();
  }
  // One fix in each file prints "tracciato lint: 2 fields fixed; what is left follows".
  print_err(count == 0
                ? "tracciato lint: nothing to fix\n"
                : "tracciato lint: " + std::to_string(count) +
                      (count == 1 ? " field fixed" : " fields fixed") + "; what is left follows\n");
  return kExitSuccess;
}

}  // namespace

CLI::App* add_lint_command(CLI::App& app, LintArguments& args) {
  CLI::App* command = app.add_subcommand("lint",
                                         "Check a line and a train description for records that "
                                         "are probably mistakes; writes nothing");
  add_description_arguments(*command, args.line_file, args.train_file);
  command->add_flag("--strict", args.strict, "Treat every warning as a problem: status 1");
  add_encoding_option(*command, args.encoding);
  command->add_flag("--json", args.json,
                    "Print the warnings and the compile's result as one JSON object on standard "
                    "output, and no diagnostic text");
  command->add_flag("--fix", args.fix,
                    "Apply every suggested fix (a mistyped key's 'did you mean') to the files, "
                    "each replaced whole, keeping its encoding and line ends; then report what is "
                    "left");
  return command;
}

int run_lint_command(const LintArguments& args, CommandOutcome& outcome) {
  AuthorDescriptions descriptions;
  try {
    descriptions =
        read_author_descriptions(path_from_utf8(args.line_file), path_from_utf8(args.train_file));
  } catch (const IoError& e) {
    outcome.complain(e.what());
    return outcome.finish(kExitIo);
  }
  // The copy is taken before convert_descriptions, so it keeps the bytes as read, including any
  // byte-order mark that in_file_encoding checks for. Without --fix it stays empty.
  const AuthorDescriptions originals = args.fix ? descriptions : AuthorDescriptions{};
  if (const auto problem = convert_descriptions(descriptions, args.encoding)) {
    report_encoding_problem(*problem, outcome);
    return outcome.finish(kExitProblems);
  }
  const auto [line_name, train_number] = analysis_names(args.line_file, args.train_file);
  // The warning for a description that reads as UTF-8 only makes sense when the text was declared
  // to be some other encoding.
  const bool check_encoding = args.encoding != kUtf8Encoding;
  LintResult result = lint_scenario(descriptions, line_name, train_number, check_encoding);
  if (args.fix) {
    // A nonzero status means a write failed; the run ends with the complaint already recorded.
    if (const int status =
            apply_lint_fixes(descriptions, originals, result, args.encoding, outcome)) {
      return outcome.finish(status);
    }
    // The report tells of the files as they now are.
    result = lint_scenario(descriptions, line_name, train_number, check_encoding);
  }
  // Under --json the findings appear only in the object, which is built from the same result.
  if (!args.json) print_findings(descriptions, result.warnings, result.compile);
  return finish_lint_outcome(descriptions, result, args.strict, outcome);
}

}  // namespace tracciato
