// What `tracciato compile` tells the author beyond its one error: the
// warnings the analysis finds (values stored truncated, records a typo drops,
// a description saved in UTF-8), and what --strict and --encoding change.
#include <gtest/gtest.h>

#include "compile_fixtures.h"
#include "platform/file_replace.h"
#include "support/temp_folder.h"
#include "tool_process.h"

namespace tracciato {
namespace {

using namespace test_support;

// The two description names that `example` writes; the fixture edits both and passes both to
// compile and lint.
constexpr const char* kLineFile = "Tarvo_Belmira_linea.txt";
constexpr const char* kTrainFile = "Tarvo_Belmira_7351-.txt";

// The embedded scenario as `example` writes it, with two slips of the pen:
// a gradient of -300 (one byte holds -100 to 155) and the first signal's key
// misspelled, which drops the signal.
class EmbeddedWithSlips : public ::testing::Test {
 protected:
  // Runs `example` in the fresh folder and then applies both slips. The ASSERT ends the test
  // before any edit if `example` failed.
  void SetUp() override {
    ASSERT_EQ(run_tracciato(folder_.path(), {"example"}).status, 0);
    // -300 is outside -100 to 155. Traced: -300 + 100 = -200, which wraps in one byte to 56, and
    // 56 - 100 reads back as -44, the value warning 219 reports.
    edit(kLineFile, "pendenza,  8400,   -9", "pendenza,  8400,   -300");
    edit(kTrainFile, "segnale,    1850", "segnalle,    1850");
  }

  // Replaces only the first match. If `from` is absent, find returns npos and std::string::replace
  // throws std::out_of_range, failing the test.
  void edit(const char* file, std::string_view from, std::string_view to) {
    std::string text = read_file(folder_ / file);
    text.replace(text.find(from), from.size(), to);
    replace_file(folder_ / file, text);
  }

  // Always compiles the same two descriptions; `extra` appends flags such as --out, --strict or
  // --json after them.
  ProgramRun compile(std::vector<std::string> extra) {
    std::vector<std::string> args = {"compile", kLineFile, kTrainFile};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_tracciato(folder_.path(), args);
  }

  // The train's .dat file in the given subfolder stands for "the compile wrote its files there".
  bool wrote(const std::string& folder) {
    return std::filesystem::exists(folder_ / folder / "Tarvo_Belmira_7351.dat");
  }

