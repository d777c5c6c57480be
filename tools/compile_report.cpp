/*
 * Turns the compile's recorded problem, the problems found on reading past it and any stop into
 * error diagnostics. It renders them with the author's warnings either as text for people or as
 * one JSON object. compile_diagnostics is the single source for both: write_compile_messages
 * renders its output interleaved with the warnings in text order. write_compile_report_json writes
 * the compile's own keys, then streams the same diagnostics as a JSON array. IndexedDescriptions
 * holds the line indexes and, after measure_fields, the field lengths that rendering and JSON read
 * through its sources.
 */
#include "tools/compile_report.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "compiler/diagnostics.h"
#include "platform/utf8_path.h"
#include "text/windows1252.h"
#include "tools/diagnostic_format.h"

namespace tracciato {
std::string_view stop_sentence(CompileStop stop) {
  // kNone breaks out to the empty string after the switch; a value outside the listed enumerators
  // gets the same empty string.
  switch (stop) {
    case CompileStop::kNone:
      break;
    case CompileStop::kReserved1250:
      return "stop 1250: route cell 1 (objects from -24 to 24 m) or item 85 already holds a "
             "value where 610 and 5121 go; no file written";
    case CompileStop::kReserved1251:
      return "stop 1251: route cell 1 or item 85 already holds a value where the competition "
             "codes go; no file written";
    case CompileStop::kNoRoute:
      return "stop: the reading ended before the line length was known, so there are no route "
             "cells to complete and write; no file written";
  }
  return "";
}

namespace {

// The site people are pointed at: the field of the record that caused the
// code. A result made without a compile may carry only the site where the
// position came from.
const ErrorSite& reported_site(const AuthorCompileResult& result) {
  // code_site wins whenever it names a description, even when error_site names the other one.
  return result.code_site.description != Description::kNone ? result.code_site : result.error_site;
}

// Codes recorded with no position of their own: the position the model
// holds then is a leftover, not the place of the problem.
bool has_position(int32_t code) {
  // The codes listed here give false, so problem_diagnostic attaches no position to them; every
  // other code keeps the position recorded with it.
  switch (code) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 10:
    case 24:
    case 25:
    case 101:
    case 102:
    case 103:
      return false;
    default:
      return true;
  }
}

// A line code 15 does not end the compile: the train phase reads on, and its
// first signal or slowdown ends the reading with its own position, which the
// scenario's record of the problem then holds.
std::string later_position_note(int32_t position) {
  // With position 1200, the note ends in "this record's position, 1200 m".
  return "the reading went on into the train description up to its first signal or slowdown, "
         "here: the scenario records the problem with this record's position, " +
         std::to_string(position) + " m";
}

std::optional<Diagnostic> stop_diagnostic(const AuthorCompileResult& result) {
  if (result.stop == CompileStop::kNone) return std::nullopt;
  Diagnostic d;
  d.severity = Severity::kError;
  d.description = Description::kLine;
  // The no-route stop has no code and no site; it stays an error on the line description and
  // carries only its sentence.
  if (result.stop == CompileStop::kNoRoute) {
    d.message = std::string(stop_sentence(result.stop));
    return d;
  }
  // Only the two reserved stops reach this line, so any stop other than kReserved1250 here is
  // 1251.
  d.code = result.stop == CompileStop::kReserved1250 ? 1250 : 1251;
  d.message = std::string(error_message(d.code)) + "; no file written";
  // Without a known stop site, the diagnostic stays on the line description with no field, and the
  // advice to move the object is left out because there is no record to point at.
  if (result.stop_site.description != Description::kNone) {
    d.description = result.stop_site.description;
    d.site = {result.stop_site.line, result.stop_site.column};
    d.message = std::string(d.message) +
                ": this record placed the object in route cell 1; move it 50 m or more from the "
                "origin";
  }
  return d;
}

}  // namespace

