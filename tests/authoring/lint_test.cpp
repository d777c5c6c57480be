/*
 * Exercises the authoring lint by passing line and train description texts to lint_scenario and
 * checking three outputs: the formatted report from lint_messages, the exit status from
 * lint_exit_status, and, in the table-driven cases, the bare warning strings from warnings_of.
 * Most table cases pair the fixture's plain description with one that adds a record or two, and
 * compare the whole warning list in order. Other tests edit the embedded scenario, which lints
 * with no message, so any warning comes only from the edit. The last test checks every warning
 * example in the code explanations table against that scenario.
 */
#include "authoring/lint.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "authoring/scenario_decoding.h"
#include "compiler/code_explanations.h"
#include "embedded_scenario.h"
#include "lint_fixture.h"
#include "output/scenario_output.h"
#include "tools/lint_report.h"

namespace tracciato {
namespace {

using test_support::line_with;
using test_support::train_with;
using test_support::warnings_of;

// The fixture's description with no added records; passed as the untouched half of a case, so only
// the other description can raise the expected warnings.
const std::string kPlainLine = line_with({});
const std::string kPlainTrain = train_with({});

// One table row: `what` names the row in a failure trace, and `warnings` is the exact ordered list
// warnings_of must return; an empty list means the pair must lint with no warning at all.
struct LintCase {
  const char* what;
  std::string line;
  std::string train;
  std::vector<std::string> warnings;
};

// EXPECT_EQ does not stop the loop, so every row runs even after one fails, and SCOPED_TRACE tells
// which row differed.
void expect_cases(const std::vector<LintCase>& cases) {
  for (const LintCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(warnings_of(c.line, c.train), c.warnings);
  }
}

// File names first, then the line text, then the train text, the same member order every
// AuthorDescriptions in this file is built with.
AuthorDescriptions embedded_descriptions() {
  return {"Tarvo_Belmira_linea.txt", "Tarvo_Belmira_7351-.txt", test_support::embedded_line_text(),
          test_support::embedded_train_text()};
}

TEST(Lint, TheEmbeddedScenarioIsClean) {
  const AuthorDescriptions d = embedded_descriptions();
  const LintResult result = lint_scenario(d, "Tarvo_Belmira", "7351");
  // An empty string means no finding and also no summary line.
  EXPECT_EQ(lint_messages(d, result), "");
  EXPECT_EQ(lint_exit_status(result), kExitSuccess);
}

// The typo drops the signal without a word from the compiler; lint names it,
// and the compiled cell file shows the gap.
TEST(Lint, AMisspelledKeyIsShownWithItsNearestKey) {
  AuthorDescriptions d = embedded_descriptions();
  // Replaces the first 7 characters ("segnale") of the signal record at 1850 m with the misspelt
  // key, so the rest of that line stays exactly as in the embedded file.
  d.train_text.replace(d.train_text.find("segnale,    1850"), 7, "segnalle");
  const LintResult result = lint_scenario(d, "Tarvo_Belmira", "7351");
  // Each finding reads file:line:column, severity, code and sentence, then the source line and a
  // caret under the column; column 1 puts the caret with no leading space, and a count line closes
  // the report.
  EXPECT_EQ(lint_messages(d, result),
            "Tarvo_Belmira_7351-.txt:25:1: warning: 201: key field 'segnalle' matches no key and "
            "starts no "
            "record; did you mean 'segnale'?\n"
            "segnalle,    1850,   1, 5, 6,  0, 0,    1,  3,1,0, 0\n"
            "^\n"
            "1 warning\n");
  // A warning alone fails only when asked.
  EXPECT_EQ(lint_exit_status(result), kExitSuccess);
  // The second argument makes warnings count as problems.
  EXPECT_EQ(lint_exit_status(result, true), kExitProblems);

  // Compiles the same edited texts apart from lint and round-trips the cell file through encode
  // and decode, so the checks below are on the written form.
  const auto model = test_support::compile_texts(d.line_text, d.train_text);
  const std::vector<RouteCell> cells = decode_cell_file(encode_cell_file(*model));
  EXPECT_EQ(cells[38].kind, kEmptyCell);  // where the signal at 1850 m stood
  // With the misspelt record dropped, this many signal cells remain in the decoded file.
  EXPECT_EQ(std::count_if(cells.begin(), cells.end(),
                          [](const RouteCell& c) { return c.kind == kSignalCell; }),
            11);
}

// The line description carries a warning (gradient at 475 m, off the 50 m grid) and the train
// description a compile error (station at 1025 m); the report lists the warning first and the
// summary counts errors before warnings.
TEST(Lint, WarningsComeBeforeTheCompileErrorAndSetTheStatus) {
  const AuthorDescriptions d{
      "l.txt", "t.txt", line_with({"pendenza, 475, 2"}),
      train_with({"stazione, 1025, 12, 500, 0,0,0, 0,0,0, 0,0,0, 0, 13,0,0, A"})};
  const LintResult result = lint_scenario(d, "L", "T");
  EXPECT_EQ(
      lint_messages(d, result),
      "l.txt:4:11: warning: 212: gradient position 475 m is not a multiple of 50 m: it is rounded "
      "to 500 m "
      "(halves go to the even cell)\n"
      "pendenza, 475, 2\n"
      "          ^\n"
      "t.txt:2:11: error: 8 at 1025 m: the station's position is not a multiple of 50 metres\n"
      "stazione, 1025, 12, 500, 0,0,0, 0,0,0, 0,0,0, 0, 13,0,0, A\n"
      "          ^\n"
      "1 error, 1 warning\n");
  // The compile error alone sets the problems status, with no strict flag needed.
  EXPECT_EQ(lint_exit_status(result), kExitProblems);
}

TEST(Lint, KeyFieldsThatStartNoRecordOrMoreThanOne) {
  expect_cases({
      {"misspelled train key",
       kPlainLine,
       train_with({"sabia, 300"}),
       {"T2:1: key field 'sabia' matches no key and starts no record; did you mean 'sabbia'?"}},
      {"misspelled feature key, its values skipped with it",
       line_with({"montagnia, 750, 1300, 2"}),
       kPlainTrain,
       {"L4:1: key field 'montagnia' matches no key and starts no record; did you mean "
        "'montagna'?"}},
      {"exact-case key, its values skipped with it",
       "[generale]\r\nProgressiva chilometrica uno, 0, 75700, 1\r\nlunghezza percorso, "
       "1000\r\n[x]\r\n\r\n",
       kPlainTrain,
       {"L2:1: key field 'Progressiva chilometrica uno' matches no key and starts no record; did "
        "you mean "
        "'progressiva chilometrica uno'? (this key is matched in exact letter case)"}},
      {"of equally near keys the one an author counts first",
       "[generale]\r\nprogresiva un, 0, 75700, 1\r\nlunghezza percorso, 1000\r\n[x]\r\n\r\n",
       kPlainTrain,
       {"L2:1: key field 'progresiva un' matches no key and starts no record; did you mean "
        "'progressiva chilometrica uno'?"}},
      {"feature key in the general section",
       "[generale]\r\npendenza, 400, -6\r\nlunghezza percorso, 1000\r\n[x]\r\n\r\n",
       kPlainTrain,
       {"L2:1: key field 'pendenza' matches no key and starts no record; 'pendenza' is a feature "
        "key, read only "
        "after the general section ends at its first heading"}},
      {"swapped letters",
       line_with({"cruvad3, 200, 100"}),
       kPlainTrain,
       {"L4:1: key field 'cruvad3' matches no key and starts no record; did you mean 'curva'?"}},
      {"a run-on field is quoted short and matched against no key",
       kPlainLine,
       train_with({std::string(90, 'x') + " segnalle"}),
       {"T2:1: key field '" + std::string(60, 'x') + "...' matches no key and starts no record"}},
      {"a value on a line of its own",
       kPlainLine,
       train_with({"sabbia, 300", "[segnali]", "1850, 1"}),
       {"T4:1: '1850' stands where a key field is expected and starts no record"}},
      {"no near key",
       kPlainLine,
       train_with({"locomotiva, 3"}),
       {"T2:1: key field 'locomotiva' matches no key and starts no record"}},
      {"one value too many",
       kPlainLine,
       train_with({"sabbia, 300, 5", "numero vetture, 3"}),
       {"T2:14: '5' stands where a key field is expected: the sand record before it reads fewer "
        "values than its "
        "line holds, so the rest are skipped as key fields"}},
      {"a comma inside a sign's text",
       line_with({"cartello_indicatore, 450, (A), (B)"}),
       kPlainTrain,
       {"L4:32: '(B)' stands where a key field is expected: the indication sign record before it "
        "reads fewer "
        "values than its line holds, so the rest are skipped as key fields"}},
      {"two keys in one field",
       kPlainLine,
       train_with({"orologio sabbia, 13, 4, 30, 300"}),
       {"T2:1: key field 'orologio sabbia' contains the keys of 2 records (clock, sand): each "
        "reads its own "
        "values in turn"}},
      {"a third comment field in a row is a key field",
       kPlainLine,
       train_with({"-a, -b, -sabbia, 300"}),
       {"T2:9: key field '-sabbia' holds a dash but is read as a key: only 2 comment fields in a "
        "row are "
        "skipped"}},
      {"no heading in the train description",
       kPlainLine,
       "sabbia, 300\r\n\r\n",
       {"T0:0: no '[generale]' field: the compiler skips everything up to one, so it reads no "
        "record of this "
        "description"}},
  });
}

// Headings, empty lines, dash comment lines and a whole record commented out with a leading dash
// must all lint silently.
TEST(Lint, FieldsMeantToCarryNothingAreNotWarnedAbout) {
  expect_cases({
      {"headings, empty lines and comments",
       line_with({"[pendenze]", "", "-- pendenze --", "pendenza, 0, 0"}),
       train_with({"[segnali]", "---------", "", "[fine]"}),
       {}},
      {"a record commented out with a dash",
       kPlainLine,
       train_with({"- segnale, 1850, 1, 5, 6, 0, 0, 1, 3, 1, 0, 0"}),
       {}},
  });
}

// Off-grid positions name the value they are rounded to, e.g. a mountain end at 1320 m goes to
// 1300 m. Profile records fill cells forward, so a speed at 1900 m fills up to 1950 m and a later
// record at 1000 m takes effect only from there. Curves: 200 + 150 ends at 350 m, so one from 300
// m over 100 m bends only past 350 m, one from 250 m over 50 m bends nothing, and one starting at
// exactly 350 m is silent. A signal at 100 m loses 3 approach codes, while one at 350 m loses
// none.
TEST(Lint, PositionsOffTheGridOrOutOfOrder) {
  expect_cases({
      {"profile record off the grid rounds half to even",
       line_with({"pendenza, 475, 2"}),
       kPlainTrain,
       {"L4:11: gradient position 475 m is not a multiple of 50 m: it is rounded to 500 m (halves "
        "go to the even "
        "cell)"}},
      {"point feature off the grid rounds its cell half to even",
       line_with({"cartello_indicatore, 475, (A)"}),
       kPlainTrain,
       {"L4:22: indication sign position 475 m is not a multiple of 50 m: it is rounded to 450 m "
        "(halves go to "
        "the even cell)"}},
      {"mountain span end",
       line_with({"montagna, 750, 1320, 2"}),
       kPlainTrain,
       {"L4:16: mountain span end 1320 m is not a multiple of 50 m: it is rounded to 1300 m "
        "(halves go to the "
        "even cell)"}},
      {"slowdown end",
       kPlainLine,
       train_with({"rallentamento, 5000, 30, 425, 1, 1, 0"}),
       {"T2:26: slowdown length 425 m puts its end at 5425 m, not a multiple of 50 m: the end is "
        "rounded to "
        "5450 m (halves go to the even cell)"}},
      {"profile records out of order",
       kPlainLine,
       train_with({"velocita, 0, 75", "velocita, 1900, 135", "velocita, 1000, 60"}),
       {"T4:1: speed limit at 1000 m takes effect only from 1950 m: the records before it have "
        "filled the cells "
        "up to there (records of a kind go in ascending order of position)"}},
      {"two gradients in one cell",
       line_with({"pendenza, 400, -6", "pendenza, 400, -8"}),
       kPlainTrain,
       {"L5:1: gradient at 400 m takes effect only from 450 m: the records before it have filled "
        "the cells up "
        "to there (records of a kind go in ascending order of position)"}},
      {"signs out of order",
       line_with({"cartello_indicatore, 1250, (B)", "cartello_indicatore, 450, (A)"}),
       kPlainTrain,
       {"L5:1: indication sign at 450 m comes after one at 1250 m: records of a kind go in "
        "ascending order of "
        "position"}},
      {"stations out of order",
       kPlainLine,
       train_with({"stazione, 5000, 12, 500, 0,0,0, 0,0,0, 0,0,0, 0, 0,0,0, B",
                   "stazione, 1000, 12, 500, 0,0,0, 0,0,0, 0,0,0, 0, 0,0,0, A"}),
       {"T3:1: station at 1000 m comes after one at 5000 m: records of a kind go in ascending "
        "order of position"}},
      {"overlapping mountain spans",
       line_with({"montagna, 750, 1300, 2", "montagna, 1200, 1500, 2"}),
       kPlainTrain,
       {"L5:1: mountain span from 1200 m starts before the previous span ends at 1300 m: it is "
        "taken as joined "
        "to it (span kind 3); spans go in ascending order"}},
      {"curve behind the previous one's end",
       line_with({"curvas2, 200, 150", "curvas3, 300, 100"}),
       kPlainTrain,
       {"L5:1: curve from 300 m over 100 m starts behind the end of the previous curve at 350 m: "
        "only its part "
        "after 350 m bends the track"}},
      {"curve wholly behind",
       line_with({"curvas2, 200, 150", "curvas3, 250, 50"}),
       kPlainTrain,
       {"L5:1: curve from 250 m over 50 m starts behind the end of the previous curve at 350 m: it "
        "bends "
        "nothing"}},
      {"curves end to end", line_with({"curvas2, 200, 150", "curvas3, 350, 100"}), kPlainTrain, {}},
      {"signal near the start",
       kPlainLine,
       train_with({"segnale, 100, 1, 5, 6, 0, 0, 1, 3, 1, 0, 0"}),
       {"T2:1: signal at 100 m stands within 350 m of the start: 3 of its 4 approach codes would "
        "fall before "
        "cell 0 and are cut off"}},
      {"signal far enough",
       kPlainLine,
       train_with({"segnale, 350, 1, 5, 6, 0, 0, 1, 3, 1, 0, 0"}),
       {}},
  });
}

// Worked wraps: gradient 160 + 100 = 260, minus 256 is 4, minus 100 gives -96; -101 + 100 = -1
// wraps to 255, giving 155. Adhesion 300 - 256 = 44. 137 km/h falls to the 5 km/h step 135. 40000
// - 65536 = -25536 in 16 bits. Columns point at the offending value, e.g. 14 for the second field
// after "pendenza, 0, ".
TEST(Lint, ValuesStoredTruncated) {
  expect_cases({
      {"gradient beyond a byte",
       line_with({"pendenza, 0, 160", "pendenza, 50, -101"}),
       kPlainTrain,
       {"L4:14: gradient 160 is stored as gradient + 100 in one byte, which holds -100 to 155: it "
        "becomes -96",
        "L5:15: gradient -101 is stored as gradient + 100 in one byte, which holds -100 to 155: it "
        "becomes 155"}},
      {"adhesion beyond a byte",
       kPlainLine,
       train_with({"aderenza, 0, 300"}),
       {"T2:14: adhesion 300 is stored in one byte, which holds 0 to 255: it becomes 44"}},
      {"speed between steps",
       kPlainLine,
       train_with({"velocita, 0, 137"}),
       {"T2:14: speed 137 km/h is stored in steps of 5 km/h: it becomes 135 km/h"}},
      {"signal numbers that overlap in the packing",
       kPlainLine,
       train_with({"segnale, 1850, 3, 5, 6, 0, 0, 1, 12, 1, 0, 300"}),
       {"T2:16: sx 3 must lie in 0..2: sx and dx are packed as 3 x sx + dx into one digit",
        "T2:34: d1 12 runs into s1: they are packed as 10 x s + d, so d must lie in 0..9"}},
      {"signal time beyond a byte",
       kPlainLine,
       train_with({"segnale, 1850, 2, 5, 6, 0, 0, 1, 3, 1, 0, 300"}),
       {"T2:43: signal time 300 is stored in one byte, which holds 0 to 255: it becomes 44"}},
      {"slowdown speed beyond 16 bits",
       kPlainLine,
       train_with({"rallentamento, 5000, 40000, 400, 1, 1, 0"}),
       {"T2:22: speed v 40000 is stored in 16 bits, which hold -32768 to 32767: it becomes "
        "-25536"}},
  });
}

// Every warning used to look for its line by reading the text from its
// start: 1 MB of mistyped keys took a minute (the 50 MB case is timed by
// scripts/bench.sh). Each of 100,000 warnings still finds its own line.
TEST(Lint, AWarningOnEveryLineOfALargeTextFindsItsOwnLine) {
  constexpr int kLines = 100000;
  // The general section ends at "[fine]", so every repeated line after it is read as a feature
  // line, and the i-th of them (from 1) stands on line i + 3.
  std::string line = "[generale]\r\nlunghezza percorso, 2000\r\n[fine]\r\n";
  // The misspelt key is one the nearest-key search maps to 'pendenza'.
  for (int i = 0; i < kLines; ++i) line += "pendenze sbagliata,   100,   -3\r\n";
  // The text ends with an empty CR LF line, as the fixture texts do.
  line += "\r\n";
  const AuthorDescriptions d{"L_linea.txt", "L_1-.txt", line, kPlainTrain};
  const std::string messages = lint_messages(d, lint_scenario(d, "L", "1"));
  // Three lines each (the place and sentence, the source line, the caret),
  // then the summary.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 3 * kLines + 1);
  // The last finding must carry line kLines + 3, the last repeated line, which shows the line
  // number is found for each warning rather than drifting.
  EXPECT_TRUE(
      messages.ends_with("L_linea.txt:" + std::to_string(kLines + 3) +
                         ":1: warning: 201: key field 'pendenze sbagliata' matches no key and "
                         "starts no record; did you mean 'pendenza'?\n"
                         "pendenze sbagliata,   100,   -3\n"
                         "^\n" +
                         std::to_string(kLines) + " warnings\n"))
      << messages.substr(messages.size() - 400);
}

}  // namespace
}  // namespace tracciato

