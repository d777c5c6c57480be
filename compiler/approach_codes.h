// The approach codes the cab is given before a signal or a stopping
// station. Each cell holds one: a record read later writes over the codes an
// earlier record left, and the scenario keeps only the later ones. That
// overwrite is worth a word to the author (a warning), never a problem code.
#pragma once

#include <cstdint>
#include <string>

#include "compiler/scenario_model.h"

namespace tracciato {

// Writes one record's approach codes, and notes one cut at the record's
// position when they replaced codes another record had left.
class ApproachCodes {
 public:
  explicit ApproachCodes(ScenarioModel& model) : model_(model) {}
  ApproachCodes(const ApproachCodes&) = delete;
  ApproachCodes& operator=(const ApproachCodes&) = delete;
  ~ApproachCodes();

  // REQUIRES: c lies inside the route.
  void set(int32_t c, uint8_t code);

 private:
  ScenarioModel& model_;
  std::string replaced_;  // "cell 202 (10050 to 10100 m) 83 → 63", …
  bool station_codes_ = false;
};

}  // namespace tracciato
