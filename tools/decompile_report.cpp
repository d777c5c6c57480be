#include "tools/decompile_report.h"

#include <nlohmann/json.hpp>

#include "text/windows1252.h"
#include "tools/compile_report.h"

namespace tracciato {
namespace {

// The fixed word for the JSON "reading" key. A value outside the four cases gives "".
std::string_view reading_word(ReadingEnd end) {
  switch (end) {
    case ReadingEnd::kComplete:
      return "complete";
    case ReadingEnd::kInTrain:
      return "stopped-in-train";
    case ReadingEnd::kInFeatures:
      return "stopped-in-line-features";
    case ReadingEnd::kInGeneral:
      return "stopped-in-line-general";
  }
  return "";
}

}  // namespace

std::string refusal_lines(const std::vector<Refusal>& refusals, const ScenarioSource& source) {
  std::string out;
  // A refusal at offset 12 gives a line beginning "FILE:byte 12: ", where FILE is the label
  // `source_file` picks for its file.
  for (const Refusal& r : refusals) {
    out += source_file(source, r.file) + ":byte " + std::to_string(r.offset) + ": " +
           refusal_place(r) + " " + r.field + " = " + r.stored + ": " + r.why + "\n";
  }
  return out;
}

std::string reading_note(const DecompileResult& result) {
  // Empty unless the records stopped reading, so the caller adds no note for a complete reading.
  if (!result.records.stops_reading()) return "";
  return "the files come from a compile that recorded a problem and stopped reading (its "
         "reading " +
         std::string(reading_end_words(result.records.end)) +
         "); the descriptions stop at the same record, marked with a comment: compile them with "
         "--keep-going";
}

nlohmann::ordered_json decompile_report_fields(const DecompileResult& result,
                                               const ScenarioSource& source) {
  nlohmann::ordered_json report;
  report["proven"] = result.proven;
  report["line_name"] = windows1252_to_utf8(result.line_name);
  report["train_number"] = windows1252_to_utf8(result.train_number);
  // "reading" is null when the result is not proven.
  report["reading"] = result.proven ? nlohmann::ordered_json(reading_word(result.records.end))
                                    : nlohmann::ordered_json();
  // Always an array, empty when nothing is refused. Each entry also carries "kind", which the text
  // lines leave out.
  nlohmann::ordered_json refusals = nlohmann::ordered_json::array();
  for (const Refusal& r : result.refusals) {
    refusals.push_back({{"file", source_file(source, r.file)},
                        {"kind", kind_name(r.file)},
                        {"record", r.record},
                        {"place", refusal_place(r)},
                        {"field", r.field},
                        {"offset", r.offset},
                        {"stored", r.stored},
                        {"why", r.why}});
  }
  report["refusals"] = refusals;
  return report;
}

}  // namespace tracciato
