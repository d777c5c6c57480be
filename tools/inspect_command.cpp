/*
 * Declares and runs the inspect subcommand, which shows a scenario file's records or what a
 * package holds. Unless --kind is given, the path is first checked for a package. Otherwise it
 * goes through a read bounded by the file's kind, decoding, an optional check of the record range,
 * and then a table, a record listing or JSON. Read failures and folders that cannot be made end
 * with the I/O status, bytes that do not decode with the damaged status, and wrong options with
 * the usage status.
 */
#include "tools/inspect_command.h"

#include <CLI/CLI.hpp>

#include "authoring/inspect_report.h"
#include "authoring/scenario_decoding.h"
#include "platform/bounded_read.h"
#include "platform/file_replace.h"
#include "platform/utf8_path.h"
#include "tools/console_output.h"
#include "tools/exit_status.h"
#include "tools/json_outcome.h"
#include "tools/package_inspection.h"

namespace tracciato {

CLI::App* add_inspect_command(CLI::App& app, InspectArguments& args) {
  CLI::App* command = app.add_subcommand("inspect",
                                         "Show the records of a scenario file: cell file (.dat), "
                                         "item file (.sim) or track file (_linea.dat), or what a "
                                         "package holds");
  command->add_option("FILE", args.file, "The scenario file")->required();
  command->add_flag("--json", args.json,
                    "Print every field of every record as one JSON object on standard output "
                    "(docs/json.md)");
  command->add_option(
      "--cells", args.cells,
      "Only records A..B (cells of a cell file, entries of an item file, metres of a track file)");
  command->add_flag(
      "--nonzero", args.nonzero,
      "Leave out records with nothing in them (cells without an object or approach code)");
  command->add_flag("--records", args.records,
                    "Print the file as records, a change a line or two (for git's textconv): "
                    "runs of cells, objects, item entries, curves");
  command->add_option("--extract", args.extract,
                      "For a package: write its five documents into this folder");
  command->add_option("--kind", args.kind, "Read the file as this kind, whatever its name")
      ->check(CLI::IsMember({"cell", "item", "track"}));
  return command;
}

int run_inspect_command(const InspectArguments& args, CommandOutcome& outcome) {
  InspectOptions options;
  options.nonzero = args.nonzero;
  if (args.cells) {
    // A text that parse_record_range cannot read leaves options.range empty and stops the command
    // before any file is opened.
    options.range = parse_record_range(*args.cells);
    if (!options.range) {
      outcome.complain("--cells " + *args.cells + ": expected A..B, whole numbers from A up to B");
      return outcome.finish(kExitUsage);
    }
  }
  try {
    // A package begins as a program does; a scenario file never can (its
    // first byte is a cell kind, a record's name length or a track tag).
    const std::filesystem::path path = path_from_utf8(args.file);
    // When --kind is given, the file is never taken as a package, even if it begins the way a
    // program does.
    if (!args.kind && looks_like_program(path)) return inspect_package(path, args.extract, outcome);
    if (args.extract) {
      outcome.complain("--extract is for packages; " + args.file + " is not one");
      return outcome.finish(kExitUsage);
    }
    // Looked at before it is read: a folder, a pipe, a device or a file
    // larger than the longest line makes is refused at once.
    const std::optional<ScenarioFileKind> kind =
        args.kind ? kind_from_word(*args.kind) : kind_from_file_name(path);
    // The size limit comes from the kind when --kind or the file name gives one; otherwise it is
    // the largest size any scenario file can have.
    const std::string bytes = read_bounded_file(
        path, kind ? largest_file_size(*kind) : largest_scenario_file_size(),
        kind ? "a scenario " + std::string(kind_name(*kind)) + " file" : "a scenario file");
    const DecodedScenarioFile file =
        decode_named_file(path, bytes, args.kind ? kind : std::nullopt);
    if (options.range) {
      // A range wholly past the file's end is a mistake, not an empty table.
      const size_t records = file.kind == ScenarioFileKind::kCell   ? file.cells.size()
                             : file.kind == ScenarioFileKind::kItem ? file.items.size()
                                                                    : file.track.size();
      // Only a start at or past the record count is refused, and a range that starts inside the
      // file but runs past its end is accepted. For a file of 10 cells, --cells 12..20 is answered
      // with cells 0 to 9.
      if (options.range->first >= static_cast<int64_t>(records)) {
        const char* what = file.kind == ScenarioFileKind::kCell   ? "cells"
                           : file.kind == ScenarioFileKind::kItem ? "entries"
                                                                  : "metres";
        outcome.complain("--cells " + *args.cells + ": the file holds " + what + " 0 to " +
                         std::to_string(static_cast<int64_t>(records) - 1) +
                         " only; give a range within them");
        return outcome.finish(kExitUsage);
      }
    }
    if (args.json) {
      // The records' object keeps its keys, among those every command's has.
      nlohmann::ordered_json records = inspect_json_value(file, options);
      // Each value is moved rather than copied, because the records object is not used again.
      for (auto& [key, value] : records.items()) outcome.set(key, std::move(value));
    } else {
      // --records ignores --nonzero and the range, which only the table receives, but the range
      // has still been checked above.
      print_out(args.records ? inspect_records(file) : inspect_table(file, options));
    }
    return outcome.finish(kExitSuccess);
  } catch (const IoError& e) {
    outcome.complain(e.what());
    return outcome.finish(kExitIo);
  } catch (const std::filesystem::filesystem_error& e) {
    // The folder --extract names cannot be made.
    outcome.complain(utf8_of(e.path1()) + ": " + e.code().message());
    return outcome.finish(kExitIo);
  } catch (const DecodeError& e) {
    outcome.complain(args.file + ": " + e.what());
    // A file that does not decode ends with the damaged status, 3, and the message starts with the
    // path as the user typed it.
    return outcome.finish(kExitDamaged);
  }
}

}  // namespace tracciato
