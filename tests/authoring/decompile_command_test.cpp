// The commands decompile and diff, run as an author runs them: a child
// process in a folder of its own, from the embedded scenario's files.
#include <gtest/gtest.h>

#include "description_folder.h"

namespace tracciato {
namespace {

using test_support::kLine;
using test_support::kTrain;
using test_support::ProgramRun;

// Paths of the compiled cell, item and track files, relative to the test folder, where the fixture
// compiles into bin/.
constexpr const char* kCells = "bin/Tarvo_Belmira_7351.dat";
constexpr const char* kItems = "bin/Tarvo_Belmira_7351.sim";
constexpr const char* kTrack = "bin/Tarvo_Belmira_linea.dat";

// A folder with the embedded scenario's descriptions and, in bin/, the
// files they compile to.
class DecompileCommand : public test_support::DescriptionFolder {
 protected:
  // Every test starts from a compile of the embedded descriptions into bin/.
  DecompileCommand() { EXPECT_EQ(run({"compile", kLine, kTrain, "--out", "bin"}).status, 0); }
};

TEST_F(DecompileCommand, WritesDescriptionsThatCompileToTheSameFiles) {
  const ProgramRun decompile = run({"decompile", "bin", "--out", "back"});
  EXPECT_EQ(decompile.status, 0) << decompile.err;
  EXPECT_EQ(decompile.out, "back/Tarvo_Belmira_linea.txt\nback/Tarvo_Belmira_7351-.txt\n");
  EXPECT_EQ(decompile.err, "");
  ASSERT_EQ(run({"compile", "back/Tarvo_Belmira_linea.txt", "back/Tarvo_Belmira_7351-.txt", "--out",
                 "again"})
                .status,
            0);
  for (const char* name :
       {"Tarvo_Belmira_7351.dat", "Tarvo_Belmira_7351.sim", "Tarvo_Belmira_linea.dat"}) {
    // Putting == inside EXPECT_TRUE makes a mismatch report only the file name, not the binary
    // contents of both files.
    EXPECT_TRUE(file(std::string("bin/") + name) == file(std::string("again/") + name)) << name;
  }
  // The files named one by one give the same; without the track file, the
  // descriptions of a compile without it.
  EXPECT_EQ(run({"decompile", kCells, kItems, kTrack, "--out", "named"}).status, 0);
  // Naming the cell, item and track files one by one gives the same train description as naming
  // the folder.
  EXPECT_EQ(file("named/Tarvo_Belmira_7351-.txt"), file("back/Tarvo_Belmira_7351-.txt"));
  EXPECT_EQ(run({"decompile", kCells, kItems, "--out", "no_track"}).status, 0);
  // Without the track file the line description has no curve record, so `curva` appears nowhere in
  // it.
  EXPECT_EQ(file("no_track/Tarvo_Belmira_linea.txt").find("curva"), std::string::npos);
}

TEST_F(DecompileCommand, WritesNothingForBytesNoDescriptionGivesAndNamesEachField) {
  std::string cells = file(kCells);
  // Each cell record is 15 bytes, so byte 3000 is the kind of cell 200 and byte 1503 is value_2 of
  // cell 100. Refusals are reported in byte order, and the changed value_2 also makes cell 100's
  // kind 0 refused, at byte 1500.
  cells[200 * 15] = 9;      // the kind of cell 200
  cells[100 * 15 + 3] = 7;  // value_2 of cell 100, which holds no object
  replace_file(folder_ / kCells, cells);
  const ProgramRun decompile = run({"decompile", "bin", "--out", "back"});
  // Any field that no description gives means status 1, and no output folder is created.
  EXPECT_EQ(decompile.status, 1);
  EXPECT_EQ(decompile.out, "");
  EXPECT_EQ(decompile.err,
            "bin/Tarvo_Belmira_7351.dat:byte 1500: cell 100 (4950 m) kind = 0: the cell holds "
            "values but no object: no record leaves values without the object they belong to\n"
            "bin/Tarvo_Belmira_7351.dat:byte 1503: cell 100 (4950 m) value_2 = 7: no description "
            "gives it: the closest descriptions give 0\n"
            "bin/Tarvo_Belmira_7351.dat:byte 3000: cell 200 (9950 m) kind = 9: no record places a "
            "cell of kind 9\n"
            "tracciato decompile: 3 fields no description gives; nothing written\n");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "back"));

