/*
 * Runs the compile again each time `watch_files` calls back on the line or train description, and
 * prints one line per run on standard output unless `--json` is set. The lambda keeps three
 * counters across runs: the run number, the last run that wrote files, and the latest status. The
 * function returns that latest status. A run that writes nothing says whether earlier files
 * remain.
 */
#include "tools/compile_watch.h"

#include "platform/file_watch.h"
#include "platform/utf8_path.h"
#include "tools/console_output.h"
#include "tools/json_outcome.h"

namespace tracciato {
namespace {

// Puts ", " between names and nothing before the first, so {"a", "b"} gives "a, b" and an empty
// vector gives "".
std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

int run_compile_watch(const CompileArguments& args,
                      const std::pair<std::string, std::string>& names,
                      const std::function<bool()>& keep_watching,
                      const std::function<void(const CompileRun&)>& on_run) {
  // Shared by every call of `run`: runs are numbered from 1, and 0 in `last_written` means no run
  // has written yet.
  int runs = 0;
  int last_written = 0;
  int status = 0;
  const auto run = [&] {
    ++runs;
    // Under --json every run prints an object of its own.
    CommandOutcome outcome("compile", args.json);
    const CompileRun result = run_one_compile(args, names.first, names.second, outcome);
    status = result.status;
    std::string line = "run " + std::to_string(runs) + ": " + result.summary;
    if (!result.written.empty()) {
      last_written = runs;
      line += "; wrote " + joined(result.written);
    } else if (last_written != 0) {
      // Run 2 writes and run 3 does not, so run 3 says "the files of run 2 stay as they were".
      line += "; the files of run " + std::to_string(last_written) + " stay as they were";
    } else {
      line += "; no file written";
    }
    if (!args.json) print_out(line + "\n");
    status = finish_output(status);
    if (on_run) on_run(result);
  };
  print_err("tracciato compile: watching " + args.line_file + " and " + args.train_file +
            "; interrupt to stop\n");
  // Returns 0 if `watch_files` never calls `run`, since `status` starts at 0.
  watch_files({path_from_utf8(args.line_file), path_from_utf8(args.train_file)}, run,
              keep_watching);
  return status;
}

}  // namespace tracciato
