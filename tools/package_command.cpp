/*
 * Builds self-installing scenario packages. run_package_command resolves and checks the line name
 * and train number, then reads the two descriptions and the three driver documents. It compiles
 * them in memory the way compile does, on the same bytes the package will carry. Only when that
 * compile has no stop, no error code and, under --strict, no warning are stubs found and read for
 * every target. Every stub and every output path is checked against the inputs before any package
 * is written. Each failure goes through the shared CommandOutcome, whose finish gives the exit
 * status.
 */
#include "tools/package_command.h"

#include <CLI/CLI.hpp>
#include <new>
#include <nlohmann/json.hpp>
#include <system_error>
#include <variant>

#include "documents/author_document.h"
#include "driver/failure_message.h"
#include "driver/install_scenario.h"
#include "package/package_writer.h"
#include "package/payload.h"
#include "platform/bounded_read.h"
#include "platform/file_replace.h"
#include "platform/platform.h"
#include "platform/staged_files.h"
#include "platform/utf8_path.h"
#include "tools/author_compile.h"
#include "tools/author_findings.h"
#include "tools/compile_report.h"
#include "tools/console_output.h"
#include "tools/description_encoding.h"
#include "tools/encoding_option.h"
#include "tools/exit_status.h"
#include "tools/json_outcome.h"
#include "tools/scenario_names.h"
#include "tools/terminal_colour.h"