namespace {

Diagnostic problem_diagnostic(const RecordedProblem& problem) {
  // Uses the same preference as reported_site: the field that caused the code when it is known,
  // otherwise the site the position came from.
  const ErrorSite& site =
      problem.code_site.description != Description::kNone ? problem.code_site : problem.error_site;
  Diagnostic d;
  d.severity = Severity::kError;
  d.code = problem.code;
  d.description = site.description;
  d.site = {site.line, site.column};
  const bool positioned = has_position(problem.code);
  // The position belongs to another record when the reading went on.
  const bool elsewhere = problem.error_site.description != Description::kNone &&
                         problem.error_site.description != site.description;
  if (positioned && !elsewhere) d.position = problem.position;
  // A recorded detail replaces the code's stock message rather than being added to it.
  d.message = problem.detail.empty() ? std::string(error_message(problem.code)) : problem.detail;
  if (positioned && elsewhere) {
    d.notes.push_back({problem.error_site.description,
                       {problem.error_site.line, problem.error_site.column},
                       later_position_note(problem.position)});
  }
  // The problem's own notes come after the position note, in their recorded order.
  for (const ErrorNote& note : problem.notes) {
    d.notes.push_back({note.site.description, {note.site.line, note.site.column}, note.message});
  }
  return d;
}

}  // namespace

std::vector<Diagnostic> compile_diagnostics(const AuthorCompileResult& result) {
  std::vector<Diagnostic> found;
  // An error_code of 0 means there is no main problem, yet further problems and a stop are still
  // reported below.
  if (result.error_code != 0) {
    Diagnostic d = problem_diagnostic({result.error_code, result.error_position, result.error_site,
                                       result.code_site, result.error_detail, result.error_notes});
    // Without route cells nothing is written: that follows from this
    // problem and is not a second one.
    if (result.stop == CompileStop::kNoRoute) {
      d.notes.push_back(
          {Description::kNone, {}, "no route cells were made, so no file is written"});
    }
    found.push_back(std::move(d));
  }
  // What reading on past each refused record found besides.
  for (const RecordedProblem& problem : result.further_problems) {
    found.push_back(problem_diagnostic(problem));
  }
  // The no-route note added above already says that nothing is written, so a separate stop
  // diagnostic would say it twice.
  if (result.error_code != 0 && result.stop == CompileStop::kNoRoute) return found;
  if (std::optional<Diagnostic> stop = stop_diagnostic(result)) found.push_back(std::move(*stop));
  return found;
}

// Members are initialised in declaration order, so line_lines_ and train_lines_ exist before
// sources_ takes their addresses. line_text_ and train_text_ are views, so the texts they refer to
// must outlive this object.
IndexedDescriptions::IndexedDescriptions(const AuthorDescriptions& descriptions)
    : line_text_(descriptions.line_text),
      train_text_(descriptions.train_text),
      line_lines_(descriptions.line_text),
      train_lines_(descriptions.train_text),
      sources_{utf8_of(descriptions.line_file), utf8_of(descriptions.train_file), &line_lines_,
               &train_lines_} {}

void IndexedDescriptions::measure_fields(const std::vector<const Diagnostic*>& diagnostics) {
  std::vector<FieldSite> line_sites;
  std::vector<FieldSite> train_sites;
  // Only sites in the line or train description are collected; a diagnostic or note on kNone is
  // skipped.
  const auto want = [&](Description description, FieldSite site) {
    if (description == Description::kLine) line_sites.push_back(site);
    if (description == Description::kTrain) train_sites.push_back(site);
  };
  for (const Diagnostic* d : diagnostics) {
    want(d->description, d->site);
    for (const DiagnosticNote& note : d->notes) want(note.description, note.site);
  }
  // Each call replaces the previous measurement, so a second call measures only the diagnostics it
  // is given.
  line_fields_ = FieldLengths(line_text_, Description::kLine, std::move(line_sites));
  train_fields_ = FieldLengths(train_text_, Description::kTrain, std::move(train_sites));
  // sources_ gets field lengths only here. write_json_diagnostics calls this before rendering, and
  // write_compile_messages does not.
  sources_.line_fields = &line_fields_;
  sources_.train_fields = &train_fields_;
}

std::optional<std::string_view> stop_name(CompileStop stop) {
  switch (stop) {
    case CompileStop::kNone:
      return std::nullopt;
    case CompileStop::kReserved1250:
      return "1250";
    case CompileStop::kReserved1251:
      return "1251";
    case CompileStop::kNoRoute:
      return "no-route";
  }
  return std::nullopt;
}

std::optional<std::string> problem_file(const AuthorDescriptions& descriptions,
                                        const AuthorCompileResult& result) {
  // With no main problem there is no file, even when a stop or further problems were recorded.
  if (result.error_code == 0) return std::nullopt;
  switch (reported_site(result).description) {
    case Description::kLine:
      return utf8_of(descriptions.line_file);
    case Description::kTrain:
      return utf8_of(descriptions.train_file);
    case Description::kNone:
      break;
  }
  return std::nullopt;
}

