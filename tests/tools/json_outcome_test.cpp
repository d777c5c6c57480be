// The one object every command prints with --json, and the end columns its
// diagnostics carry.
#include "tools/json_outcome.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tools/compile_report.h"
#include "tools/diagnostic_format.h"

namespace tracciato {
namespace {

using Json = nlohmann::json;

std::string written_by(CommandOutcome& outcome, int status, const JsonWriter& diagnostics = {},
                       const std::vector<StreamedMember>& streamed = {}) {
  std::string text;
  outcome.write(
      status, [&](std::string_view piece) { text += piece; }, diagnostics, streamed);
  return text;
}

// Scripts tell failures apart by the error's kind: every status that is a
// failure names one, whether or not the command said which.
TEST(CommandOutcome, EveryFailingStatusCarriesAnErrorOfItsKind) {
  const struct {
    const char* what;
    int status;
    std::optional<FailureKind> named;
    const char* complaint;
    Json expected;
  } cases[] = {
      {"done", 0, std::nullopt, nullptr, nullptr},
      {"problems in the descriptions", 1, std::nullopt, nullptr, nullptr},
      {"usage",
       2,
       std::nullopt,
       "--cells x: expected A..B",
       {{"kind", "usage"}, {"message", "--cells x: expected A..B"}}},
      {"damaged, unsaid",
       3,
       std::nullopt,
       nullptr,
       {{"kind", "damaged"},
        {"message", "a scenario file or package is damaged or does not fit its format"}}},
      {"file",
       4,
       std::nullopt,
       "a.txt: No such file or directory",
       {{"kind", "file"}, {"message", "a.txt: No such file or directory"}}},
      {"memory",
       4,
       FailureKind::kMemory,
       nullptr,
       {{"kind", "memory"}, {"message", "not enough memory for this input"}}},
      {"encoding",
       1,
       FailureKind::kEncoding,
       nullptr,
       {{"kind", "encoding"}, {"message", "a text is not in its encoding"}}},
  };
  for (const auto& c : cases) {
    CommandOutcome outcome("inspect", true);
    if (c.complaint) outcome.complain(c.complaint);
    if (c.named)
      outcome.fail(*c.named, c.named == FailureKind::kMemory ? "not enough memory for this input"
                                                             : "a text is not in its encoding");
    const Json object = Json::parse(written_by(outcome, c.status));
    EXPECT_EQ(object["status"], c.status) << c.what;
    EXPECT_EQ(object["error"], c.expected) << c.what;
  }
}

// A note said before the failure is not the failure's sentence; the first
// complaint is, the ones after it following from it.
TEST(CommandOutcome, TheFirstComplaintIsTheErrorsSentence) {
  CommandOutcome outcome("decompile", true);
  outcome.note("note: the scenario has no track file");
  outcome.complain("back/L_linea.txt: already exists");
  outcome.complain("back/L_1-.txt: already exists");
  EXPECT_EQ(Json::parse(written_by(outcome, 2))["error"]["message"],
            "back/L_linea.txt: already exists");
}

TEST(CommandOutcome, OneLineWithTheSharedKeysAroundTheCommandsOwn) {
  CommandOutcome outcome("lint", true);
  outcome.set("first", 1);
  outcome.set("command", "not the envelope's");  // the envelope's keys stay its own
  outcome.set("second", 2);
  outcome.set("first", 3);  // keeps its place
  outcome.wrote("out/T_1-.txt");
  const std::string text = written_by(outcome, 0, [](const JsonSink& out) { out("[]"); },
                                      {{"streamed", [](const JsonSink& out) { out("[1,2]"); }}});
  EXPECT_EQ(text, R"({"command":"lint","status":0,"first":3,"second":2,"streamed":[1,2],)"
                  R"("written":["out/T_1-.txt"],"error":null,"diagnostics":[]})"
                  "\n");
}

TEST(CommandOutcome, PrintsOnceAndOnlyUnderJson) {
  CommandOutcome quiet("example", false);
  CommandOutcome json("example", true);
  testing::internal::CaptureStdout();
  quiet.finish(0);
  json.finish(4);
  json.finish(0);  // a failure caught after the command printed adds no second object
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            R"({"command":"example","status":4,"written":[],"error":{"kind":"file",)"
            R"("message":"a file cannot be read or written"},"diagnostics":[]})"
            "\n");
}

Diagnostic warning_at(FieldSite site) {
  Diagnostic d;
  d.severity = Severity::kWarning;
  d.description = Description::kTrain;
  d.site = site;
  d.message = "m";
  return d;
}

// The end column is the field's own end as the compile reads it: a key to
// its last letter, a number to its last digit (not the blanks after it).
TEST(DiagnosticJson, EndColumnIsJustPastTheFieldOrNullWhenNoFieldStartsThere) {
  const AuthorDescriptions descriptions{
      "L_linea.txt", "L_1-.txt", "[generale]\r\n",
      "[generale]\r\nsegnalle, 1850\r\nsegnale,  1875  , 1, 5, 6, 0, 0, 1, 3,1,0, 0\r\n"};
  const struct {
    FieldSite site;
    Json end_column;
  } cases[] = {
      {{2, 1}, 9},         // the mistyped key
      {{3, 11}, 15},       // a position, blanks after it
      {{3, 12}, nullptr},  // inside the position: no field starts there
      {{0, 0}, nullptr},   // the whole description
      {{9, 1}, nullptr},   // past the text
  };
  std::vector<Diagnostic> warnings;
  for (const auto& c : cases) warnings.push_back(warning_at(c.site));
  std::string text;
  write_json_diagnostics(descriptions, warnings, {},
                         [&](std::string_view piece) { text += piece; });
  const Json diagnostics = Json::parse(text);
  ASSERT_EQ(diagnostics.size(), std::size(cases));
  for (const Json& d : diagnostics) {
    const auto c = std::find_if(std::begin(cases), std::end(cases), [&](const auto& c) {
      return d["line"] == (c.site.line > 0 ? Json(c.site.line) : Json(nullptr)) &&
             d["column"] == (c.site.line > 0 ? Json(c.site.column) : Json(nullptr));
    });
    ASSERT_NE(c, std::end(cases)) << d;
    EXPECT_EQ(d["end_column"], c->end_column) << d;
  }
}

}  // namespace
}  // namespace tracciato
