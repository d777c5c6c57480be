/*
 * Reads a self-installing package back. looks_like_program judges from a file's first bytes
 * whether it is a program, and so a package. inspect_package verifies the payload through
 * read_package and reports the scenario's names, the stub's platform and each document's size and
 * line count, as JSON fields or as text. With an extract folder it also writes the five documents
 * under their scenario file names. A damaged payload sets intact to false and finishes with
 * kExitDamaged before anything is extracted.
 */
#include "tools/package_inspection.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "driver/file_names.h"
#include "package/payload.h"
#include "platform/bounded_read.h"
#include "platform/file_replace.h"
#include "platform/utf8_path.h"
#include "text/windows1252.h"
#include "tools/author_compile.h"
#include "tools/console_output.h"
#include "tools/exit_status.h"
#include "tools/json_outcome.h"

namespace tracciato {
namespace {

// This order fixes the order of the extracted files, the JSON array and the text lines.
constexpr DocumentKind kKinds[] = {DocumentKind::kLineDescription, DocumentKind::kTrainDescription,
                                   DocumentKind::kNotes, DocumentKind::kSlowdownOrder,
                                   DocumentKind::kTimetable};

// Every document line ends with CR LF.
size_t line_count(const std::string& document) {
  // Only LF bytes are counted, so a CR LF line counts once; text after the last LF is not counted.
  return static_cast<size_t>(std::count(document.begin(), document.end(), '\n'));
}

}  // namespace

bool looks_like_program(const std::filesystem::path& file) {
  // Only a regular file is looked into: a pipe would wait for a writer.
  std::FILE* f = nullptr;
  try {
    // A path that is not a regular file, or cannot be opened, throws IoError and counts as not a
    // program.
    f = open_regular_file(file, "a package");
  } catch (const IoError&) {
    return false;
  }
  // Fewer than four bytes may be read; head keeps only those. A two-byte file "MZ" matches, but
  // ELF needs all four bytes.
  char start[4] = {};
  const size_t n = std::fread(start, 1, sizeof start, f);
  std::fclose(f);
  const std::string_view head(start, n);
  return head ==
             "\x7f"
             "ELF" ||
         head.substr(0, 2) == "MZ";
}

int inspect_package(const std::filesystem::path& file,
                    const std::optional<std::string>& extract_dir, CommandOutcome& outcome) {
  using Json = nlohmann::ordered_json;
  outcome.set("package", utf8_of(file));
  const auto read = read_package(file);
  if (const auto* damage = std::get_if<PackageDamage>(&read)) {
    outcome.set("intact", false);
    outcome.set("reason", damage->reason);
    outcome.complain(utf8_of(file) + ": this package is damaged and should be downloaded again (" +
                     damage->reason + ")");
    return outcome.finish(kExitDamaged);
  }
  const PackageContents& contents = std::get<PackageContents>(read);
  const InstallScenario& scenario = contents.scenario;
  const std::string platform(stub_platform(contents.stub_start));

  if (extract_dir) {
    // Extraction happens before the report, so the JSON's list of written files is complete.
    std::filesystem::create_directories(path_from_utf8(*extract_dir));
    for (DocumentKind kind : kKinds) {
      const std::filesystem::path to =
          path_from_utf8(*extract_dir) /
          file_name_path(document_file_name(kind, scenario.line_name, scenario.train_number));
      replace_file(to, scenario.document(kind));
      outcome.wrote(utf8_of(to));
    }
  }
  if (outcome.json()) {
    Json documents = Json::array();
    for (DocumentKind kind : kKinds) {
      const std::string& text = scenario.document(kind);
      // Names are stored as Windows-1252 and converted to UTF-8 only for display.
      documents.push_back({{"name", windows1252_to_utf8(document_file_name(kind, scenario.line_name,
                                                                           scenario.train_number))},
                           {"bytes", text.size()},
                           {"lines", line_count(text)}});
    }
    outcome.set("intact", true);
    outcome.set("line_name", windows1252_to_utf8(scenario.line_name));
    outcome.set("train_number", windows1252_to_utf8(scenario.train_number));
    outcome.set("platform", platform);
    outcome.set("stub_bytes", contents.stub_size);
    outcome.set("documents", std::move(documents));
  } else {
    std::string text = "package: line " + windows1252_to_utf8(scenario.line_name) + ", train " +
                       windows1252_to_utf8(scenario.train_number) + ", for " + platform +
                       " (install program " + std::to_string(contents.stub_size) +
                       " bytes); payload intact\n";
    for (DocumentKind kind : kKinds) {
      const std::string& doc = scenario.document(kind);
      text +=
          "  " +
          windows1252_to_utf8(document_file_name(kind, scenario.line_name, scenario.train_number)) +
          ": " + std::to_string(doc.size()) + " bytes, " + std::to_string(line_count(doc)) +
          (line_count(doc) == 1 ? " line\n" : " lines\n");
    }
    if (extract_dir) text += "documents written to " + *extract_dir + "\n";
    print_out(text);
  }
  return outcome.finish(kExitSuccess);
}

}  // namespace tracciato