namespace tracciato {
namespace {

// The text with the line holding `at` (a CR LF line) replaced by `example`,
// or `example` put before it; an example of several lines keeps CR LF.
std::string with_example(const std::string& text, std::string_view at, std::string_view example,
                         bool insert) {
  // Each piece of the example between '\n' characters gets its own CR LF, the last piece included,
  // so even a one-line example becomes one full CR LF line.
  std::string lines;
  for (size_t start = 0;;) {
    // When no '\n' remains, end is npos, and substr with that huge length takes the rest of the
    // example before the loop breaks.
    const size_t end = example.find('\n', start);
    lines += std::string(example.substr(start, end - start)) + "\r\n";
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // EXPECT_NE rather than ASSERT_NE, so a missing anchor is reported but the splice still runs.
  const size_t found = text.find(at);
  EXPECT_NE(found, std::string::npos) << at;
  // When the anchor is on the first line, rfind gives npos and npos + 1 wraps to 0, the start of
  // the text.
  const size_t line_start = text.rfind('\n', found) + 1;
  // Points just past the CR LF that ends the anchor's line.
  const size_t line_end = text.find("\r\n", found) + 2;
  std::string out = text.substr(0, line_start) + lines;
  // With insert the anchor line is kept after the example; without it the example takes that
  // line's place.
  if (insert) out += text.substr(line_start, line_end - line_start);
  return out + text.substr(line_end);
}

// The examples of `explain` are true: in the embedded scenario, which lints
// without a word, the wrong line gives its warning and the right one none.
// Left out: 210 and 211, whose examples are about the whole file (no
// heading left, the file's encoding); the table of slips shows both.
TEST(WarningExplanations, EachWrongExampleGivesItsWarningAndTheRightOneNone) {
  // Each code is paired with the embedded line it edits; `insert` keeps that line, which for
  // section headings puts the example at the end of the preceding section.
  const struct {
    int32_t code;
    std::string_view at;  // the line the example replaces or goes before
    bool insert;
  } cases[] = {
      {201, "[montagne]", true},
      {202, "[stazioni]", true},
      {203, "sabbia,", false},
      {204, "[stazioni]", true},
      {205, "[vel_limite]", false},
      {206, "[stazioni]", true},
      {207, "[rallentamenti]", true},
      {208, "[rallentamenti]", true},
      {209, "[generale]", false},
      {212, "[fine]", true},
      {213, "[stazioni]", true},
      {214, "[fine]", true},
      {215, "[cartelli]", true},
      {216, "[pendenze]", true},
      {217, "segnale,    1850", true},
      {218, "[segnali]", true},
      {219, "[montagne]", true},
      {220, "[stazioni]", true},
      {221, "[codici]", true},
      {222, "[indicazioni]", true},
      {223, "[codici]", true},
      {224, "[codici]", true},
      {225, "[rallentamenti]", true},
      {226, "[codici]", true},
      {227, "[rallentamenti]", true},
      {228, "[rallentamenti]", true},
      {229, "progressiva chilometrica tre", false},
  };
  const std::string line = test_support::embedded_line_text();
  const std::string train = test_support::embedded_train_text();
  for (const auto& c : cases) {
    // ASSERT_NE stops the test, since a code with no explanation has no examples to try.
    const CodeExplanation* e = code_explanation(c.code);
    ASSERT_NE(e, nullptr) << c.code;
    for (const bool wrong : {true, false}) {
      const std::string_view example = wrong ? e->wrong : e->right;
      // The explanation's description decides which text gets the example; the other is passed
      // unchanged from the embedded scenario.
      const bool in_line = e->description == Description::kLine;
      AuthorDescriptions d{"Tarvo_Belmira_linea.txt", "Tarvo_Belmira_7351-.txt",
                           in_line ? with_example(line, c.at, example, c.insert) : line,
                           in_line ? train : with_example(train, c.at, example, c.insert)};
      const LintResult result = lint_scenario(d, "Tarvo_Belmira", "7351");
      std::vector<int32_t> codes;
      for (const Diagnostic& w : result.warnings) codes.push_back(w.code);
      // The wrong example only needs its own code among the warnings; other warnings may come with
      // it.
      if (wrong) {
        EXPECT_NE(std::find(codes.begin(), codes.end(), c.code), codes.end())
            << c.code << ": " << example;
      } else {
        // gtest builds the streamed message only when the expectation fails, so codes.front() is
        // read only when codes is not empty.
        EXPECT_TRUE(codes.empty()) << c.code << ": " << example << " gives " << codes.front();
        EXPECT_EQ(result.compile.error_code, 0) << c.code << ": " << example;
      }
    }
  }
}

}  // namespace
}  // namespace tracciato
