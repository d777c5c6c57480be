#include "tools/decompile_command.h"

#include <CLI/CLI.hpp>
#include <system_error>

#include "authoring/decompile.h"
#include "driver/file_names.h"
#include "driver/install_scenario.h"
#include "package/payload.h"
#include "platform/file_replace.h"
#include "platform/staged_files.h"
#include "platform/utf8_path.h"
#include "text/windows1252.h"
#include "tools/console_output.h"
#include "tools/decompile_report.h"
#include "tools/exit_status.h"
#include "tools/json_outcome.h"
#include "tools/package_inspection.h"
#include "tools/scenario_names.h"
#include "tools/scenario_sources.h"

namespace tracciato {
namespace {

namespace fs = std::filesystem;

// A file to write: where, and its bytes.
struct Output {
  fs::path path;
  std::string bytes;
};

// Writes the files all together or not at all; none replaces a file of the
// same name unless asked to. Returns the status.
int write_outputs(const DecompileArguments& args, const std::vector<Output>& outputs,
                  CommandOutcome& outcome) {
  const fs::path folder = path_from_utf8(args.out_dir);
  // Every output is checked before any is written, so each file in the way gets its own complaint,
  // and then `kExitUsage` is returned with nothing written.
  if (!args.force) {
    bool present = false;
    for (const Output& out : outputs) {
      std::error_code ec;
      // With an error code, `exists` returns false on failure, so a path that cannot be checked
      // counts as absent.
      if (fs::exists(out.path, ec)) {
        outcome.complain(utf8_of(out.path) +
                         ": already exists; not replaced (--force replaces it)");
        present = true;
      }
    }
    if (present) return kExitUsage;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  // A folder that cannot be created throws `IoError` before any file is staged.
  if (ec) throw IoError(folder, ec.message());
  StagedReplacement replacement(folder);
  // Staging first and committing once keeps the files together. `wrote` is recorded only after
  // `commit` returns, so a throwing commit lists no file.
  for (const Output& out : outputs) replacement.stage(out.path, out.bytes);
  replacement.commit();
  for (const Output& out : outputs) outcome.wrote(utf8_of(out.path));
  return kExitSuccess;
}

// The names must name files: a name a compile never takes (empty, holding
// a path separator) is refused as the field that holds it.
void refuse_unusable_names(DecompileResult& result) {
  // Index 0 is the line name and index 1 the train number, and this picks the identity field each
  // refusal names.
  const std::string names[2] = {result.line_name, result.train_number};
  for (int i = 0; i < 2; ++i) {
    const std::string utf8 = windows1252_to_utf8(names[i]);
    const std::optional<std::string> problem = scenario_name_problem(utf8);
    if (!problem) continue;
    result.proven = false;
    // Each refusal goes to the front. If both names fail, the train number's refusal ends up ahead
    // of the line name's, and both come before the read-back's own refusals. Either failure clears
    // `proven`, so nothing is written.
    result.refusals.insert(
        result.refusals.begin(),
        Refusal{ScenarioFileKind::kItem, i == 0 ? kLineIdentity : kTrainIdentity, "name", 0,
                "\"" + utf8 + "\"", "no description file can be named so: " + *problem});
  }
}

// Under `--json` it only adds the fields to the outcome's object. Otherwise an unproven result
// prints its refusal lines and a count ("1 field", "3 fields"), and a proven one prints the
// written paths on standard output with any notes. Every branch ends in `outcome.finish`.
int report(const DecompileArguments& args, const DecompileResult& result,
           const ScenarioSource& source, CommandOutcome& outcome, int status) {
  if (args.json) {
    const nlohmann::ordered_json fields = decompile_report_fields(result, source);
    for (const auto& [key, value] : fields.items()) outcome.set(key, value);
  } else if (!result.proven) {
    print_err(refusal_lines(result.refusals, source));
    outcome.note(std::to_string(result.refusals.size()) +
                 (result.refusals.size() == 1 ? " field" : " fields") +
                 " no description gives; nothing written");
  } else {
    for (const std::string& path : outcome.written()) print_out(path + "\n");
    if (const std::string note = reading_note(result); !note.empty()) {
      outcome.note("note: " + note);
    }
    // Without a track file, the descriptions compile to the same files only with `--no-track`.
    if (!source.files.track) {
      outcome.note(
          "note: the scenario has no track file; compile the descriptions with --no-track "
          "for the same files");
    }
  }
  return outcome.finish(status);
}

int decompile_files(const DecompileArguments& args, CommandOutcome& outcome) {
  const ScenarioSource source = read_scenario_files(args.sources);
  DecompileResult result = decompile_scenario(source.files);
  // Runs before the proof check so that an unusable name stops the write like any other refusal.
  refuse_unusable_names(result);
  if (!result.proven) return report(args, result, source, outcome, kExitProblems);
  const ScenarioFileNames names = scenario_file_names(result.line_name, result.train_number);
  const fs::path folder = path_from_utf8(args.out_dir);
  const int status =
      write_outputs(args,
                    {{folder / file_name_path(names.line_description), result.line_text},
                     {folder / file_name_path(names.train_description), result.train_text}},
                    outcome);
  // A refused write finishes without `report`, so no result fields are set.
  if (status != kExitSuccess) return outcome.finish(status);
  return report(args, result, source, outcome, kExitSuccess);
}

// The documents a package's path writes, in this order: both descriptions, then the other three.
constexpr DocumentKind kDocuments[] = {DocumentKind::kLineDescription,
                                       DocumentKind::kTrainDescription, DocumentKind::kNotes,
                                       DocumentKind::kSlowdownOrder, DocumentKind::kTimetable};

// A package carries its descriptions and documents; its own compile, as
// the install program runs it, must read back to them before they are
// written out.
int decompile_package(const DecompileArguments& args, const fs::path& file,
                      CommandOutcome& outcome) {
  // The read gives either `PackageDamage`, which ends with `kExitDamaged`, or `PackageContents`.
  const auto read = read_package(file);
  if (const auto* damage = std::get_if<PackageDamage>(&read)) {
    outcome.complain(utf8_of(file) + ": this package is damaged (" + damage->reason + ")");
    return outcome.finish(kExitDamaged);
  }
  const InstallScenario& scenario = std::get<PackageContents>(read).scenario;
  ScenarioSource source;
  // All three source labels name the package, so every refusal line points at it.
  source.cell_file = source.item_file = source.track_file = utf8_of(file) + " (its own compile)";
  const std::optional<ScenarioFiles> compiled =
      compile_in_memory(scenario.document(DocumentKind::kLineDescription),
                        scenario.document(DocumentKind::kTrainDescription), scenario.line_name,
                        scenario.train_number, true);
  // A compile that gives no files is both complained of and recorded as a problems failure, and
  // ends with `kExitProblems`.
  if (!compiled) {
    const std::string sentence =
        utf8_of(file) + ": the package's own compile stops before it writes a file";
    outcome.complain(sentence);
    outcome.fail(FailureKind::kProblems, sentence);
    return outcome.finish(kExitProblems);
  }
  source.files = *compiled;
  const DecompileResult result = decompile_scenario(source.files);
  if (!result.proven) return report(args, result, source, outcome, kExitProblems);
  std::vector<Output> outputs;
  const fs::path folder = path_from_utf8(args.out_dir);
  // The bytes written are the package's own documents. The read-back only proves them and supplies
  // none of these bytes.
  for (const DocumentKind kind : kDocuments) {
    outputs.push_back({folder / file_name_path(document_file_name(kind, scenario.line_name,
                                                                  scenario.train_number)),
                       scenario.document(kind)});
  }
  const int status = write_outputs(args, outputs, outcome);
  if (status != kExitSuccess) return outcome.finish(status);
  return report(args, result, source, outcome, kExitSuccess);
}

}  // namespace

CLI::App* add_decompile_command(CLI::App& app, DecompileArguments& args) {
  CLI::App* command = app.add_subcommand(
      "decompile",
      "Write the line and train descriptions that compile back to a scenario's files, byte for "
      "byte; or the descriptions and documents a package carries");
  // Takes one to three values: a folder, a package, or the cell and item files with an optional
  // track file.
  command
      ->add_option("SOURCE", args.sources,
                   "The scenario's folder; or its cell file (.dat), item file (.sim) and, when it "
                   "has one, track file (_linea.dat); or a package")
      ->required()
      ->expected(1, 3);
  command->add_option("--out", args.out_dir,
                      "Folder for the descriptions, created when missing (default: .)");
  command->add_flag("--force", args.force, "Replace files of the same names");
  command->add_flag("--json", args.json,
                    "Print the outcome as one JSON object on standard output (docs/json.md): "
                    "what was written, or every field no description gives");
  return command;
}

int run_decompile_command(const DecompileArguments& args, CommandOutcome& outcome) {
  return with_scenario_errors(outcome, [&] {
    if (args.sources.size() == 1) {
      const fs::path path = path_from_utf8(args.sources.front());
      std::error_code ec;
      if (fs::is_regular_file(path, ec) && looks_like_program(path)) {
        return decompile_package(args, path, outcome);
      }
    }
    return decompile_files(args, outcome);
  });
}

}  // namespace tracciato
