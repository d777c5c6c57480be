// `tracciato compile` as an author runs it: the built program in a temporary
// folder, judged by its exit status, what it prints and the files it leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "compile_fixtures.h"
#include "compiler/diagnostics.h"
#include "platform/file_replace.h"
#include "support/temp_folder.h"
#include "tool_process.h"

namespace tracciato {
namespace {

using namespace test_support;
using Files = std::set<std::string>;

// The three files a full compile of scenario "T" with train 1 leaves: the track file T_linea.dat,
// the item file T_1.sim and the cell file T_1.dat, by the kinds the later messages give them. As a
// set, the order they are made in does not matter when compared.
const Files kAllThree = {"T_linea.dat", "T_1.sim", "T_1.dat"};
// The names describe() writes; outputs() leaves these two out, so a comparison sees only what the
// compile produced or what a test put there under some other name.
const Files kDescriptions = {"T_linea.txt", "T_1-.txt"};

// A temporary folder holding the scenario "T" as an author keeps it.
class ScenarioFolder {
 public:
  // Names are relative to the temporary folder and may run into a subfolder, as "T_1.dat/mine.txt"
  // does below. Writing a name again, as the shared-folder loop does through describe(), replaces
  // the earlier text.
  void write(const std::string& name, std::string_view text) { replace_file(folder_ / name, text); }

  // Both names follow the <line>_linea.txt and <line>_<train>-.txt patterns. A compile given
  // neither --line-name nor --train-number therefore takes line name T and train number 1 from
  // them, which is why the outputs are T_linea.dat, T_1.sim and T_1.dat.
  void describe(std::string_view line, std::string_view train) {
    write("T_linea.txt", line);
    write("T_1-.txt", train);
  }

  ProgramRun compile(const std::vector<std::string>& extra = {}, const RunOptions& options = {}) {
    // The two descriptions always come first and as relative names, so any extra options land
    // after the positional arguments.
    std::vector<std::string> args = {"compile", "T_linea.txt", "T_1-.txt"};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_tracciato(folder_.path(), args, options);
  }

  // Every file of the folder but the two descriptions.
  Files outputs() const {
    // The filter goes by name alone. The folder case below expects an empty set while a folder
    // holding mine.txt stands at T_1.dat, so files() yields neither folders nor what lies inside
    // them. Any other top-level file, including descriptions written under other names, counts as
    // output.
    Files names;
    for (const auto& [name, bytes] : folder_.files()) {
      if (!kDescriptions.count(name)) names.insert(name);
    }
    return names;
  }

  // Tests with their own argument lists call run_tracciato on this folder directly and build paths
  // on it with operator/.
  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;
};

// Copies the sentence error_message gives for a code so it can be joined with + into the expected
// texts; the JSON test uses it for code 1.
std::string message(int32_t code) { return std::string(error_message(code)); }

// What the clashes of the fixtures say, and the notes at what is in the way.
constexpr std::string_view kSignClash =
    "the indication sign's cell 11 (500 to 550 m) is already occupied by the indication sign "
    "`(A)`";
// Cells are 50 m long and cell n starts at (n - 1) × 50 m. So 1000 m gives 1000 / 50 + 1 = 21
// here, and the sign clash above gives 500 / 50 + 1 = 11 the same way.
constexpr std::string_view kSignalClash =
    "the signal's cell 21 (1000 to 1050 m) is already occupied by a signal";
// The column range covers the record's name, with end_column one past its last letter. The 19
// letters of cartello_indicatore give 1 to 20 here, and the 7 of segnale give 1 to 8 in the signal
// note below.
const std::string kSignClashNote =
    R"([{"file":"T_linea.txt","line":4,"column":1,"end_column":20,"message":"the indication )"
    R"(sign `(A)` was )"
    R"(placed by this record, at 500 m"}])";
const std::string kSignalClashNote =
    R"([{"file":"T_1-.txt","line":2,"column":1,"end_column":8,"message":"a signal was placed )"
    R"(by this record, )"
    R"(at 1000 m"}])";