namespace tracciato {
namespace {

// Named in the IoError message so the author is told which command to run again.
constexpr std::string_view kCommand = "tracciato package";

// What differs per platform: the stub file looked for and the suffix of the package's file name.
// For line L1 and train 42, Linux gives L1_42 and Windows gives L1_42.exe.
struct Target {
  std::string platform;   // linux or windows
  std::string stub_name;  // the stub's file name
  std::string suffix;     // of the package's file name
};

const Target kLinux{"linux", "tracciato-stub", ""};
const Target kWindows{"windows", "tracciato-stub.exe", ".exe"};

// The name given or taken from the file name, in UTF-8; nullopt after
// saying why it cannot name a scenario.
std::optional<std::string> resolve_name(CommandOutcome& outcome,
                                        const std::optional<std::string>& given,
                                        const std::optional<std::string>& derived,
                                        std::string_view option, std::string_view file) {
  // A given name wins even when one can be derived; both kinds pass the same two checks below.
  std::optional<std::string> name = given ? given : derived;
  if (!name) {
    outcome.complain("cannot take the name from '" + std::string(file) + "'; give " +
                     std::string(option));
    return std::nullopt;
  }
  // portable_name_problem signals trouble with a non-empty string and code_page_problem with an
  // engaged optional; only the first problem found is reported.
  if (const std::string problem = portable_name_problem(*name); !problem.empty()) {
    outcome.complain(std::string(option) + " '" + *name + "': " + problem);
    return std::nullopt;
  }
  if (const auto problem = code_page_problem(*name)) {
    outcome.complain(std::string(option) + " '" + *name + "': " + *problem);
    return std::nullopt;
  }
  return name;
}

// The word is empty when --target is absent, and that falls through to the platform this tool was
// built for. With "all", Linux comes first, which fixes the order of stubs, outputs and writes.
std::vector<Target> targets_of(const std::string& word) {
  if (word == "linux") return {kLinux};
  if (word == "windows") return {kWindows};
  if (word == "all") return {kLinux, kWindows};
#ifdef _WIN32
  return {kWindows};
#else
  return {kLinux};
#endif
}

// The stub for `target`, or nullopt after naming every place looked.
std::optional<std::filesystem::path> find_stub(CommandOutcome& outcome, const Target& target,
                                               const std::optional<std::string>& given,
                                               size_t target_count) {
  std::vector<std::filesystem::path> places;
  // With several targets --stub is not used here; run_package_command refuses that combination
  // before any stub is sought.
  if (given && target_count == 1) {
    places.push_back(path_from_utf8(*given));
  } else {
    places = stub_search_places(program_file(), target.stub_name);
  }
  for (const auto& place : places) {
    // The error code is discarded, so a place that cannot be examined counts as absent. The first
    // regular file in order wins: beside the tool before the installed layout.
    std::error_code ec;
    if (std::filesystem::is_regular_file(place, ec)) return place;
  }
  std::string looked;
  // Every place looked at is listed, one per indented line, so the author sees where to put the
  // stub.
  for (const auto& place : places) looked += "\n  " + utf8_of(place);
  outcome.complain("no " + target.platform + " install stub (" + target.stub_name +
                   "); looked at:" + looked +
                   "\ngive its path with --stub, or build it (target tracciato-stub)");
  return std::nullopt;
}

// Reads the driver's three documents and converts each to the form the
// package writes: Windows-1252 or UTF-8 with any line ends, written as
// Windows-1252 CR LF lines. nullopt after telling the author which character
// cannot be carried.
std::optional<std::array<std::string, 3>> read_driver_documents(const PackageArguments& args,
                                                                CommandOutcome& outcome) {
  // This order (notes, slowdown order, timetable) is the order the documents take in
  // InstallScenario below.
  const std::string* files[3] = {&args.notes_file, &args.slowdown_order_file, &args.timetable_file};
  std::array<std::string, 3> documents;
  for (size_t i = 0; i < 3; ++i) {
    // An IoError from reading is not caught here; run_package_command reports it as a read failure
    // with kExitIo.
    auto bytes = author_document_bytes(
        read_bounded_file(path_from_utf8(*files[i]), kLargestDescription, "a document"));
    if (const auto* problem = std::get_if<DocumentCharacterProblem>(&bytes)) {
      // The problem goes both to standard error as file:line:column and into the outcome. The
      // first faulty document stops the loop, so later ones are not read.
      print_err(*files[i] + ":" + std::to_string(problem->line) + ":" +
                std::to_string(problem->column) + ": error: " + problem->message + "\n");
      report_text_problem(outcome, *files[i], static_cast<int32_t>(problem->line),
                          static_cast<int32_t>(problem->column), problem->message);
      return std::nullopt;
    }
    // Without a character problem the variant holds the converted bytes.
    documents[i] = std::get<std::string>(std::move(bytes));
  }
  return documents;
}

// The stub of every target, read and checked against its platform before
// anything is written. nullopt after saying which is wrong and why.
std::optional<std::vector<std::string>> read_stubs(
    CommandOutcome& outcome, const std::vector<Target>& targets,
    const std::vector<std::filesystem::path>& paths) {
  std::vector<std::string> stubs;
  for (size_t i = 0; i < targets.size(); ++i) {
    // Each stub is read whole, up to kLargestPackage, so it can be checked before anything is
    // written.
    std::string bytes = read_bounded_file(paths[i], kLargestPackage, "an install stub");
    const std::string_view platform = targets[i].platform == "linux" ? "Linux" : "Windows";
    // Any stub that fails its platform check ends the loop, so one wrong stub means no package for
    // any target.
    if (const auto problem = stub_problem(bytes, platform)) {
      outcome.complain(utf8_of(paths[i]) + ": " + *problem + "; give the " + std::string(platform) +
                       " stub (" + targets[i].stub_name + ") with --stub, or another --target");
      return std::nullopt;
    }
    stubs.push_back(std::move(bytes));
  }
  return stubs;
}

// The input a package written to `out` would replace: a document or a stub
// of its own, which the author would lose. nullopt when none.
std::optional<std::string> input_in_the_way(const PackageArguments& args,
                                            const std::vector<std::filesystem::path>& stubs,
                                            const std::filesystem::path& out) {
  // The five documents and every stub are the inputs. A package path that does not exist yet
  // cannot match, since equivalent then reports false with the error code set.
  std::vector<std::filesystem::path> inputs = stubs;
  for (const std::string* file : {&args.line_file, &args.train_file, &args.notes_file,
                                  &args.slowdown_order_file, &args.timetable_file}) {
    inputs.push_back(path_from_utf8(*file));
  }
  for (const auto& input : inputs) {
    std::error_code ec;
    if (std::filesystem::equivalent(out, input, ec)) {
      return "--out: the package " + utf8_of(out) + " would replace " + utf8_of(input) +
             ", one of its own inputs; nothing was written: give another --out";
    }
  }
  return std::nullopt;
}

}  // namespace

// Example: a tool at /opt/t/bin/tracciato and stub tracciato-stub give /opt/t/bin/tracciato-stub,
// then /opt/t/lib/tracciato/tracciato-stub after lexical normalisation.
std::vector<std::filesystem::path> stub_search_places(const std::filesystem::path& tool,
                                                      const std::string& stub_name) {
  const std::filesystem::path folder = tool.parent_path();
  return {folder / stub_name, (folder / ".." / "lib" / "tracciato" / stub_name).lexically_normal()};
}

CLI::App* add_package_command(CLI::App& app, PackageArguments& args) {
  CLI::App* command = app.add_subcommand(
      "package", "Make a self-installing package of a scenario, for Linux and for Windows");
  add_description_arguments(*command, args.line_file, args.train_file);
  command->add_option("--notes", args.notes_file, "The notes for the driver")->required();
  command->add_option("--slowdown-order", args.slowdown_order_file, "The slowdown order")
      ->required();
  command->add_option("--timetable", args.timetable_file, "The timetable sheet")->required();
  command->add_option("--line-name", args.line_name,
                      "The line name (default: LINE's file name without _linea.txt)");
  command->add_option("--train-number", args.train_number,
                      "The train number (default: from TRAIN's file name)");
  // IsMember limits the word. Leaving the option out keeps target empty, which targets_of maps to
  // this platform.
  command->add_option("--target", args.target, "linux, windows or all (default: this platform)")
      ->check(CLI::IsMember({"linux", "windows", "all"}));
  command->add_option("--stub", args.stub,
                      "The install stub to use (default: beside the tool, then ../lib/tracciato)");
  command->add_option("--out", args.out_dir,
                      "Folder for the packages, created when missing (default: .)");
  command->add_flag("--strict", args.strict,
                    "Treat every warning as a problem, as compile does: status 1, no package");
  add_encoding_option(*command, args.encoding);
  command->add_flag("--json", args.json,
                    "Print the outcome as one JSON object on standard output (docs/json.md)");
  return command;
}

int run_package_command(const PackageArguments& args, CommandOutcome& outcome) {
  // The line name comes first because deriving the train number from TRAIN's file name needs it.
  const auto line_name =
      resolve_name(outcome, args.line_name, line_name_from_file(path_from_utf8(args.line_file)),
                   "--line-name", args.line_file);
  if (!line_name) return outcome.finish(kExitUsage);
  const auto train_number =
      resolve_name(outcome, args.train_number,
                   train_number_from_file(path_from_utf8(args.train_file), *line_name),
                   "--train-number", args.train_file);
  if (!train_number) return outcome.finish(kExitUsage);
  // The names are recorded before the installed-name check, so the JSON carries them even when
  // that check fails.
  outcome.set("line_name", *line_name);
  outcome.set("train_number", *train_number);
  // The check runs on the Windows-1252 forms, the names as the installed files will hold them.
  if (const std::string problem =
          installed_names_problem(windows1252_name(*line_name), windows1252_name(*train_number));
      !problem.empty()) {
    outcome.complain(problem);
    return outcome.finish(kExitUsage);
  }
  const std::vector<Target> targets = targets_of(args.target);
  // Refused before any file is read, since one --stub cannot serve two platforms.
  if (args.stub && targets.size() > 1) {
    outcome.complain("--stub names one stub; give --target linux or --target windows with it");
    return outcome.finish(kExitUsage);
  }

  try {
    // The descriptions exactly as `tracciato compile` takes them: the same
    // encoding rule, the same warnings, the same --strict.
    AuthorDescriptions descriptions;
    std::optional<std::array<std::string, 3>> documents;
    // Only IoErrors from reading the inputs land here as "cannot read". Later ones reach the outer
    // handler, which formats them with file_failure_message.
    try {
      descriptions =
          read_author_descriptions(path_from_utf8(args.line_file), path_from_utf8(args.train_file));
      documents = read_driver_documents(args, outcome);
    } catch (const IoError& e) {
      outcome.complain("cannot read " + std::string(e.what()));
      return outcome.finish(kExitIo);
    }
    // A document character problem ends the run before the descriptions' encoding is checked.
    if (!documents) return outcome.finish(kExitProblems);
    // convert_descriptions works on descriptions in place, following --encoding. From here on they
    // are the bytes both the compile and the package use.
    if (const auto problem = convert_descriptions(descriptions, args.encoding)) {
      report_encoding_problem(*problem, outcome);
      return outcome.finish(kExitProblems);
    }
    // The package carries the names as the simulator's files hold them, and
    // the descriptions as the compile below reads them.
    InstallScenario scenario{windows1252_name(*line_name),
                             windows1252_name(*train_number),
                             {descriptions.line_text, descriptions.train_text, (*documents)[0],
                              (*documents)[1], (*documents)[2]}};

    AuthorCompileOptions compile_only;
    compile_only.line_name = scenario.line_name;
    compile_only.train_number = scenario.train_number;
    // The compile only judges the scenario; it writes no files.
    compile_only.write = false;
    const AuthorCompileResult result = compile_author_scenario(descriptions, compile_only);
    std::vector<Diagnostic> warnings =
        description_warnings(descriptions, args.encoding != kUtf8Encoding);
    add_compile_cuts(warnings, result);
    // The compile's verdict, as `compile --json` gives it.
    const nlohmann::ordered_json fields = compile_report_fields(descriptions, result);
    for (const auto& [key, value] : fields.items()) outcome.set(key, value);
    const std::vector<Diagnostic> problems = compile_diagnostics(result);
    // The writer captures the locals by reference and is handed to every finish call below, so the
    // JSON lists the warnings and problems on each later exit.
    const JsonWriter diagnostics = [&](const JsonSink& out) {
      write_json_diagnostics(descriptions, warnings, problems, out);
    };
    const bool warnings_fail = args.strict && !warnings.empty();
    if (!args.json) print_findings(descriptions, warnings, result);
    // A compile stop, an error code or a strict warning each fail the package. The note names
    // --strict only when the warnings alone are the cause.
    if (result.stop != CompileStop::kNone || result.error_code != 0 || warnings_fail) {
      if (!args.json) {
        outcome.note(warnings_fail && result.stop == CompileStop::kNone && result.error_code == 0
                         ? "--strict: the warnings fail the package; no package written"
                         : "the scenario does not compile cleanly; no package written");
      }
      return outcome.finish(kExitProblems, diagnostics);
    }

    // Stubs are sought only once the scenario compiles, so a missing stub is never reported for a
    // broken scenario.
    std::vector<std::filesystem::path> stubs;
    for (const Target& target : targets) {
      const auto stub = find_stub(outcome, target, args.stub, targets.size());
      if (!stub) return outcome.finish(kExitUsage, diagnostics);
      stubs.push_back(*stub);
    }
    const std::optional<std::vector<std::string>> stub_bytes = read_stubs(outcome, targets, stubs);
    if (!stub_bytes) return outcome.finish(kExitUsage, diagnostics);
    const std::filesystem::path out_dir = path_from_utf8(args.out_dir);
    std::error_code ec;
    // An existing folder is not an error; any other failure becomes an IoError with the folder's
    // path.
    std::filesystem::create_directories(out_dir, ec);
    if (ec) throw IoError(out_dir, ec.message(), ec.value());
    std::vector<std::filesystem::path> outs;
    for (const Target& target : targets) {
      // The file name uses the UTF-8 names, while the package's content carries the Windows-1252
      // forms.
      outs.push_back(out_dir / path_from_utf8(*line_name + "_" + *train_number + target.suffix));
      // Every output is checked before the first write, so a clash on the second target leaves no
      // package at all.
      if (const auto problem = input_in_the_way(args, stubs, outs.back())) {
        outcome.complain(*problem);
        return outcome.finish(kExitUsage, diagnostics);
      }
    }
    for (size_t i = 0; i < targets.size(); ++i) {
      const std::filesystem::path& out = outs[i];
      write_package_of_stub((*stub_bytes)[i], scenario, out);
      outcome.wrote(utf8_of(out));
      if (!args.json) print_out(utf8_of(out) + "\n");
    }
    return outcome.finish(kExitSuccess, diagnostics);
  } catch (const TargetRefused& e) {
    outcome.complain(e.what());
    return outcome.finish(kExitUsage);
  } catch (const IoError& e) {
    outcome.complain(file_failure_message(e, "run " + std::string(kCommand) + " again"));
    return outcome.finish(kExitIo);
  } catch (const std::bad_alloc&) {
    throw;  // main tells of it, as of every command's
  } catch (const std::exception& e) {
    outcome.complain(e.what());
  }
  return outcome.finish(kExitUsage);
}

}  // namespace tracciato
