// The encoding an author's descriptions are saved in. The compiler reads
// Windows-1252, one byte per character, as the simulator's files hold them;
// an author whose editor saves UTF-8 says so with `--encoding utf-8`, and the
// texts are converted before the compile sees them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/author_compile.h"
#include "tools/json_outcome.h"

namespace tracciato {

inline constexpr std::string_view kWindows1252Encoding = "windows-1252";
inline constexpr std::string_view kUtf8Encoding = "utf-8";

// A character of a description that the conversion cannot carry. Its column
// counts the characters of the UTF-8 line, the byte-order mark left out:
// the bytes of the Windows-1252 text the compile reads, where every other
// column of every message is counted.
struct EncodingProblem {
  std::string file;  // as the author named it, UTF-8
  int32_t line = 0;
  int32_t column = 0;
  std::string sentence;

  // "FILE:LINE:COL: error: sentence" and a line end, for standard error.
  std::string text() const;
};

// Converts both texts from UTF-8 when `encoding` is kUtf8Encoding (a
// byte-order mark is dropped); leaves them as they are otherwise. Returns
// the first character with no Windows-1252 byte or the first bytes that are
// not UTF-8, and changes nothing then.
std::optional<EncodingProblem> convert_descriptions(AuthorDescriptions& descriptions,
                                                    std::string_view encoding);

// Tells the author on standard error, and the outcome takes it as an encoding
// failure with its diagnostic.
void report_encoding_problem(const EncodingProblem& problem, CommandOutcome& outcome);

}  // namespace tracciato