// Status 0 means success, 1 a problem in the descriptions, 2 a usage error. The written sets show
// that --keep-going writes all three files despite an error, but not after a stop or when no route
// was made, and that --no-track leaves out only the track file.
TEST(CompileCommandStatus, EachOutcomeHasItsStatusAndWritesOnlyWhenItShould) {
  const struct {
    const char* what;
    std::string_view line;
    std::string_view train;
    std::vector<std::string> extra;
    int status;
    Files written;
  } cases[] = {
      {"clean", kLine, kTrain, {}, 0, kAllThree},
      {"clean, no track", kLine, kTrain, {"--no-track"}, 0, {"T_1.sim", "T_1.dat"}},
      {"line problem", kLineSignClash, kTrain, {}, 1, {}},
      {"train problem", kLine, kTrainSignalClash, {}, 1, {}},
      {"problem, keep going", kLine, kTrainSignalClash, {"--keep-going"}, 1, kAllThree},
      // A stop is a problem found in the descriptions, as an error is.
      {"stop 1250", kLine, kTrainReserved1250, {}, 1, {}},
      {"stop 1250, keep going", kLine, kTrainReserved1250, {"--keep-going"}, 1, {}},
      {"stop 1251", kLine, kTrainReserved1251, {}, 1, {}},
      {"no route, keep going", kLineTooLong, kTrain, {"--keep-going"}, 1, {}},
      {"unknown option", kLine, kTrain, {"--fast"}, 2, {}},
      {"unknown encoding", kLine, kTrain, {"--encoding", "latin-9"}, 2, {}},
  };
  for (const auto& c : cases) {
    // A new folder per case, so files one case writes cannot turn up in the next case's outputs.
    ScenarioFolder test;
    test.describe(c.line, c.train);
    const ProgramRun run = test.compile(c.extra);
    // A failure carries the case name and the program's standard error, so a wrong status shows
    // what the program said.
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
    EXPECT_EQ(test.outputs(), c.written) << c.what;
  }
}

// 5:24 is the line and column of 500 in the second sign record. That record is echoed with its
// leading spaces so the caret sits under the field. The note points at column 1 of the record that
// placed sign (A), and a count of errors closes the report.
TEST(CompileCommand, ALineProblemIsShownWithItsLineAndACaretUnderTheRecord) {
  ScenarioFolder s;
  s.describe(kLineSignClash, kTrain);
  const ProgramRun run = s.compile();
  EXPECT_EQ(run.status, 1);
  // Without --json nothing reaches standard output, even on failure; the whole report goes to
  // standard error.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "T_linea.txt:5:24: error: 6 at 500 m: " + std::string(kSignClash) +
                "\n"
                "  cartello_indicatore, 500, (B)\n"
                "                       ^\n"
                "T_linea.txt:4:1: note: the indication sign `(A)` was placed by this record, at "
                "500 m\n"
                "cartello_indicatore, 500, (A)\n"
                "^\n"
                "1 error\n");
}

// The train record begins with a tab, and the caret line repeats that tab before its spaces. The
// caret thus lines up under 1000 at column 11 whatever width a terminal gives a tab. The note's
// record has no tab, and its caret sits at column 1.
TEST(CompileCommand, ATrainProblemKeepsTheTabBeforeItsCaret) {
  ScenarioFolder s;
  s.describe(kLine, kTrainSignalClash);
  const ProgramRun run = s.compile();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "T_1-.txt:3:11: error: 16 at 1000 m: " + std::string(kSignalClash) +
                         "\n"
                         "\tsegnale, 1000, 1, 5, 6, 0, 0, 1, 3,1,0, 0\n"
                         "\t         ^\n"
                         "T_1-.txt:2:1: note: a signal was placed by this record, at 1000 m\n"
                         "segnale, 1000, 1, 5, 6, 0, 0, 1, 3,1,0, 0\n"
                         "^\n"
                         "1 error\n");
}

