// The one shape of every command's `--json` answer: whatever happened, one
// JSON object on one line of standard output, with the command's name, its
// exit status, the files it wrote, its diagnostics and, for a failure that is
// no diagnostic in a description, what kind of failure it was and why:
//
//   {"command":…,"status":…,<the command's own keys>,"written":[…],
//    "error":null|{"kind":…,"message":…},"diagnostics":[…]}
//
// Standard error keeps its text for people either way. docs/json.md and
// docs/tracciato-output.schema.json describe the object.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tracciato {

// Where JSON text goes piece by piece (standard output, or a test's string).
using JsonSink = std::function<void(std::string_view)>;
// Writes one JSON value to the sink, piece by piece: a million diagnostics are
// never one value in memory.
using JsonWriter = std::function<void(const JsonSink&)>;

// Why a command failed, when the failure is not in a description.
enum class FailureKind {
  kUsage,     // the command line is wrong, or an output's name is held
  kFile,      // a file cannot be read or written
  kEncoding,  // a text is not in the encoding it was said to be in
  kMemory,    // the machine has not the memory the input needs
  kDamaged,   // a scenario file or package does not fit its format
  kProblems,  // the scenario cannot be used, for a reason told in a sentence
};

// "usage", "file", "encoding", "memory", "damaged", "problems".
std::string_view failure_kind_name(FailureKind kind);

// The kind a failure with exit status `status` has when the command named
// none: 2 usage, 3 damaged, 4 file; nullopt for 0 and 1, which are no failure.
std::optional<FailureKind> failure_kind_of_status(int status);

// A member of the object too large to be held whole, written when the object
// is printed.
struct StreamedMember {
  std::string_view key;
  JsonWriter write;
};

// One command's run as --json reports it. Without --json it only speaks on
// standard error, so a command reports the same way whether or not --json
// was given.
class CommandOutcome {
 public:
  CommandOutcome(std::string command, bool json);

  bool json() const { return json_; }
  const std::string& command() const { return command_; }

  // "tracciato COMMAND: text" on standard error, and nothing else: a note
  // that does not fail the command.
  void note(std::string_view text) const;
  // The same, and `text` is the error's sentence should the command fail
  // (the first such sentence wins: later ones follow from it).
  void complain(std::string_view text);
  // A failure whose kind the status does not tell (encoding, memory), or
  // whose text was already said on standard error in another form.
  void fail(FailureKind kind, std::string message);

  // One of the command's own keys, in the order they are set; a key set
  // again keeps its place and takes the new value.
  void set(const std::string& key, nlohmann::ordered_json value);
  // A file written, as given or joined with the output folder, in UTF-8.
  void wrote(std::string path);
  const std::vector<std::string>& written() const { return written_; }
  // A diagnostic held whole (one outside a description's compile: a
  // character an encoding cannot carry). Ignored when finish() is given a
  // writer for the diagnostics.
  void add_diagnostic(nlohmann::ordered_json diagnostic);

  // Prints the object with `status` (when --json, and only the first time),
  // then delivers standard output: returns `status`, or kExitIo when standard
  // output failed (console_output.h). `diagnostics` writes the diagnostics'
  // array; `streamed` members follow the keys set.
  int finish(int status, const JsonWriter& diagnostics = {},
             const std::vector<StreamedMember>& streamed = {});
  // The same object, handed to `out` instead of standard output.
  void write(int status, const JsonSink& out, const JsonWriter& diagnostics = {},
             const std::vector<StreamedMember>& streamed = {});
  // True once the object has been printed.
  bool printed() const { return printed_; }

 private:
  std::string command_;
  bool json_;
  bool printed_ = false;
  nlohmann::ordered_json own_ = nlohmann::ordered_json::object();
  std::vector<std::string> written_;
  std::vector<nlohmann::ordered_json> diagnostics_;
  std::optional<FailureKind> kind_;
  std::optional<std::string> message_;
};

// A character a text file cannot carry in its encoding, at its line and
// column (bytes of the Windows-1252 text, from 1): the outcome takes it as an
// encoding failure and as an error diagnostic at that place. Standard error
// is the caller's.
void report_text_problem(CommandOutcome& outcome, const std::string& file, int32_t line,
                         int32_t column, const std::string& sentence);

// A JSON value on one line, as every report prints it: bytes that are not
// UTF-8 (a path need not be) are shown as U+FFFD rather than failing.
std::string json_text(const nlohmann::ordered_json& value);

}  // namespace tracciato
