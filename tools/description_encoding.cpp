/*
 * Converts both descriptions from UTF-8 to Windows-1252 when `--encoding utf-8` is given, and
 * reports the first character or bytes that cannot be converted. The line text is converted before
 * the train text. A failure in either returns a problem built by `problem_at`. The texts are
 * replaced only after both convert.
 */
#include "tools/description_encoding.h"

#include <cstdio>
#include <variant>

#include "platform/utf8_path.h"
#include "text/windows1252.h"
#include "tools/console_output.h"

namespace tracciato {
namespace {

EncodingProblem problem_at(const std::filesystem::path& file, const UnmappableCharacter& at) {
  EncodingProblem problem{
      utf8_of(file), static_cast<int32_t>(at.line), static_cast<int32_t>(at.column), {}};
  // A code point of 0 marks bytes that are not UTF-8 at all, and it gets its own sentence.
  if (at.code_point == 0) {
    problem.sentence =
        "these bytes are not UTF-8; is the file saved as windows-1252 (then give no "
        "--encoding)?";
    return problem;
  }
  char number[16];
  // Prints at least four hex digits: 0x100 gives "U+0100" and 0x1F600 gives "U+1F600".
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(at.code_point));
  problem.sentence = "character " + std::string(number) +
                     " has no Windows-1252 byte; replace it with one the simulator can show";
  return problem;
}

}  // namespace

std::string EncodingProblem::text() const {
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": error: " + sentence +
         "\n";
}

std::optional<EncodingProblem> convert_descriptions(AuthorDescriptions& descriptions,
                                                    std::string_view encoding) {
  // Any other encoding returns with the texts untouched.
  if (encoding != kUtf8Encoding) return std::nullopt;
  auto line = utf8_text_to_windows1252(descriptions.line_text);
  if (const auto* at = std::get_if<UnmappableCharacter>(&line)) {
    return problem_at(descriptions.line_file, *at);
  }
  auto train = utf8_text_to_windows1252(descriptions.train_text);
  if (const auto* at = std::get_if<UnmappableCharacter>(&train)) {
    return problem_at(descriptions.train_file, *at);
  }
  // Both texts are assigned only here, so a train-text failure also leaves the line text as it was
  // read.
  descriptions.line_text = std::get<std::string>(std::move(line));
  descriptions.train_text = std::get<std::string>(std::move(train));
  return std::nullopt;
}

void report_encoding_problem(const EncodingProblem& problem, CommandOutcome& outcome) {
  print_err(problem.text());
  // Goes to both standard error and the outcome, with the same file, line, column and sentence.
  report_text_problem(outcome, problem.file, problem.line, problem.column, problem.sentence);
}

}  // namespace tracciato
