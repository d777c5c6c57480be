/*
 * Declares and runs the explain subcommand over two tables of explained codes, errors and
 * warnings. With no code it lists each code beside the first sentence of its meaning. With a code
 * it parses the whole argument as an integer, looks it up, and either prints the long text or
 * copies its JSON fields onto the outcome. An unknown or malformed code is a usage error, and its
 * message names the known codes in runs.
 */
#include "tools/explain_command.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <nlohmann/json.hpp>

#include "compiler/code_explanations.h"
#include "tools/author_compile.h"
#include "tools/console_output.h"
#include "tools/exit_status.h"
#include "tools/json_outcome.h"

namespace tracciato {

CLI::App* add_explain_command(CLI::App& app, ExplainArguments& args) {
  CLI::App* command = app.add_subcommand(
      "explain", "Explain a problem code: what it means, its causes, a wrong and a right example");
  command->add_option("CODE", args.code,
                      "The code, as in `error 16`; without one, every code with its meaning");
  command->add_flag("--json", args.json,
                    "Print the explanation as one JSON object on standard output (docs/json.md)");
  return command;
}

namespace {

// "1 to 13, 15 to 22": the codes of a table, in runs.
std::string code_runs(std::span<const CodeExplanation> codes) {
  std::string runs;
  // Walks the table in order and grows j while the next code is one more than the current one:
  // codes 1, 2, 3, 5 give "1 to 3, 5". An empty table gives an empty string.
  for (size_t i = 0; i < codes.size();) {
    size_t j = i;
    while (j + 1 < codes.size() && codes[j + 1].code == codes[j].code + 1) ++j;
    if (!runs.empty()) runs += ", ";
    runs += std::to_string(codes[i].code);
    if (j > i) runs += " to " + std::to_string(codes[j].code);
    i = j + 1;
  }
  return runs;
}

// The first sentence of a meaning, as the list of codes shows it.
std::string_view first_sentence(std::string_view meaning) {
  const size_t end = meaning.find(". ");
  // The period is kept: "Bad value. Use digits." gives "Bad value.", and a meaning without ". " is
  // kept whole.
  return meaning.substr(0, end == std::string_view::npos ? meaning.size() : end + 1);
}

std::string_view description_word(Description description) {
  switch (description) {
    case Description::kLine:
      return "line";
    case Description::kTrain:
      return "train";
    case Description::kNone:
      break;
  }
  // kNone and any value outside the enumerators give an empty word; explanation_json writes null
  // for kNone instead.
  return "";
}

nlohmann::ordered_json explanation_json(const CodeExplanation& e) {
  using Json = nlohmann::ordered_json;
  Json j;
  j["code"] = e.code;
  j["description"] = e.description == Description::kNone
                         ? Json(nullptr)
                         : Json(std::string(description_word(e.description)));
  j["meaning"] = std::string(e.meaning);
  Json causes = Json::array();
  for (std::string_view cause : e.causes) causes.push_back(std::string(cause));
  j["causes"] = std::move(causes);
  j["wrong"] = std::string(e.wrong);
  j["right"] = std::string(e.right);
  j["fix"] = std::string(e.fix);
  return j;
}

}  // namespace

std::string known_codes() {
  return code_runs(code_explanations()) + "; the warnings " + code_runs(warning_explanations());
}

int run_explain_command(const ExplainArguments& args, CommandOutcome& outcome) {
  if (!args.code) {
    // The lists to choose from: each code and the first sentence of its meaning.
    nlohmann::ordered_json codes = nlohmann::ordered_json::array();
    // Builds the text list and appends each entry to the JSON codes array in the same pass, so
    // both forms hold the same entries in the same order.
    const auto listed = [&](std::span<const CodeExplanation> table, std::string_view severity) {
      std::string list;
      for (const CodeExplanation& explanation : table) {
        const std::string_view meaning = first_sentence(explanation.meaning);
        list += "  " + std::to_string(explanation.code) + "  " + std::string(meaning) + "\n";
        codes.push_back({{"code", explanation.code},
                         {"severity", std::string(severity)},
                         {"meaning", std::string(meaning)}});
      }
      return list;
    };
    // One after the other: the errors come first in both lists.
    std::string list = "Problem codes (tracciato explain CODE for the long form):\n";
    list += listed(code_explanations(), "error");
    list += "\nWarning codes:\n";
    list += listed(warning_explanations(), "warning");
    if (args.json) {
      outcome.set("codes", std::move(codes));
    } else {
      print_out(list);
    }
    return outcome.finish(kExitSuccess);
  }
  int32_t code = 0;
  const std::string& text = *args.code;
  const char* end = text.data() + text.size();
  // The code must be the whole argument. "16x" stops short of end, while " 16", "+16" and a number
  // too large for int32_t set an error, so each reaches the usage message.
  const auto [at, error] = std::from_chars(text.data(), end, code);
  const CodeExplanation* explanation =
      error == std::errc{} && at == end ? code_explanation(code) : nullptr;
  if (explanation == nullptr) {
    outcome.complain("'" + text + "' is not a problem or warning code; the codes are " +
                     known_codes());
    return outcome.finish(kExitUsage);
  }
  if (args.json) {
    const nlohmann::ordered_json fields = explanation_json(*explanation);
    // Copies each field of the explanation onto the outcome as a top-level key, one key at a time.
    for (const auto& [key, value] : fields.items()) outcome.set(key, value);
  } else {
    print_out(explanation_text(*explanation));
  }
  return outcome.finish(kExitSuccess);
}

}  // namespace tracciato
