// The slips a new author makes, each one at a time in the embedded scenario:
// what lint and compile say of it, whole (file, line, column, code and
// sentence), and that the two say the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_replace.h"
#include "support/temp_folder.h"
#include "tool_process.h"

namespace tracciato {
namespace {

using namespace test_support;

// These are the two description file names that `tracciato example` writes and every case edits.
constexpr const char* kLineFile = "Tarvo_Belmira_linea.txt";
constexpr const char* kTrainFile = "Tarvo_Belmira_7351-.txt";
// These constants name the values of Edit::train, so the cases read as line or train edits.
constexpr bool kLine = false;
constexpr bool kTrain = true;

// An Edit replaces the first occurrence of `from` in the chosen description with `to`. The test
// fails if `from` is not found.
struct Edit {
  bool train;
  std::string from;
  std::string to;
};

// The lines of a report that say something: its diagnostics and notes.
std::vector<std::string> said(const std::string& report) {
  // A line is kept if it contains a warning, error or note marker. Any other output, such as
  // summaries or paths, is ignored.
  std::vector<std::string> lines;
  size_t start = 0;
  // When the report ends with '\n', start reaches its size and the loop stops, so no empty line is
  // looked at.
  while (start < report.size()) {
    const size_t end = report.find('\n', start);
    // For the last line without a '\n', `end` is npos, so substr takes the rest of the report.
    const std::string line = report.substr(start, end - start);
    for (const char* severity : {": warning: ", ": error: ", ": note: "}) {
      // The break keeps a line once even if it holds two markers.
      if (line.find(severity) != std::string::npos) {
        lines.push_back(line);
        break;
      }
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST(AuthorMistakes, EachSlipIsNamedWhereItIsAndLintAndCompileAgree) {
  // Each case applies its edits to a fresh example and names both the status and the exact
  // sequence of said lines that lint and compile must give.
  const struct {
    const char* slip;
    std::vector<Edit> edits;
    // Status 1 means at least one error. Cases with only warnings still end with 0, and their
    // files are written.
    int status;
    // The said lines carry worked numbers. For indicator 97, speeds 97 and 65 pack as 97 × 20 + 65
    // / 5 = 1953, and 1953 unpacks as 95 × 20 + 53, where 53 × 5 = 265.
    std::vector<std::string> said;
  } cases[] = {
      {"heading",
       {{kTrain, "[vel_limite]", "[velocita]"}},
       1,
       {"Tarvo_Belmira_7351-.txt:8:1: warning: 205: the heading '[velocita]' contains the key word "
        "of 'velocita' and starts a speed limit record, which reads the fields after it as its "
        "values: a heading is read as a key field like any other; name it without a key word",
        "Tarvo_Belmira_7351-.txt:9:1: error: 25: `velocita` is not a whole number, in field 1 "
        "(position) of `velocita`"}},
      {"comment tail",
       {{kTrain, "[stazioni]", "- nota, velocita ridotta in galleria\r\n[stazioni]"}},
       1,
       {"Tarvo_Belmira_7351-.txt:16:9: warning: 206: 'velocita ridotta in galleria' follows a "
        "comma in a comment, so it is a key field of its own; it contains the key word of "
        "'velocita' and starts a speed limit record, which reads the fields after it as its "
        "values: a comment ends at its first comma, so write it without commas",
        "Tarvo_Belmira_7351-.txt:17:1: error: 25: `[stazioni]` is not a whole number, in field 1 "
        "(position) of `velocita`"}},
      {"text after typo",
       {{kTrain, "[rallentamenti]",
         "stazone,   27000, 12,  600,  1, 0, 0,  1,1,0,  2,1,1,    0,  13,40, 0, Stazione "
         "Centrale\r\n[rallentamenti]"}},
       1,
       {"Tarvo_Belmira_7351-.txt:23:1: warning: 201: key field 'stazone' matches no key and starts "
        "no record; did you mean 'stazione'?",
        "Tarvo_Belmira_7351-.txt:23:72: warning: 207: 'Stazione Centrale' is read as a key field "
        "because the key field before it on this line started no record; it contains the key word "
        "of 'stazione' and starts a station record, which reads the fields after it as its values",
        "Tarvo_Belmira_7351-.txt:24:1: error: 25: `[rallentamenti]` is not a whole number, in "
        "field 1 (position) of `stazione`"}},
      {"missing comma",
       {{kTrain, "stazione,   13200,", "stazione   13200,"}},
       1,
       {"Tarvo_Belmira_7351-.txt:20:1: warning: 208: the key field 'stazione   13200' ends in the "
        "number 13200: a key field runs to the next comma, so the number is part of it and the "
        "station takes its first value from the field after it; put a comma after the key",
        "Tarvo_Belmira_7351-.txt:20:19: error: 8 at 12 m: the station's position is not a multiple "
        "of 50 metres"}},
      {"tab after key",
       {{kTrain, "percentuale massa frenata,    120", "percentuale massa frenata\t120"}},
       1,
       {"Tarvo_Belmira_7351-.txt:3:1: warning: 208: the key field 'percentuale massa frenata\t120' "
        "ends in the number 120: a key field runs to the next comma, so the number is part of it "
        "and the braked mass takes its first value from the field after it; put a comma after the "
        "key",
        "Tarvo_Belmira_7351-.txt:4:1: error: 25: `sabbia` is not a whole number, in field 1 "
        "(percentage) of `percentuale massa frenata`"}},
      {"indicator 97",
       {{kLine, "indicatori_vmax,  750,  65,", "indicatori_vmax,  750,  97,"}},
       0,
       {"Tarvo_Belmira_linea.txt:79:25: warning: 222: speeds 97 and 65 km/h are packed as left x "
        "20 + right / 5 and read back as 95 and 265 km/h: give indicator speeds in steps of 5 "
        "km/h"}},
      {"tempo sx1",
       {{kTrain, "segnale,    5250,   1, 4, 0,  0, 0,    0,  0,0,0, 0",
         "segnale,    5250,   1, 4, 0,  0, 0,    0,  0,0,0, 150"}},
       0,
       {"Tarvo_Belmira_7351-.txt:27:51: warning: 223: signal time 150 s is dropped: only a signal "
        "with sx 2 keeps its time (sx is 1)"}},
      {"tempo 50",
       {{kTrain, "segnale,    6450,   2, 4, 0,  0, 0,    0,  0,0,0, 0",
         "segnale,    6450,   2, 4, 0,  0, 0,    0,  0,0,0, 50"}},
       0,
       {"Tarvo_Belmira_7351-.txt:28:51: warning: 224: signal time 50 s is stored as 101 s: times "
        "of 1 to 100 s become 101"}},
      {"field 5 short",
       {{kTrain, "stazione,   13200, 12,  500,  0, 0, 0", "stazione,   13200, 12,  500,  0, 7, 0"}},
       0,
       {"Tarvo_Belmira_7351-.txt:20:34: warning: 225: field 5 (7) is stored as 0: a station of 500 "
        "m keeps it only from 600 m on"}},
      {"field 5 first",
       {{kTrain, "stazione,       0, 12,  700,  1, 0, 0", "stazione,       0, 12,  700,  1, 7, 0"}},
       0,
       {"Tarvo_Belmira_7351-.txt:17:34: warning: 225: field 5 (7) is stored as 0: the first "
        "station keeps neither field 5 nor field 6"}},
      {"approach overwrite",
       {{kTrain, "[codici]", "segnale,   25650,   1, 4, 1,  0, 0,    0,  0,0,0, 0\r\n[codici]"}},
       0,
       {"Tarvo_Belmira_7351-.txt:37:12: warning: 226: this record's approach codes replace those "
        "an earlier record left (cell 508 (25350 to 25400 m) 81 by 33, cell 506 (25250 to 25300 m) "
        "83 by 34; 81 to 84 count down to a station's stop): the record read later overwrites the "
        "codes of one read before"}},
      {"minutes 75",
       {{kTrain, "13,27, 0, BELMIRA", "13,75, 0, BELMIRA"}},
       0,
       {"Tarvo_Belmira_7351-.txt:22:66: warning: 227: the station's minutes 75 lie outside 0 to "
        "59: the time is stored as seconds since midnight, so they run on into the next part of "
        "the time"}},
      {"backwards",
       {{kTrain, "13,27, 0, BELMIRA", "12,27, 0, BELMIRA"}},
       0,
       {"Tarvo_Belmira_7351-.txt:22:63: warning: 228: the station's time 12:27:00 comes before the "
        "previous station's 13:16:00: the timetable goes backwards (the order of times is not "
        "checked)"}},
      {"progressive tie",
       {{kLine, "progressiva chilometrica due,    0,    0,    0",
         "progressiva chilometrica due,    5000,    80000,    0"},
        {kLine, "progressiva chilometrica tre,    0,    0,    0",
         "progressiva chilometrica tre,    5000,    85000,    0"}},
       0,
       {"Tarvo_Belmira_linea.txt:5:1: warning: 229: the kilometric progressives cannot be ordered "
        "(none stands alone at the highest position, or all stand at 0 m and none has a value "
        "above 0): all three are stored as 0"}},
      {"no generale line",
       {{kLine, "[generale]", "[generali]"}},
       1,
       {"Tarvo_Belmira_linea.txt: error: 102: the line description has no [generale] section",
        "tracciato: note: no route cells were made, so no file is written"}},
      {"no generale train",
       {{kTrain, "[generale]", "[generali]"}},
       0,
       {"Tarvo_Belmira_7351-.txt: warning: 209: no '[generale]' field: the compiler skips "
        "everything up to one, so it reads no record of this description"}},
      {"general never ends",
       {{kLine, "[curve]", "- [curve]"},
        {kLine, "[pendenze]", "- [pendenze]"},
        {kLine, "[montagne]", "- [montagne]"},
        {kLine, "[cartelli]", "- [cartelli]"},
        {kLine, "[indicazioni]", "- [indicazioni]"},
        {kLine, "[fine]", "- [fine]"}},
       0,
       {"Tarvo_Belmira_linea.txt:1:1: warning: 210: the general section never ends: no field after "
        "'[generale]' holds a heading such as '[curve]', so no feature record (gradient, curve, "
        "sign ...) is read; put a heading after the general records"}},
      {"two errors in one run",
       {{kTrain, "stazione,   13200, 12,  500", "stazione,   13200, 12,  450"},
        {kTrain, "segnale,    1850,", "segnale,    1800,"}},
       1,
       {"Tarvo_Belmira_7351-.txt:20:25: error: 9 at 13200 m: the station's length 450 m is not a "
        "multiple of 100 metres: the nearest valid lengths are 400 and 500 m",
        "Tarvo_Belmira_7351-.txt:25:13: error: 16 at 1800 m: the signal's cell 37 (1800 to 1850 m) "
        "is already occupied by the indication sign `(CAVALCAVIA)`",
        "Tarvo_Belmira_linea.txt:88:1: note: the indication sign `(CAVALCAVIA)` was placed by this "
        "record, at 1800 m"}},
      {"station too close",
       {{kTrain, "stazione,   13200, 12,  500", "stazione,   9500, 12,  500"}},
       1,
       {"Tarvo_Belmira_7351-.txt:20:13: error: 22 at 9500 m: the station's span starts at 9250 m, "
        "less than 350 m after the span of the station before it, SAN LORIANO di TARVO, ends at "
        "9350 m: the first position this station may have is 9950 m"}},
      {"stop 1250",
       {{kTrain, "segnale,    1850,", "segnale,    0,"}},
       1,
       {"Tarvo_Belmira_7351-.txt:25:1: warning: 217: signal at 0 m stands within 350 m of the "
        "start: 4 of its 4 approach codes would fall before cell 0 and are cut off",
        "Tarvo_Belmira_7351-.txt:25:1: error: 1250: route cell 1 (objects from -24 to 24 m) or "
        "item 85 already holds a value where 610 and 5121 go; no file written: this record placed "
        "the object in route cell 1; move it 50 m or more from the origin"}},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE names the slip in every failure message inside this loop iteration.
    SCOPED_TRACE(c.slip);
    // A new folder per case means that edits never build on another case's.
    TempFolder folder;
    ASSERT_EQ(run_tracciato(folder.path(), {"example"}).status, 0);
    for (const Edit& e : c.edits) {
      const auto file = folder.path() / (e.train ? kTrainFile : kLineFile);
      std::string text = read_file(file);
      // Only the first match is replaced, so each `from` is chosen to occur once, or at least
      // first, where the slip is meant.
      const size_t at = text.find(e.from);
      ASSERT_NE(at, std::string::npos) << e.from;
      text.replace(at, e.from.size(), e.to);
      replace_file(file, text);
    }
    // lint and compile run on the same edited files. compile writes into "out", which lint does
    // not need.
    const ProgramRun lint = run_tracciato(folder.path(), {"lint", kLineFile, kTrainFile});
    const ProgramRun compile =
        run_tracciato(folder.path(), {"compile", kLineFile, kTrainFile, "--out", "out"});
    EXPECT_EQ(lint.status, c.status);
    EXPECT_EQ(compile.status, c.status);
    // The comparison is exact and in order: file, line, column, code and full sentence.
    EXPECT_EQ(said(lint.err), c.said);
    // compile must say exactly what lint said, line for line.
    EXPECT_EQ(said(compile.err), said(lint.err));
  }
}

}  // namespace
}  // namespace tracciato
