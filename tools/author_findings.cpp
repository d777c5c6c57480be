/*
 * Turns what the lint scan and the compile found in an author's two descriptions into diagnostics,
 * then renders and counts them. description_warnings scans both texts and passes the scans to
 * scan_warnings. scan_warnings converts the lint warnings and puts an encoding warning at the head
 * of each description's own warnings. add_compile_cuts then appends the compile's cuts and sorts
 * everything back into text order. write_findings_text renders those warnings with the compile's
 * problems and a summary line; findings_text and print_findings only choose where the pieces go,
 * and findings_status maps the same inputs to an exit status.
 */
#include "tools/author_findings.h"

#include <algorithm>

#include "authoring/lint.h"
#include "compiler/warning_codes.h"
#include "text/windows1252.h"
#include "tools/compile_report.h"
#include "tools/console_output.h"
#include "tools/diagnostic_format.h"
#include "tools/exit_status.h"
#include "tools/terminal_colour.h"

namespace tracciato {
namespace {

// Every diagnostic built here starts as a warning with only severity, description, site and
// message set; callers add code or fix on the result afterwards.
Diagnostic warning_at(Description description, FieldSite site, SharedText message) {
  Diagnostic d;
  d.severity = Severity::kWarning;
  d.description = description;
  d.site = site;
  d.message = std::move(message);
  return d;
}

// The description's first line in UTF-8, if it reads as UTF-8.
std::optional<Diagnostic> encoding_warning(Description description, std::string_view text) {
  // Only the first multi-byte sequence is reported, so a file full of UTF-8 gives one warning, not
  // one per character; a text without such a sequence gives none.
  const std::optional<TextSite> at = first_utf8_sequence(text);
  if (!at) return std::nullopt;
  Diagnostic d =
      warning_at(description, {static_cast<int32_t>(at->line), static_cast<int32_t>(at->column)},
                 "the description reads as UTF-8, but descriptions are Windows-1252 text: "
                 "each byte of this character is read as a character of its own; save the "
                 "file as Windows-1252 or give --encoding utf-8");
  d.code = warning::kUtf8Text;
  return d;
}

}  // namespace

std::vector<Diagnostic> description_warnings(const AuthorDescriptions& descriptions,
                                             bool check_encoding) {
  return scan_warnings(descriptions, scan_line_description(descriptions.line_text),
                       scan_train_description(descriptions.train_text), check_encoding);
}

std::vector<Diagnostic> scan_warnings(const AuthorDescriptions& descriptions, DescriptionScan line,
                                      DescriptionScan train, bool check_encoding) {
  std::vector<Diagnostic> warnings;
  // Returns at once without check_encoding, so the three call sites below need not test the flag
  // themselves.
  const auto add_encoding = [&](Description description, std::string_view text) {
    if (!check_encoding) return;
    if (auto w = encoding_warning(description, text)) warnings.push_back(std::move(*w));
  };
  std::vector<LintWarning> found = lint_warnings(std::move(line), std::move(train));
  // lint_warnings has the line description's first; the encoding warning
  // leads each description's own.
  add_encoding(Description::kLine, descriptions.line_text);
  // Records whether the train's encoding warning has been placed. It goes just before the first
  // train lint warning, so for found = [line, line, train] the result is line-encoding, line,
  // line, train-encoding, train.
  bool train_started = false;
  // The two extra slots are for the possible encoding warning of each description.
  warnings.reserve(found.size() + 2);
  for (LintWarning& w : found) {
    if (w.description == Description::kTrain && !train_started) {
      add_encoding(Description::kTrain, descriptions.train_text);
      train_started = true;
    }
    warnings.push_back(warning_at(w.description, w.site, std::move(w.message)));
    // fix and code are moved over after warning_at, which does not set them.
    warnings.back().fix = std::move(w.fix);
    warnings.back().code = w.code;
  }
  // With no train lint warning at all, the train's encoding warning still comes, at the very end.
  if (!train_started) add_encoding(Description::kTrain, descriptions.train_text);
  return warnings;
}

void add_compile_cuts(std::vector<Diagnostic>& warnings, const AuthorCompileResult& compile) {
  if (compile.cuts.empty()) return;
  for (const CompileCut& cut : compile.cuts) {
    Diagnostic d = warning_at(cut.site.description, {cut.site.line, cut.site.column}, cut.message);
    d.code = cut.code;
    warnings.push_back(std::move(d));
  }
  // Equal places keep their order: the scan's warning before the compile's.
  const auto rank = [](Description d) { return d == Description::kNone ? 3 : static_cast<int>(d); };
  // Within one description, ties on line are broken by column, so train 4:9 comes before train 5:1
  // and train 5:1 before train 5:3.
  std::stable_sort(warnings.begin(), warnings.end(), [&](const Diagnostic& a, const Diagnostic& b) {
    if (a.description != b.description) return rank(a.description) < rank(b.description);
    if (a.site.line != b.site.line) return a.site.line < b.site.line;
    return a.site.column < b.site.column;
  });
}

std::string findings_text(const AuthorDescriptions& descriptions,
                          const std::vector<Diagnostic>& warnings,
                          const AuthorCompileResult& compile, bool colour) {
  std::string text;
  write_findings_text(descriptions, warnings, compile, colour,
                      [&](std::string_view piece) { text += piece; });
  return text;
}

void write_findings_text(const AuthorDescriptions& descriptions,
                         const std::vector<Diagnostic>& warnings,
                         const AuthorCompileResult& compile, bool colour, const TextSink& out) {
  write_compile_messages(descriptions, compile, colour, warnings, out);
  // The stop, when there is one, is among these diagnostics, so the summary counts it as an error.
  const size_t errors = compile_diagnostics(compile).size();
  // A compile with no problem, no stop and no warnings writes nothing at all, not even the summary
  // line.
  if (errors == 0 && warnings.empty()) return;
  out(diagnostic_summary(errors, warnings.size()) + "\n");
}

void print_findings(const AuthorDescriptions& descriptions, const std::vector<Diagnostic>& warnings,
                    const AuthorCompileResult& compile) {
  ErrorWriter err;
  // Colour follows whether standard error is a terminal, and each piece is written as soon as it
  // is rendered rather than collected first.
  write_findings_text(descriptions, warnings, compile, colour_on_standard_error(),
                      [&](std::string_view piece) { err.write(piece); });
}

int findings_status(const std::vector<Diagnostic>& warnings, const AuthorCompileResult& compile,
                    bool strict) {
  // A problem or a stop fails even without strict: error_code 0 with a 1250 stop still gives
  // kExitProblems. Warnings alone fail only under strict.
  if (compile.error_code != 0 || compile.stop != CompileStop::kNone) return kExitProblems;
  if (strict && !warnings.empty()) return kExitProblems;
  return kExitSuccess;
}

}  // namespace tracciato
