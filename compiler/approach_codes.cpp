#include "compiler/approach_codes.h"

#include <exception>

#include "compiler/refusal_words.h"
#include "compiler/warning_codes.h"

namespace tracciato {
namespace {

// A stopping station counts down 81 to 84; every other code announces a
// signal's sides (10 x (3 x sx + dx) + k).
constexpr uint8_t kFirstStationCode = 81;
constexpr uint8_t kLastStationCode = 84;

}  // namespace

void ApproachCodes::set(int32_t c, uint8_t code) {
  uint8_t& held = model_.route_cells[static_cast<size_t>(c)].approach_code;
  if (held != 0 && held != code) {
    if (!replaced_.empty()) replaced_ += ", ";
    replaced_ += cell_and_metres(c) + " " + std::to_string(held) + " by " + std::to_string(code);
    station_codes_ = station_codes_ || (held >= kFirstStationCode && held <= kLastStationCode);
  }
  held = code;
}

ApproachCodes::~ApproachCodes() {
  // A record that failed half way is the problem's to report.
  if (replaced_.empty() || std::uncaught_exceptions() > 0) return;
  model_.cuts.push_back({warning::kApproachCodeReplaced,
                         0,
                         {},
                         "this record's approach codes replace those an earlier record left (" +
                             replaced_ +
                             (station_codes_ ? "; 81 to 84 count down to a station's stop" : "") +
                             "): the record read later overwrites the codes of one read before"});
}

}  // namespace tracciato