  // The JSON report lists each refusal with its file, record, place, field, byte offset and stored
  // value.
  const ProgramRun json = run({"decompile", "bin", "--out", "back", "--json"});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.err, "");
  EXPECT_TRUE(json.out.starts_with(
      "{\"command\":\"decompile\",\"status\":1,\"proven\":false,\"line_name\":"
      "\"Tarvo_Belmira\",\"train_number\":\"7351\",\"reading\":null,\"refusals\":[{\"file\":\"bin/"
      "Tarvo_Belmira_7351.dat\",\"kind\":"
      "\"cell\",\"record\":100,\"place\":\"cell 100 (4950 m)\",\"field\":\"kind\",\"offset\":"
      "1500,\"stored\":\"0\",\"why\":"))
      << json.out;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "back"));
}

TEST_F(DecompileCommand, NeverReplacesADescriptionUnasked) {
  // Without --out the descriptions go to the current folder, where they already exist, so both are
  // refused with status 2.
  const ProgramRun decompile = run({"decompile", "bin"});
  EXPECT_EQ(decompile.status, 2);
  EXPECT_EQ(decompile.err,
            "tracciato decompile: ./Tarvo_Belmira_linea.txt: already exists; not replaced (--force "
            "replaces it)\n"
            "tracciato decompile: ./Tarvo_Belmira_7351-.txt: already exists; not replaced (--force "
            "replaces it)\n");
  // The refused line description is still the embedded one.
  EXPECT_EQ(file(kLine), render_document(line_description_document()));
  // --force lets the same run replace them.
  EXPECT_EQ(run({"decompile", "bin", "--force"}).status, 0);
}

TEST_F(DecompileCommand, RefusesWhatNamesNoScenario) {
  // Each input that names no scenario has its own status: the folder itself gives 4, a path that
  // does not exist gives 2, and the item file named before the cell file gives 3.
  EXPECT_EQ(run({"decompile", "."}).status, 4);
  EXPECT_EQ(run({"decompile", "missing"}).status, 2);
  EXPECT_EQ(run({"decompile", kItems, kCells}).status, 3);
}

TEST_F(DecompileCommand, APackageGivesTheDescriptionsAndDocumentsItCarries) {
  // A package yields the same five documents that its --extract gives, byte for byte.
  const ProgramRun decompile = run({"decompile", INSTALL_PACKAGE_PATH, "--out", "docs"});
  EXPECT_EQ(decompile.status, 0) << decompile.err;
  ASSERT_EQ(run({"inspect", INSTALL_PACKAGE_PATH, "--extract", "extracted"}).status, 0);
  for (const char* name :
       {"Tarvo_Belmira_linea.txt", "Tarvo_Belmira_7351-.txt", "Tarvo_Belmira_7351_note.txt",
        "Tarvo_Belmira_7351_rallentamenti.txt", "Tarvo_Belmira_7351_scheda_treno.txt"}) {
    EXPECT_EQ(file(std::string("docs/") + name), file(std::string("extracted/") + name)) << name;
  }
}

TEST_F(DecompileCommand, DiffSaysWhetherTwoScenariosDifferAndHow) {
  const ProgramRun same = run({"diff", "bin", kLine, kTrain});
  EXPECT_EQ(same.status, 2);  // two paths on one side, one on the other
  // diff exits 0 when the two sides are equal, whether they are given as descriptions or as
  // compiled files, and 1 when they differ.
  EXPECT_EQ(run({"diff", kLine, kTrain, kLine, kTrain}).status, 0);
  EXPECT_EQ(run({"diff", "bin", "bin"}).status, 0);

  // A folder of descriptions, one signal changed.
  const std::string signal = "segnale,    6850,   1, 4";
  std::string train = file(kTrain);
  // Changes the signal at 6850 m from 1, 4 to 1, 5, which diff reports as field s1 going from 4 to
  // 5.
  train.replace(train.find(signal), signal.size(), "segnale,    6850,   1, 5");
  std::filesystem::create_directory(folder_ / "changed");
  replace_file(folder_ / "changed" / kTrain, train);
  replace_file(folder_ / "changed" / kLine, file(kLine));
  const ProgramRun diff = run({"diff", "bin", "changed"});
  EXPECT_EQ(diff.status, 1);
  // Each change is one line: the record, the field, and its old and new values.
  EXPECT_EQ(diff.out, "signal at 6850 m: s1 4 \xE2\x86\x92 5\n");
  const ProgramRun json = run({"diff", kLine, kTrain, "changed/Tarvo_Belmira_linea.txt",
                               "changed/Tarvo_Belmira_7351-.txt", "--json"});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.out,
            "{\"command\":\"diff\",\"status\":1,\"equal\":false,\"changes\":[{\"record\":"
            "\"signal at 6850 m\",\"field\":\"s1\",\"from\":\"4\",\"to\":\"5\",\"text\":"
            "\"signal at 6850 m: s1 4 \xE2\x86\x92 5\"}],\"written\":[],\"error\":null,"
            "\"diagnostics\":[]}\n");
}

}  // namespace
}  // namespace tracciato
