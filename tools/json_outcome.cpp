#include "tools/json_outcome.h"

#include <utility>

#include "tools/console_output.h"
#include "tools/exit_status.h"

namespace tracciato {
namespace {

using Json = nlohmann::ordered_json;

// The sentence of a failure no command put into words (a script still learns
// what kind of failure ended it).
std::string_view default_message(FailureKind kind) {
  switch (kind) {
    case FailureKind::kUsage:
      return "the command line is wrong";
    case FailureKind::kFile:
      return "a file cannot be read or written";
    case FailureKind::kEncoding:
      return "a text is not in its encoding";
    case FailureKind::kMemory:
      return "not enough memory for this input";
    case FailureKind::kDamaged:
      return "a scenario file or package is damaged or does not fit its format";
    case FailureKind::kProblems:
      break;
  }
  return "the scenario has problems";
}

}  // namespace

std::string_view failure_kind_name(FailureKind kind) {
  switch (kind) {
    case FailureKind::kUsage:
      return "usage";
    case FailureKind::kFile:
      return "file";
    case FailureKind::kEncoding:
      return "encoding";
    case FailureKind::kMemory:
      return "memory";
    case FailureKind::kDamaged:
      return "damaged";
    case FailureKind::kProblems:
      break;
  }
  return "problems";
}

std::optional<FailureKind> failure_kind_of_status(int status) {
  switch (status) {
    case kExitUsage:
      return FailureKind::kUsage;
    case kExitDamaged:
      return FailureKind::kDamaged;
    case kExitIo:
      return FailureKind::kFile;
    default:
      break;
  }
  return std::nullopt;
}

CommandOutcome::CommandOutcome(std::string command, bool json)
    : command_(std::move(command)), json_(json) {}

void CommandOutcome::note(std::string_view text) const {
  print_err("tracciato " + command_ + ": " + std::string(text) + "\n");
}

void CommandOutcome::complain(std::string_view text) {
  note(text);
  if (!message_) message_ = std::string(text);
}

void CommandOutcome::fail(FailureKind kind, std::string message) {
  if (kind_) return;
  kind_ = kind;
  message_ = std::move(message);
}

void CommandOutcome::set(const std::string& key, Json value) { own_[key] = std::move(value); }

void CommandOutcome::wrote(std::string path) { written_.push_back(std::move(path)); }

void CommandOutcome::add_diagnostic(Json diagnostic) {
  diagnostics_.push_back(std::move(diagnostic));
}

void CommandOutcome::write(int status, const JsonSink& out, const JsonWriter& diagnostics,
                           const std::vector<StreamedMember>& streamed) {
  Json head = Json::object();
  head["command"] = command_;
  head["status"] = status;
  for (const auto& [key, value] : own_.items()) {
    // The envelope's keys are the envelope's.
    if (key != "command" && key != "status") head[key] = value;
  }
  std::string text = json_text(head);
  text.pop_back();  // the closing brace: the members that follow go before it
  out(text);
  for (const StreamedMember& member : streamed) {
    out(",\"" + std::string(member.key) + "\":");
    member.write(out);
  }

  Json tail = Json::object();
  tail["written"] = written_;
  // A status that is a failure always says which; 0 and 1 only when the
  // command named one (an encoding the description is not in).
  const std::optional<FailureKind> kind = kind_ ? kind_ : failure_kind_of_status(status);
  if (kind && status != kExitSuccess) {
    tail["error"] = {{"kind", failure_kind_name(*kind)},
                     {"message", message_.value_or(std::string(default_message(*kind)))}};
  } else {
    tail["error"] = nullptr;
  }
  text = json_text(tail);
  text.front() = ',';
  text.pop_back();
  out(text + ",\"diagnostics\":");
  if (diagnostics) {
    diagnostics(out);
  } else {
    out(json_text(Json(diagnostics_)));
  }
  out("}\n");
}

int CommandOutcome::finish(int status, const JsonWriter& diagnostics,
                           const std::vector<StreamedMember>& streamed) {
  if (json_ && !printed_) {
    // Marked first: an object broken off by a failure is not followed by a
    // second one.
    printed_ = true;
    write(status, print_out, diagnostics, streamed);
  }
  return finish_output(status);
}

void report_text_problem(CommandOutcome& outcome, const std::string& file, int32_t line,
                         int32_t column, const std::string& sentence) {
  const std::string at = file + ":" + std::to_string(line) + ":" + std::to_string(column);
  outcome.fail(FailureKind::kEncoding, at + ": " + sentence);
  // The shape of every diagnostic (diagnostic_format.h): the character is
  // one column of the text the compile reads.
  Json d;
  d["severity"] = "error";
  d["code"] = nullptr;
  d["file"] = file;
  d["line"] = line > 0 ? Json(line) : Json(nullptr);
  d["column"] = column > 0 ? Json(column) : Json(nullptr);
  d["end_column"] = line > 0 && column > 0 ? Json(column + 1) : Json(nullptr);
  d["position"] = nullptr;
  d["message"] = sentence;
  d["notes"] = Json::array();
  outcome.add_diagnostic(std::move(d));
}

std::string json_text(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace tracciato
