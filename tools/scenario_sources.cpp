/*
 * Turns the tool's path arguments into one ScenarioSource, in one of two ways: a line and a train
 * description compiled in memory, or the binary cell, item and optional track files read and
 * decoded. read_scenario tries the description forms first and otherwise falls back to
 * read_scenario_files. read_scenario_files takes either a folder, which read_folder resolves to
 * file paths, or two or three named files; both routes end in read_named. Each read is bounded by
 * the largest size of its kind, and a decode failure is rethrown naming the file.
 * with_scenario_errors turns the exceptions these throw into a complaint and an exit status
 * through a CommandOutcome.
 */
#include "tools/scenario_sources.h"

#include <new>
#include <system_error>

#include "driver/file_names.h"
#include "platform/bounded_read.h"
#include "platform/file_replace.h"
#include "platform/utf8_path.h"
#include "tools/author_compile.h"
#include "tools/console_output.h"
#include "tools/description_encoding.h"
#include "tools/exit_status.h"
#include "tools/scenario_names.h"

namespace tracciato {
namespace {

namespace fs = std::filesystem;

// The label built from kind_name tells read_bounded_file's messages which kind of file was being
// read.
std::string read_kind(const fs::path& path, ScenarioFileKind kind) {
  return read_bounded_file(path, largest_file_size(kind),
                           "a scenario " + std::string(kind_name(kind)) + " file");
}

// The bytes of a file decoded as its kind, the file named when they do not fit.
template <typename Decode>
auto decoded(const std::string& name, const std::string& bytes, ScenarioFileKind kind,
             Decode decode) {
  // Only DecodeError is rewrapped, prefixed with the file's name and kind and keeping the
  // decoder's own reason; other exceptions pass through unchanged.
  try {
    return decode(bytes);
  } catch (const DecodeError& e) {
    throw DecodeError(name + ": not a scenario " + std::string(kind_name(kind)) +
                      " file: " + e.what());
  }
}

// All files are read before any is decoded, so an unreadable file throws IoError before any format
// check. The track is read and decoded only when given; otherwise track_file stays an empty
// string.
ScenarioSource read_named(const fs::path& cell, const fs::path& item,
                          const std::optional<fs::path>& track) {
  ScenarioSource source;
  source.cell_file = utf8_of(cell);
  source.item_file = utf8_of(item);
  if (track) source.track_file = utf8_of(*track);
  ScenarioFiles& files = source.files;
  files.cell_bytes = read_kind(cell, ScenarioFileKind::kCell);
  files.item_bytes = read_kind(item, ScenarioFileKind::kItem);
  if (track) files.track_bytes = read_kind(*track, ScenarioFileKind::kTrack);
  files.cells =
      decoded(source.cell_file, files.cell_bytes, ScenarioFileKind::kCell, decode_cell_file);
  files.items =
      decoded(source.item_file, files.item_bytes, ScenarioFileKind::kItem, decode_item_file);
  if (track) {
    files.track =
        decoded(source.track_file, *files.track_bytes, ScenarioFileKind::kTrack, decode_track_file);
  }
  return source;
}

// Compares the last extension exactly, dot and case included, so "x.SIM" and "x.sim.bak" do not
// match.
bool has_extension(const fs::path& path, std::string_view extension) {
  return path.extension().string() == extension;
}

ScenarioSource read_folder(const fs::path& folder) {
  std::vector<fs::path> item_files;
  std::error_code ec;
  // The error_code form keeps a folder that cannot be listed from throwing inside the loop; the
  // check after the loop turns it into IoError.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec) && has_extension(entry.path(), ".sim")) {
      item_files.push_back(entry.path());
    }
  }
  if (ec) throw IoError(folder, ec.message());
  const std::string shown = utf8_of(folder);
  // No item file gives an I/O status, while several give a usage status because the user must then
  // name the files.
  if (item_files.empty()) {
    throw ScenarioSourceError(
        shown + ": the folder holds no item file (<line>_<train>.sim): no compiled scenario",
        kExitIo);
  }
  if (item_files.size() > 1) {
    std::string names;
    // Every name gets a leading space, and substr(1) drops the first one, leaving the names
    // separated by single spaces.
    for (const fs::path& p : item_files) names += " " + utf8_of(p.filename());
    throw ScenarioSourceError(shown + ": the folder holds the item files of several trains (" +
                                  names.substr(1) + "); name the cell, item and track files",
                              kExitUsage);
  }
  const fs::path& item = item_files.front();
  fs::path cell = item;
  cell.replace_extension(".dat");
  // A missing cell file stops the read here, before the item file is read or decoded.
  if (!fs::is_regular_file(cell, ec)) {
    throw ScenarioSourceError(
        utf8_of(cell) + ": the cell file beside " + utf8_of(item.filename()) + " is missing",
        kExitIo);
  }
  // The track file bears the line's name, which the item file carries.
  const std::vector<ItemRecord> items =
      decoded(utf8_of(item), read_kind(item, ScenarioFileKind::kItem), ScenarioFileKind::kItem,
              decode_item_file);
  // The line and train names sit at fixed positions in the decoded items. Only the track name is
  // used, looked up in the same folder, so the item file is read once here for its names and again
  // in read_named.
  const ScenarioFileNames names =
      scenario_file_names(items[kLineIdentity].name, items[kTrainIdentity].name);
  const fs::path track = folder / file_name_path(names.track_file);
  // An absent track file is not an error; the scenario is then read without one.
  return read_named(cell, item,
                    fs::is_regular_file(track, ec) ? std::optional(track) : std::nullopt);
}

