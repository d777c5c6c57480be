#include "tools/author_compile.h"

#include <memory>
#include <system_error>

#include "compiler/description_source.h"
#include "driver/file_names.h"
#include "output/scenario_output.h"
#include "platform/bounded_read.h"
#include "platform/file_replace.h"
#include "platform/staged_files.h"

namespace tracciato {
namespace {

void create_out_dir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw IoError(dir, ec.message());
}

// The files a compile is about to write, as they will be named.
std::vector<std::string> files_to_write(const AuthorCompileOptions& options) {
  const ScenarioFileNames names = scenario_file_names(options.line_name, options.train_number);
  std::vector<std::string> files;
  if (options.track) files.push_back(names.track_file);
  files.push_back(names.item_file);
  files.push_back(names.cell_file);
  return files;
}

// A description named like an output file in the output folder would be
// replaced by the compile of itself; the author would lose the source.
void refuse_to_replace_descriptions(const AuthorDescriptions& descriptions,
                                    const AuthorCompileOptions& options) {
  for (const std::string& name : files_to_write(options)) {
    const std::filesystem::path target = options.out_dir / file_name_path(name);
    for (const auto* input : {&descriptions.line_file, &descriptions.train_file}) {
      std::error_code ec;
      if (std::filesystem::equivalent(target, *input, ec)) {
        throw TargetRefused(target,
                            "this is the description being compiled; nothing was replaced: give "
                            "another --out");
      }
    }
  }
}

}  // namespace

AuthorCompileResult compile_outcome(CompileStop stop, const ScenarioModel& model) {
  AuthorCompileResult result;
  result.stop = stop;
  result.error_code = model.error_code;
  result.error_position = model.error_position;
  result.error_site = model.error_site;
  result.code_site = model.code_site;
  result.error_detail = model.error_detail;
  result.error_notes = model.error_notes;
  result.cuts = model.cuts;
  if (stop == CompileStop::kReserved1250 || stop == CompileStop::kReserved1251) {
    if (const CellOrigin* origin = model.cell_origins.origin(1)) {
      result.stop_site = {origin->description, origin->site.line, origin->site.column};
    }
  }
  return result;
}

namespace {

bool same_problem(const RecordedProblem& a, const AuthorCompileResult& b) {
  return a.code == b.error_code && a.code_site.description == b.code_site.description &&
         a.code_site.line == b.code_site.line && a.code_site.column == b.code_site.column;
}

// A refused record's values are still read to its end, in their widths: a
// value that then cannot be read (code 25) in that same record follows from
// the refusal and is no problem of its own.
bool echo_of_refusal(const ScenarioModel& model) {
  if (model.error_code != 25 || model.read_on_problems.empty()) return false;
  const ErrorSite& refused = model.read_on_problems.back().error_site;
  return refused.description == model.error_site.description &&
         refused.line == model.error_site.line && refused.column == model.error_site.column;
}

}  // namespace

void find_further_problems(AuthorCompileResult& result, const AuthorDescriptions& descriptions,
                           const std::string& line_name, const std::string& train_number,
                           bool track) {
  if (result.error_code == 0) return;
  // The model of a long line is large; keep it off the stack.
  auto model = std::make_unique<ScenarioModel>();
  model->line_name = line_name;
  model->train_number = train_number;
  model->read_on = true;
  DescriptionTexts source(descriptions.line_text, descriptions.train_text);
  compile_scenario(*model, track ? 1 : 0, source);
  if (model->error_code != 0 && !echo_of_refusal(*model)) {
    model->read_on_problems.push_back(current_problem(*model));
  }
  bool recorded_seen = false;
  for (RecordedProblem& problem : model->read_on_problems) {
    // The compile's own problem is told already.
    if (!recorded_seen && same_problem(problem, result)) {
      recorded_seen = true;
      continue;
    }
    result.further_problems.push_back(std::move(problem));
  }
}

AuthorDescriptions read_author_descriptions(const std::filesystem::path& line_file,
                                            const std::filesystem::path& train_file) {
  const std::string what = "a description";
  return {line_file, train_file, read_bounded_file(line_file, kLargestDescription, what),
          read_bounded_file(train_file, kLargestDescription, what)};
}

AuthorCompileResult compile_author_scenario(const AuthorDescriptions& descriptions,
                                            const AuthorCompileOptions& options) {
  // The model of a long line is large; keep it off the stack.
  auto model = std::make_unique<ScenarioModel>();
  model->line_name = options.line_name;
  model->train_number = options.train_number;
  DescriptionTexts source(descriptions.line_text, descriptions.train_text);

  AuthorCompileResult result =
      compile_outcome(compile_scenario(*model, options.track ? 1 : 0, source), *model);

  const auto with_further_problems = [&] {
    model.reset();  // one model at a time
    find_further_problems(result, descriptions, options.line_name, options.train_number,
                          options.track);
    return result;
  };
  if (result.stop != CompileStop::kNone) return with_further_problems();
  if (result.error_code != 0 && !options.keep_going) return with_further_problems();
  if (!options.write) return with_further_problems();
  if (options.cuts_fail && !result.cuts.empty() && !options.keep_going) return result;

  AuthorCompileOptions where = options;
  if (where.out_dir.empty()) where.out_dir = ".";
  create_out_dir(where.out_dir);
  refuse_to_replace_descriptions(descriptions, where);
  WrittenScenario written = write_scenario_files(where.out_dir, *model);
  result.written = std::move(written.written);
  result.recovered = std::move(written.recovered);
  return with_further_problems();
}

}  // namespace tracciato