std::string compile_messages(const AuthorDescriptions& descriptions,
                             const AuthorCompileResult& result, bool colour,
                             const std::vector<Diagnostic>& warnings) {
  std::string messages;
  write_compile_messages(descriptions, result, colour, warnings,
                         [&](std::string_view text) { messages += text; });
  return messages;
}

void write_compile_messages(const AuthorDescriptions& descriptions,
                            const AuthorCompileResult& result, bool colour,
                            const std::vector<Diagnostic>& warnings, const TextSink& out) {
  // Built once per call and shared by every diagnostic rendered below.
  const IndexedDescriptions indexed(descriptions);
  const std::vector<Diagnostic> problems = compile_diagnostics(result);
  // Warnings and the compile's diagnostics are rendered interleaved in text order, not as two
  // separate blocks.
  for (const Diagnostic* d : in_text_order(warnings, problems)) {
    out(render_diagnostic(*d, indexed.sources(), colour));
  }
}

std::string compile_report_json(const AuthorDescriptions& descriptions,
                                const AuthorCompileResult& result,
                                const std::vector<Diagnostic>& warnings) {
  std::string report;
  write_compile_report_json(descriptions, result, warnings,
                            [&](std::string_view piece) { report += piece; });
  return report;
}

void write_json_diagnostics(const AuthorDescriptions& descriptions,
                            const std::vector<Diagnostic>& warnings,
                            const std::vector<Diagnostic>& problems, const TextSink& out) {
  IndexedDescriptions indexed(descriptions);
  const std::vector<const Diagnostic*> order = in_text_order(warnings, problems);
  // Must come before diagnostic_json, so that each diagnostic's JSON carries its field's end
  // column.
  indexed.measure_fields(order);
  out("[");
  bool first = true;
  for (const Diagnostic* d : order) {
    // std::exchange returns the old flag and clears it, so a comma precedes every element but the
    // first.
    if (!std::exchange(first, false)) out(",");
    out(json_text(diagnostic_json(*d, indexed.sources())));
  }
  out("]");
}

nlohmann::ordered_json compile_report_fields(const AuthorDescriptions& descriptions,
                                             const AuthorCompileResult& result) {
  using Json = nlohmann::ordered_json;
  const bool problem = result.error_code != 0;
  const std::optional<std::string> file = problem_file(descriptions, result);
  const std::optional<std::string_view> stop = stop_name(result.stop);
  // line and column become null when the problem has no known description (no file), or when the
  // value is not positive, such as a column of 0.
  const auto known = [&](int32_t n) { return file && n > 0 ? Json(n) : Json(nullptr); };

  Json report;
  // error_code and error_position are written as they are, even when no problem was recorded.
  report["error_code"] = result.error_code;
  report["error_position"] = result.error_position;
  report["stop"] = stop ? Json(std::string(*stop)) : Json(nullptr);
  report["file"] = file ? Json(*file) : Json(nullptr);
  report["line"] = known(reported_site(result).line);
  report["column"] = known(reported_site(result).column);
  // Only the main problem's message is given. compile_diagnostics puts it first whenever
  // error_code is nonzero, so front() always has an element here.
  report["message"] =
      problem ? Json(displayable_line(compile_diagnostics(result).front().message)) : Json(nullptr);
  return report;
}

void write_compile_report_json(const AuthorDescriptions& descriptions,
                               const AuthorCompileResult& result,
                               const std::vector<Diagnostic>& warnings, const TextSink& out) {
  using Json = nlohmann::ordered_json;
  Json report = compile_report_fields(descriptions, result);
  // Written under the scenario's Windows-1252 names; shown as UTF-8.
  Json written = Json::array();
  // Names are converted to UTF-8 one by one, so the JSON carries the same names the author sees on
  // disk.
  for (const std::string& name : result.written) written.push_back(windows1252_to_utf8(name));
  report["written"] = std::move(written);
  // The diagnostics come last, written one by one into the object's text so
  // that a million warnings are never a JSON value all at once.
  std::string head = json_text(report);
  head.pop_back();  // the closing brace
  // The diagnostics key comes after all the others, so a reader gets error_code through written
  // before the array, which can be long.
  out(head + ",\"diagnostics\":");
  write_json_diagnostics(descriptions, warnings, compile_diagnostics(result), out);
  out("}\n");
}

}  // namespace tracciato