// A stop ends with status 1 and writes nothing, as an error does, but its sentence adds what to
// do: move the object 50 m or more from the origin. The closing count names both the error and the
// warning.
TEST(CompileCommand, AStopSaysWhyNothingWasWritten) {
  ScenarioFolder s;
  s.describe(kLine, kTrainReserved1250);
  const ProgramRun run = s.compile();
  EXPECT_EQ(run.status, 1);
  // The signal that fills the slot is also too near the start for its
  // approach codes: both point at it, the warning first.
  EXPECT_EQ(run.err,
            "T_1-.txt:2:1: warning: 217: signal at 0 m stands within 350 m of the start: 4 of its "
            "4 approach codes would fall before cell 0 and are cut off\n"
            "segnale, 0, 1, 5, 6, 0, 0, 1, 3,1,0, 0\n"
            "^\n"
            "T_1-.txt:2:1: error: 1250: route cell 1 (objects from -24 to 24 m) or item 85 already "
            "holds a value where 610 and 5121 go; no file written: this record placed the object "
            "in route cell 1; move it 50 m or more from the origin\n"
            "segnale, 0, 1, 5, 6, 0, 0, 1, 3,1,0, 0\n"
            "^\n"
            "1 error, 1 warning\n");
}

// A compile problem as the JSON diagnostics carry it.
std::string error_json(int code, std::string_view file, int line, int column, int end_column,
                       std::string position, std::string_view sentence,
                       std::string_view notes = "[]") {
  // Built by plain concatenation with no escaping, so the sentences passed in appear exactly as
  // given. Position is taken as text so callers pass either a number such as "1000" or the literal
  // null, and notes default to an empty array.
  return R"({"severity":"error","code":)" + std::to_string(code) + R"(,"file":")" +
         std::string(file) + R"(","line":)" + std::to_string(line) + R"(,"column":)" +
         std::to_string(column) + R"(,"end_column":)" + std::to_string(end_column) +
         R"(,"position":)" + position + R"(,"message":")" + std::string(sentence) +
         R"(","notes":)" + std::string(notes) + "}";
}

// A stop for an object in route cell 1, at the record that placed it.
std::string kStopInCellOne(int32_t code) {
  // Codes 1250 and 1251 share this advice; only the code's own sentence in front of it differs.
  return std::string(error_message(code)) +
         "; no file written: this record placed the object in route cell 1; move it 50 m or more "
         "from the origin";
}

// The keys every command's object begins with.
std::string head(int status) {
  // The trailing comma lets each expected text go straight on with its "error_code" key.
  return R"({"command":"compile","status":)" + std::to_string(status) + ",";
}

// The warning a signal at 0 m gets, as the JSON diagnostics carry it.
const std::string kSignalAtStartJson =
    R"({"severity":"warning","code":217,"file":"T_1-.txt","line":2,"column":1,"end_column":8,)"
    R"("position":null,)"
    R"("message":"signal at 0 m stands within 350 m of the start: 4 of its 4 approach codes )"
    R"(would fall before cell 0 and are cut off","notes":[]})";