  TempFolder folder_;
};

// Expected standard error: each warning gives file:line:column, then the source line, then a caret
// under that column, and a count line ends the list. Column 20 is where "-300" begins.
const std::string kSlipWarnings =
    "Tarvo_Belmira_linea.txt:53:20: warning: 219: gradient -300 is stored as gradient + 100 in one "
    "byte, which holds -100 to 155: it becomes -44\n"
    "pendenza,  8400,   -300\n"
    "                   ^\n"
    "Tarvo_Belmira_7351-.txt:25:1: warning: 201: key field 'segnalle' matches no key and starts no "
    "record; did you mean 'segnale'?\n"
    "segnalle,    1850,   1, 5, 6,  0, 0,    1,  3,1,0, 0\n"
    "^\n"
    "2 warnings\n";

// Warnings alone do not fail a compile: status 0, nothing on standard output, and the files are
// written.
TEST_F(EmbeddedWithSlips, CompileShowsTheWarningsAndStillWritesTheFiles) {
  const ProgramRun run = compile({"--out", "out"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, kSlipWarnings);
  EXPECT_TRUE(wrote("out"));
}

// --keep-going still writes the files, but the status stays 1. The --strict sentence about writing
// nothing is then left out.
TEST_F(EmbeddedWithSlips, StrictMakesAWarningAFailureThatWritesNothing) {
  const ProgramRun run = compile({"--out", "out", "--strict"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, kSlipWarnings +
                         "tracciato compile: --strict: the warnings fail the compile; no file "
                         "written\n");
  EXPECT_FALSE(wrote("out"));

  const ProgramRun anyway = compile({"--out", "anyway", "--strict", "--keep-going"});
  EXPECT_EQ(anyway.status, 1);
  EXPECT_EQ(anyway.err, kSlipWarnings);
  EXPECT_TRUE(wrote("anyway"));
}

// Lint reports the same warnings as compile. --strict turns them into status 1 there too.
TEST_F(EmbeddedWithSlips, LintShowsTheSameWarningsOnStandardError) {
  const ProgramRun lint = run_tracciato(folder_.path(), {"lint", kLineFile, kTrainFile});
  EXPECT_EQ(lint.status, 0);
  EXPECT_EQ(lint.out, "");
  EXPECT_EQ(lint.err, kSlipWarnings);
  EXPECT_EQ(run_tracciato(folder_.path(), {"lint", kLineFile, kTrainFile, "--strict"}).status, 1);
}

// Under --json, standard error stays empty. end_column is just past the field: "-300" spans
// columns 20 to 23, so 24, and "segnalle" spans 1 to 8, so 9. A sited warning has a null position.
TEST_F(EmbeddedWithSlips, JsonCarriesTheWarningsAsDiagnosticsAndNothingElseIsPrinted) {
  const ProgramRun run = compile({"--out", "out", "--json"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(
      run.out.find(
          R"("diagnostics":[{"severity":"warning","code":219,"file":"Tarvo_Belmira_linea.txt",)"
          R"("line":53,"column":20,"end_column":24,"position":null,"message":"gradient -300 is stored)"),
      std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(R"({"severity":"warning","code":201,"file":"Tarvo_Belmira_7351-.txt",)"
                         R"("line":25,"column":1,"end_column":9,"position":null,)"),
            std::string::npos)
      << run.out;
}

// A sign whose text holds "N°", saved in the code page and in UTF-8.
constexpr std::string_view kSignLine1252 =
    "[generale]\r\nlunghezza percorso, 2000\r\n[fine]\r\ncartello_indicatore, 500, N\xB0 1\r\n\r\n";
// The same sign, with the character the previous comment names saved as its two UTF-8 bytes.
constexpr std::string_view kSignLineUtf8 =
    "[generale]\r\nlunghezza percorso, 2000\r\n[fine]\r\ncartello_indicatore, 500, "
    "N\xC2\xB0 1\r\n\r\n";

// Writes the given line text and the kTrain fixture as T_linea.txt and T_1-.txt, replacing any
// earlier ones, then compiles both.
ProgramRun compile_t(TempFolder& folder, std::string_view line, std::vector<std::string> extra) {
  replace_file(folder / "T_linea.txt", line);
  replace_file(folder / "T_1-.txt", kTrain);
  std::vector<std::string> args = {"compile", "T_linea.txt", "T_1-.txt"};
  args.insert(args.end(), extra.begin(), extra.end());
  return run_tracciato(folder.path(), args);
}

// Column 28 follows from counting: "cartello_indicatore" is 19 characters, ", 500, " brings it to
// 26, and "N" is 27. The echoed line shows each of the two bytes as a character of its own.
TEST(CompileEncoding, AUtf8DescriptionIsWarnedAboutAtItsFirstUtf8Character) {
  TempFolder folder;
  const ProgramRun run = compile_t(folder, kSignLineUtf8, {"--out", "utf8"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "T_linea.txt:4:28: warning: 211: the description reads as UTF-8, but descriptions are "
            "Windows-1252 text: each byte of this character is read as a character of its own; "
            "save the file as Windows-1252 or give --encoding utf-8\n"
            "cartello_indicatore, 500, N\xC3\x82\xC2\xB0 1\n"
            "                           ^\n"
            "1 warning\n");
}

// The code-page text compiled plainly and the UTF-8 text compiled with --encoding utf-8 must give
// byte-equal files, one set in "cp" and one in "utf8".
TEST(CompileEncoding, Utf8IsConvertedToTheCodePageWhenAsked) {
  TempFolder folder;
  ASSERT_EQ(compile_t(folder, kSignLine1252, {"--out", "cp"}).status, 0);
  const ProgramRun run = compile_t(folder, kSignLineUtf8, {"--out", "utf8", "--encoding", "utf-8"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  for (const char* file : {"T_1.sim", "T_1.dat", "T_linea.dat"}) {
    EXPECT_EQ(read_file(folder / "utf8" / file), read_file(folder / "cp" / file)) << file;
  }
}

// Both cases compile with --encoding utf-8. The first holds a character absent from the code page,
// reported at column 27 where it starts. The second is the code-page text, whose lone byte at
// column 28 is not UTF-8.
TEST(CompileEncoding, TextThatCannotBeConvertedIsAnErrorAtItsPlace) {
  const struct {
    const char* what;
    std::string_view line;
    std::string err;
  } cases[] = {
      {"no code-page byte",
       "[generale]\r\nlunghezza percorso, 2000\r\n[fine]\r\ncartello_indicatore, 500, "
       "\xCE\x94\r\n\r\n",
       "T_linea.txt:4:27: error: character U+0394 has no Windows-1252 byte; replace it with one "
       "the simulator can show\n"},
      {"not UTF-8 at all", kSignLine1252,
       "T_linea.txt:4:28: error: these bytes are not UTF-8; is the file saved as windows-1252 "
       "(then give no --encoding)?\n"},
  };
  // Each case gets its own folder, so the check that "out" was never created sees only that case's
  // run.
  for (const auto& c : cases) {
    TempFolder folder;
    const ProgramRun run = compile_t(folder, c.line, {"--out", "out", "--encoding", "utf-8"});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_FALSE(std::filesystem::exists(folder / "out")) << c.what;
  }
}

}  // namespace
}  // namespace tracciato