// The descriptions in a folder that holds no compiled scenario.
std::optional<std::pair<fs::path, fs::path>> descriptions_in(const fs::path& folder) {
  // Descriptions are chosen only when there is exactly one line and exactly one train description.
  // Zero or several of either gives nullopt, and the caller falls back to reading binary files.
  std::vector<fs::path> lines, trains;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = utf8_of(entry.path().filename());
    if (name.ends_with(kLineDescriptionSuffix)) {
      lines.push_back(entry.path());
    } else if (name.ends_with(kTrainDescriptionSuffix)) {
      trains.push_back(entry.path());
    }
  }
  if (lines.size() != 1 || trains.size() != 1) return std::nullopt;
  return std::pair{lines.front(), trains.front()};
}

// Any entry whose extension is .sim counts, whatever its type. A folder that cannot be listed
// yields no entries and so counts as holding none.
bool holds_item_file(const fs::path& folder) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (has_extension(entry.path(), ".sim")) return true;
  }
  return false;
}

// An encoding problem throws the EncodingProblem form of ScenarioSourceError, and a compile that
// yields no files throws with kExitProblems. Since no binary files exist, all three file names
// become one label naming both descriptions.
ScenarioSource compile_descriptions(const fs::path& line, const fs::path& train,
                                    const std::string& encoding) {
  AuthorDescriptions descriptions = read_author_descriptions(line, train);
  if (const auto problem = convert_descriptions(descriptions, encoding)) {
    throw ScenarioSourceError(*problem);
  }
  // A file name that carries no name gives a placeholder, the same on both
  // sides of a diff.
  const auto [line_name, train_number] = analysis_names(utf8_of(line), utf8_of(train));
  std::optional<ScenarioFiles> files = compile_in_memory(
      descriptions.line_text, descriptions.train_text, line_name, train_number, true);
  if (!files) {
    throw ScenarioSourceError(
        utf8_of(line) + ", " + utf8_of(train) + ": the compile stops before it writes the files",
        kExitProblems);
  }
  ScenarioSource source;
  source.files = std::move(*files);
  source.cell_file = source.item_file = source.track_file =
      utf8_of(line) + " and " + utf8_of(train) + " compiled";
  return source;
}

}  // namespace

// Two arguments that both end in .txt, checked on the raw strings, are compiled. A single folder
// is compiled only when it holds no .sim entry and one pair of descriptions. Everything else,
// including a folder holding both, goes to read_scenario_files, so compiled files win over
// descriptions.
ScenarioSource read_scenario(const std::vector<std::string>& paths, const std::string& encoding) {
  if (paths.size() == 2 && paths[0].ends_with(".txt") && paths[1].ends_with(".txt")) {
    return compile_descriptions(path_from_utf8(paths[0]), path_from_utf8(paths[1]), encoding);
  }
  if (paths.size() == 1) {
    const fs::path folder = path_from_utf8(paths.front());
    std::error_code ec;
    if (fs::is_directory(folder, ec) && !holds_item_file(folder)) {
      if (const auto pair = descriptions_in(folder)) {
        return compile_descriptions(pair->first, pair->second, encoding);
      }
    }
  }
  return read_scenario_files(paths);
}

ScenarioSource read_scenario_files(const std::vector<std::string>& paths) {
  // A path whose status cannot be read makes is_directory return false with ec set, so it is
  // reported as not a folder rather than thrown.
  if (paths.size() == 1) {
    const fs::path folder = path_from_utf8(paths.front());
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
      throw ScenarioSourceError(paths.front() +
                                    ": not a folder; give the scenario's folder, or its cell, "
                                    "item and track files",
                                kExitUsage);
    }
    return read_folder(folder);
  }
  // Zero paths or four or more are a usage error; two paths give cell and item with no track, and
  // three add the track.
  if (paths.size() < 2 || paths.size() > 3) {
    throw ScenarioSourceError("give a folder, or the cell, item and track files", kExitUsage);
  }
  return read_named(path_from_utf8(paths[0]), path_from_utf8(paths[1]),
                    paths.size() == 3 ? std::optional(path_from_utf8(paths[2])) : std::nullopt);
}

// The catch clauses are tried in order, so bad_alloc must precede the std::exception clause to be
// rethrown rather than reported as damaged files.
int with_scenario_errors(CommandOutcome& outcome, const std::function<int()>& command) {
  try {
    return command();
  } catch (const ScenarioSourceError& e) {
    // An encoding problem is told only through report_encoding_problem; its status is the 1 set by
    // that constructor.
    if (e.encoding) {
      report_encoding_problem(*e.encoding, outcome);
    } else {
      outcome.complain(e.what());
      // A compile that stops is a problem of the scenario, told in a sentence.
      if (e.status == kExitProblems) outcome.fail(FailureKind::kProblems, e.what());
    }
    return outcome.finish(e.status);
  } catch (const DecodeError& e) {
    outcome.complain(e.what());
    return outcome.finish(kExitDamaged);
  } catch (const IoError& e) {
    outcome.complain(e.what());
    return outcome.finish(kExitIo);
  } catch (const std::bad_alloc&) {
    throw;  // main tells of it, as of every command's
  } catch (const std::exception& e) {
    // Nothing else should reach here; if it does, the files are what could
    // not be handled, and the author hears why rather than a crash.
    outcome.complain(e.what());
    return outcome.finish(kExitDamaged);
  }
}

// kTrack, and any value outside the three named cases, falls through to track_file. That is empty
// for a scenario read without a track, and the compiled label for descriptions.
const std::string& source_file(const ScenarioSource& source, ScenarioFileKind kind) {
  switch (kind) {
    case ScenarioFileKind::kCell:
      return source.cell_file;
    case ScenarioFileKind::kItem:
      return source.item_file;
    case ScenarioFileKind::kTrack:
      break;
  }
  return source.track_file;
}

}  // namespace tracciato