TEST(CompileCommandJson, OneObjectWithTheOutcome) {
  // The files as written, joined with the output folder.
  const std::string all_three = R"(["./T_linea.dat","./T_1.sim","./T_1.dat"])";
  const struct {
    const char* what;
    std::string_view line;
    std::string_view train;
    std::vector<std::string> extra;
    std::string expected;
  } cases[] = {
      {"clean",
       kLine,
       kTrain,
       {},
       head(0) +
           R"("error_code":0,"error_position":0,"stop":null,"file":null,"line":null,)"
           R"("column":null,"message":null,"written":)" +
           all_three + R"(,"error":null,"diagnostics":[]})" + "\n"},
      {"problem",
       kLine,
       kTrainSignalClash,
       {},
       head(1) +
           R"("error_code":16,"error_position":1000,"stop":null,"file":"T_1-.txt","line":3,)"
           R"("column":11,"message":")" +
           std::string(kSignalClash) + R"(","written":[],"error":null,"diagnostics":[)" +
           error_json(16, "T_1-.txt", 3, 11, 15, "1000", kSignalClash, kSignalClashNote) + "]}\n"},
      {"problem, keep going",
       kLineSignClash,
       kTrain,
       {"--keep-going"},
       head(1) +
           R"("error_code":6,"error_position":500,"stop":null,"file":"T_linea.txt","line":5,)"
           R"("column":24,"message":")" +
           std::string(kSignClash) + R"(","written":)" + all_three +
           R"(,"error":null,"diagnostics":[)" +
           error_json(6, "T_linea.txt", 5, 24, 27, "500", kSignClash, kSignClashNote) + "]}\n"},
      {"stop 1250",
       kLine,
       kTrainReserved1250,
       {},
       head(1) +
           R"("error_code":0,"error_position":0,"stop":"1250","file":null,"line":null,)"
           R"("column":null,"message":null,"written":[],"error":null,"diagnostics":[)" +
           kSignalAtStartJson + "," +
           error_json(1250, "T_1-.txt", 2, 1, 8, "null", kStopInCellOne(1250)) + "]}\n"},
      {"stop 1251",
       kLine,
       kTrainReserved1251,
       {},
       head(1) +
           R"("error_code":0,"error_position":0,"stop":"1251","file":null,"line":null,)"
           R"("column":null,"message":null,"written":[],"error":null,"diagnostics":[)" +
           kSignalAtStartJson + "," +
           error_json(1251, "T_1-.txt", 2, 1, 8, "null", kStopInCellOne(1251)) + "]}\n"},
      {"no route",
       kLineTooLong,
       kTrain,
       {"--keep-going"},
       head(1) +
           R"("error_code":1,"error_position":0,"stop":"no-route","file":"T_linea.txt","line":2,)"
           R"("column":21,"message":")" +
           message(1) + R"(","written":[],"error":null,"diagnostics":[)" +
           error_json(1, "T_linea.txt", 2, 21, 28, "null", message(1),
                      R"([{"file":null,"line":null,"column":null,"end_column":null,)"
                      R"("message":"no route cells were made, so no file is written"}])") +
           "]}\n"},
  };
  for (const auto& c : cases) {
    ScenarioFolder test;
    test.describe(c.line, c.train);
    // --json goes after the case's own options, so the same option lists as in the text tests
    // still parse before it.
    std::vector<std::string> extra = c.extra;
    extra.push_back("--json");
    const ProgramRun run = test.compile(extra);
    EXPECT_EQ(run.out, c.expected) << c.what;
    // The JSON says it all: no text beside it on either stream.
    EXPECT_EQ(run.err, "") << c.what;
  }
}

TEST(CompileCommand, NamesGivenOnTheCommandLineNameTheFilesAndTheScenario) {
  ScenarioFolder s;
  s.write("line.txt", kLine);
  s.write("Nord_7-.txt", kTrain);
  // line.txt does not fit <line>_linea.txt, so --line-name is needed. With Nord given, Nord_7-.txt
  // fits Nord_<train>-.txt and the first case takes 7 from it. The second case's --train-number
  // overrides that, and its space is kept in the file names.
  const struct {
    std::vector<std::string> args;
    Files written;
    std::string train_number;
  } cases[] = {
      {{"compile", "line.txt", "Nord_7-.txt", "--line-name", "Nord", "--out", "a"},
       {"Nord_linea.dat", "Nord_7.sim", "Nord_7.dat"},
       "7"},
      {{"compile", "line.txt", "Nord_7-.txt", "--line-name", "Nord", "--train-number", "R 42",
        "--out", "b"},
       {"Nord_linea.dat", "Nord_R 42.sim", "Nord_R 42.dat"},
       "R 42"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = run_tracciato(s.folder().path(), c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    // Each argument list ends with the --out value, so args.back() names the folder to list. The
    // separate folders a and b keep the two cases' files apart within one scenario folder.
    const std::filesystem::path out = s.folder() / c.args.back();
    Files written;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
      written.insert(entry.path().filename().string());
    }
    EXPECT_EQ(written, c.written);
    // The item file carries both names, each after its 16-bit length.
    const std::string items = read_file(out / ("Nord_" + c.train_number + ".sim"));
    // The length 6 is given explicitly because the embedded zero byte would end a C string early.
    // The 4 is the length of "Nord", low byte first, with its high byte zero.
    EXPECT_NE(items.find(std::string("\x04\x00Nord", 6)), std::string::npos);
    // The same layout for the train number: "7" gives the bytes 1, 0, '7' and "R 42" gives 4, 0,
    // "R 42". The single length byte built here only fits numbers shorter than 256 characters.
    const std::string number =
        std::string(1, static_cast<char>(c.train_number.size())) + '\0' + c.train_number;
    EXPECT_NE(items.find(number), std::string::npos) << c.train_number;
  }
}

// Each run ends with status 2 and one line on standard error naming what to pass. Once --line-name
// U is given, the train file must be named U_<train>-.txt, so T_1-.txt no longer yields a number.
TEST(CompileCommand, ANameThatCannotBeTakenOrUsedIsAUsageError) {
  ScenarioFolder s;
  s.describe(kLine, kTrain);
  s.write("line.txt", kLine);
  s.write("train.txt", kTrain);
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"compile", "line.txt", "T_1-.txt"},
       "tracciato compile: cannot take the line name from 'line.txt' (not named "
       "<line>_linea.txt); give --line-name\n"},
      {{"compile", "T_linea.txt", "train.txt"},
       "tracciato compile: cannot take the train number from 'train.txt' (not named "
       "T_<train>-.txt); give --train-number\n"},
      {{"compile", "line.txt", "T_1-.txt", "--line-name", "U"},
       "tracciato compile: cannot take the train number from 'T_1-.txt' (not named "
       "U_<train>-.txt); give --train-number\n"},
      {{"compile", "T_linea.txt", "T_1-.txt", "--line-name", "../T"},
       "tracciato compile: --line-name: the name holds a path separator\n"},
      {{"compile", "T_linea.txt", "T_1-.txt", "--train-number", ""},
       "tracciato compile: --train-number: the name is empty\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = run_tracciato(s.folder().path(), c.args);
    EXPECT_EQ(run.status, 2) << c.args[1];
    EXPECT_EQ(run.err, c.err);
  }
  // outputs() hides only the two T_ descriptions, so line.txt and train.txt written above must be
  // all that is left: none of the five runs wrote a file.
  EXPECT_EQ(s.outputs(), (Files{"line.txt", "train.txt"}));
}

