#include "tools/lint_report.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "compiler/description_source.h"
#include "driver/compile_driver.h"
#include "platform/utf8_path.h"
#include "tools/author_findings.h"
#include "tools/compile_report.h"
#include "tools/diagnostic_format.h"
#include "tools/scenario_names.h"

namespace tracciato {

LintResult lint_scenario(const AuthorDescriptions& descriptions, const std::string& line_name,
                         const std::string& train_number, bool check_encoding) {
  LintResult result;
  // The model of a long line is large: it goes before the warnings are
  // gathered.
  result.compile = compile_for_analysis(descriptions, line_name, train_number);
  result.warnings = description_warnings(descriptions, check_encoding);
  add_compile_cuts(result.warnings, result.compile);
  return result;
}

AuthorCompileResult compile_for_analysis(const AuthorDescriptions& descriptions,
                                         const std::string& line_name,
                                         const std::string& train_number,
                                         std::unique_ptr<ScenarioModel>* keep) {
  // The model of a long line is large; keep it off the stack.
  auto model = std::make_unique<ScenarioModel>();
  model->line_name = line_name;
  model->train_number = train_number;
  DescriptionTexts source(descriptions.line_text, descriptions.train_text);
  AuthorCompileResult result = compile_outcome(compile_scenario(*model, 1, source), *model);
  if (keep != nullptr) {
    *keep = std::move(model);
  } else {
    model.reset();  // one model at a time
  }
  find_further_problems(result, descriptions, line_name, train_number, true);
  return result;
}

std::string lint_messages(const AuthorDescriptions& descriptions, const LintResult& result,
                          bool colour) {
  return findings_text(descriptions, result.warnings, result.compile, colour);
}

namespace {

// The lint's own members, written one by one into the object's text so that
// a million warnings are never a JSON value all at once: "warnings", the
// warnings alone as the analysis gives them, and "compile", the object
// compile_report_json gives.
std::vector<StreamedMember> lint_members(const AuthorDescriptions& descriptions,
                                         const LintResult& result) {
  // The writers run after this returns: they hold what they read by address.
  const auto warnings = [d = &descriptions, r = &result](const JsonSink& out) {
    IndexedDescriptions indexed(*d);
    std::vector<const Diagnostic*> all;
    all.reserve(r->warnings.size());
    for (const Diagnostic& w : r->warnings) all.push_back(&w);
    indexed.measure_fields(all);
    out("[");
    bool first = true;
    for (const Diagnostic* w : all) {
      if (!std::exchange(first, false)) out(",");
      out(json_text(diagnostic_json(*w, indexed.sources())));
    }
    out("]");
  };
  const auto compile = [d = &descriptions, r = &result](const JsonSink& out) {
    std::string text = compile_report_json(*d, r->compile);
    text.pop_back();  // its line end
    out(text);
  };
  return {{"warnings", warnings}, {"compile", compile}};
}

JsonWriter lint_diagnostics(const AuthorDescriptions& descriptions, const LintResult& result) {
  return [d = &descriptions, r = &result](const JsonSink& out) {
    write_json_diagnostics(*d, r->warnings, compile_diagnostics(r->compile), out);
  };
}

}  // namespace

std::string lint_report_json(const AuthorDescriptions& descriptions, const LintResult& result,
                             bool strict) {
  std::string report;
  CommandOutcome outcome("lint", true);
  outcome.write(
      lint_exit_status(result, strict), [&](std::string_view piece) { report += piece; },
      lint_diagnostics(descriptions, result), lint_members(descriptions, result));
  return report;
}

int finish_lint_outcome(const AuthorDescriptions& descriptions, const LintResult& result,
                        bool strict, CommandOutcome& outcome) {
  return outcome.finish(lint_exit_status(result, strict), lint_diagnostics(descriptions, result),
                        lint_members(descriptions, result));
}

int lint_exit_status(const LintResult& result, bool strict) {
  return findings_status(result.warnings, result.compile, strict);
}

}  // namespace tracciato