// Status 4 marks an input or output failure. The message gives the path as passed, then the
// system's text for the error.
TEST(CompileCommand, AnInputOrOutputFailureNamesThePathAndTheReason) {
  ScenarioFolder s;
  s.write("T_1-.txt", kTrain);
  ProgramRun run = s.compile();
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.err, "tracciato compile: T_linea.txt: No such file or directory\n");

  // The line description is written only now, so this second run gets past reading. It fails only
  // at the output folder, which cannot be made under the regular file blocker.
  s.write("T_linea.txt", kLine);
  s.write("blocker", "");
  run = s.compile({"--out", "blocker/out"});
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.err, "tracciato compile: blocker/out: Not a directory\n");
}

// Neither new nor new/nested exists before the run, so the compile must make the intermediate
// folder too.
TEST(CompileCommand, TheOutputFolderIsCreatedWhenMissing) {
  ScenarioFolder s;
  s.describe(kLine, kTrain);
  const ProgramRun run = s.compile({"--out", "new/nested"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& name : kAllThree) {
    EXPECT_TRUE(std::filesystem::is_regular_file(s.folder() / "new" / "nested" / name)) << name;
  }
}

TEST(CompileCommand, InputsKeepTheirBytesAndTimesWhateverTheOutcome) {
  ScenarioFolder s;
  const struct {
    std::string_view train;
    std::vector<std::string> extra;
  } cases[] = {
      {kTrain, {}},
      {kTrainSignalClash, {"--keep-going"}},
      {kTrainSignalClash, {}},
      {kTrainReserved1250, {}},
  };
  // 24 × 400 hours puts the times 400 days back, far enough that any write by the compile, even of
  // the same bytes, would move them to now.
  const auto long_ago =
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  // The folder is shared, so describe() rewrites both descriptions for each case. The outputs of
  // earlier cases are still present when the later ones compile.
  for (const auto& c : cases) {
    s.describe(kLine, c.train);
    for (const std::string& name : kDescriptions) {
      std::filesystem::last_write_time(s.folder() / name, long_ago);
    }
    // The outcome is not checked here. The clean, keep-going, error and stop cases must all leave
    // the inputs' bytes and times as they were.
    s.compile(c.extra);
    EXPECT_EQ(read_file(s.folder() / "T_linea.txt"), kLine);
    EXPECT_EQ(read_file(s.folder() / "T_1-.txt"), c.train);
    for (const std::string& name : kDescriptions) {
      EXPECT_EQ(std::filesystem::last_write_time(s.folder() / name), long_ago) << name;
    }
  }
}

TEST(CompileCommand, ADescriptionInTheWayOfAnOutputFileIsNotReplaced) {
  ScenarioFolder s;
  // Named like the track file it would compile into.
  s.write("T_linea.dat", kLine);
  s.write("T_1-.txt", kTrain);
  const ProgramRun run =
      run_tracciato(s.folder().path(), {"compile", "T_linea.dat", "T_1-.txt", "--line-name", "T"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "tracciato compile: ./T_linea.dat: this is the description being compiled; nothing "
            "was replaced: give another --out\n");
  EXPECT_EQ(read_file(s.folder() / "T_linea.dat"), kLine);
  // outputs() lists T_linea.dat because it is not one of the two descriptions. The exact set
  // therefore also shows that T_1.sim and T_1.dat were not written.
  EXPECT_EQ(s.outputs(), (Files{"T_linea.dat"}));
}

// A folder, or a file that is not a scenario file of its kind, at an output
// file's name is the author's, not an earlier compile's: nothing is moved.
TEST(CompileCommand, WhatIsNotAnEarlierScenarioFileIsNotReplaced) {
  // With folder true, a folder holding mine.txt stands at the output name; otherwise a text file
  // of the author's own does. The text in says is searched for within standard error rather than
  // compared whole.
  const struct {
    const char* name;
    bool folder;
    std::string says;
  } cases[] = {
      {"T_1.dat", true, "./T_1.dat: a folder has this name, where the file goes"},
      {"T_1.sim", false, "./T_1.sim: this is not an item file this program wrote"},
      {"T_1.dat", false, "./T_1.dat: this is not a cell file this program wrote"},
      {"T_linea.dat", false, "./T_linea.dat: this is not a track file this program wrote"},
  };
  for (const auto& c : cases) {
    ScenarioFolder s;
    s.describe(kLine, kTrain);
    if (c.folder) {
      std::filesystem::create_directory(s.folder() / c.name);
      s.write(std::string(c.name) + "/mine.txt", "mine");
    } else {
      s.write(c.name, "my own notes about this scenario\n");
    }
    const ProgramRun run = s.compile();
    EXPECT_EQ(run.status, 2) << c.name << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // outputs() does not list folders, so the folder case expects an empty set. In the file cases
    // only the author's file remains and no other output was written.
    EXPECT_EQ(s.outputs(), c.folder ? Files{} : Files{c.name}) << c.name;
    if (c.folder) {
      EXPECT_EQ(read_file(s.folder() / c.name / "mine.txt"), "mine");
    }
  }
}

// /dev/full fails every write with no space left, so the compile itself succeeds while delivering
// its JSON fails. The status becomes 4, and the message names standard output under the plain
// "tracciato" prefix.
TEST(CompileCommand, AReportThatCannotBeDeliveredIsNotASuccess) {
  ScenarioFolder s;
  s.describe(kLine, kTrain);
  RunOptions full_disk;
  full_disk.stdout_file = "/dev/full";
  const ProgramRun run = s.compile({"--json"}, full_disk);
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.err, "tracciato: standard output: No space left on device\n");
}

// Help returns 0 both at top level and for compile. An unknown command, a missing TRAIN argument
// and no arguments at all each return 2, and a near miss such as compil gets the closest command
// suggested.
TEST(TracciatoCommandLine, HelpSucceedsAndAMistypedCommandGetsAHint) {
  TempFolder folder;
  EXPECT_EQ(run_tracciato(folder.path(), {"--help"}).status, 0);
  EXPECT_EQ(run_tracciato(folder.path(), {"compile", "--help"}).status, 0);

  const ProgramRun typo = run_tracciato(folder.path(), {"compil", "a_linea.txt", "a_1-.txt"});
  EXPECT_EQ(typo.status, 2);
  EXPECT_EQ(typo.err, "tracciato: 'compil' is not a command; did you mean 'compile'?\n");

  const ProgramRun missing = run_tracciato(folder.path(), {"compile", "a_linea.txt"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("TRAIN is required"), std::string::npos) << missing.err;

  EXPECT_EQ(run_tracciato(folder.path(), {}).status, 2);
}

}  // namespace
}  // namespace tracciato
