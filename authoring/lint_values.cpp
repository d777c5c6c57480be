// Values stored in fewer bits than they need, or packed so that they run
// into each other: the compiler keeps the low bits without a word.
#include <cstdint>
#include <optional>

#include "authoring/lint.h"
#include "compiler/scenario_model.h"
#include "compiler/warning_codes.h"

namespace tracciato {
namespace {

// Gradients are stored as gradient + 100 in an unsigned byte, so only -100 to 155 survive; -101
// gives -1, which the byte holds as 255, and the warning reports it read back as 155.
constexpr int64_t kGradientOffset = 100;
constexpr int32_t kSpeedStep = 5;
// Left speed × 20 equals (left / 5) × 100, so for a left speed on the 5 km/h step the packed value
// keeps the left step count in the hundreds and the right step count below them.
constexpr int32_t kIndicatorLeftScale = 20;   // an indicator group's left speed x 20
// indicator_speeds splits a stored value by this: stored / 100 × 5 gives the left speed back,
// stored % 100 × 5 the right; 125 and 135 pack to 2527 and read back as 125 and 135.
constexpr int32_t kIndicatorRankScale = 100;  // the left speed's step, packed
// span_kind subtracts this from kinds above 10 before the byte check, so 13 is checked as 3.
constexpr int32_t kMarkerSpanKindOffset = 10;
// signal() stores every time in this range as 101, so such times always fit the byte; only times
// outside it are checked as they are.
constexpr int32_t kShortTimeFrom = 1;  // signal times 1 to 100 are stored as 101
constexpr int32_t kShortTimeTo = 100;
constexpr int32_t kShortTimeStored = 101;
// signal() checks the time byte only for this sx value; a time given with any other sx raises no
// warning.
constexpr int32_t kTimedSignalSide = 2;  // only a signal with sx 2 keeps its time

// The bounds are those of an unsigned 8-bit byte; negative values fail as well.
bool fits_u8(int64_t v) { return v >= 0 && v <= UINT8_MAX; }
bool fits_i16(int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

std::string n(int64_t v) { return std::to_string(v); }

// Checks each scanned record for values the compiler keeps only in part. record() sends each kind
// to its own checks, and the warnings gather until take_warnings() moves them out. Checks that
// span records use last_station_time_, so records must come in file order.
class ValueCheck final : public RecordCheck {
 public:
  explicit ValueCheck(Description description) : description_(description) {}

  std::vector<LintWarning> take_warnings() override { return std::move(warnings_); }

  // Kinds not listed here get no value checks, and a record may raise several warnings, one per
  // value at fault.
  void record(const ScannedRecord& r) override {
    switch (r.kind) {
      case RecordKind::kGradient:
        gradient(r);
        break;
      case RecordKind::kAdhesion:
        one_byte(r.numbers[1], "adhesion");
        break;
      case RecordKind::kSpeedLimit:
        speed_limit(r);
        break;
      case RecordKind::kMountainSpan:
        span_kind(r);
        break;
      case RecordKind::kSpeedIndicators:
        stripes(r);
        indicator_speeds(r);
        break;
      case RecordKind::kClock:
        time_of_day(r, 0, "the clock's");
        break;
      case RecordKind::kStation:
        station_time(r);
        break;
      case RecordKind::kSignal:
        signal(r);
        break;
      case RecordKind::kSlowdown:
        // Only values 1, 3 and 5 are 16-bit; the same index picks their name from
        // slowdown_value_names.
        for (size_t i : {1, 3, 5}) sixteen_bits(r.numbers[i], slowdown_value_names[i]);
        break;
      default:
        break;
    }
  }

 private:
  // Names of a slowdown's six values, indexed like r.numbers; only entries 1, 3 and 5 reach a
  // warning.
  static constexpr const char* slowdown_value_names[] = {"x",    "speed v", "l",
                                                         "f_tt", "f_ta",    "d_v"};

  // The warning points at the value's own site, so the author sees the exact field at fault.
  void warn(int32_t code, const ScannedValue& v, std::string message) {
    warnings_.push_back({code, description_, v.site, std::move(message), std::nullopt});
  }

  // Value 1 is the gradient; value 0 is its position, which the position checks look at.
  void gradient(const ScannedRecord& r) {
    const ScannedValue& g = r.numbers[1];
    const int64_t stored = g.number + kGradientOffset;
    if (fits_u8(stored)) return;
    warn(warning::kValueTooWide, g,
         "gradient " + n(g.number) +
             " is stored as gradient + 100 in one byte, which holds -100 to 155: it becomes " +
             n(static_cast<uint8_t>(stored) - kGradientOffset));
  }

  void one_byte(const ScannedValue& v, std::string_view what) {
    if (fits_u8(v.number)) return;
    warn(warning::kValueTooWide, v,
         std::string(what) + " " + n(v.number) +
             " is stored in one byte, which holds 0 to 255: it becomes " +
             n(static_cast<uint8_t>(v.number)));
  }

  // The message shows the value the 16-bit field is left with: 40000 becomes 40000 - 65536 =
  // -25536.
  void sixteen_bits(const ScannedValue& v, std::string_view what) {
    if (fits_i16(v.number)) return;
    warn(warning::kValueTooWide, v,
         std::string(what) + " " + n(v.number) +
             " is stored in 16 bits, which hold -32768 to 32767: it becomes " +
             n(static_cast<int16_t>(v.number)));
  }

  // Value 1 is the speed. The stored speed is rounded to the nearest multiple of 5: 13 gives 2.6
  // steps, so 3, so 15 km/h. An integer speed never lands on a half step, so the even rounding
  // never comes into play. A negative speed off the step also warns, because % keeps its sign.
  void speed_limit(const ScannedRecord& r) {
    const ScannedValue& v = r.numbers[1];
    if (v.number % kSpeedStep == 0) return;
    const int64_t stored =
        int64_t{round_half_even(v.number / static_cast<double>(kSpeedStep))} * kSpeedStep;
    warn(warning::kSpeedNotStep, v,
         "speed " + n(v.number) + " km/h is stored in steps of 5 km/h: it becomes " + n(stored) +
             " km/h");
  }

  // Value 2 is the kind. An out-of-range kind is reported as the byte keeps it after the 10 is
  // taken off: 300 becomes 290, which wraps to 34.
  void span_kind(const ScannedRecord& r) {
    const ScannedValue& tipo = r.numbers[2];
    const int64_t kind = tipo.number > kMarkerSpanKindOffset
                             ? int64_t{tipo.number} - kMarkerSpanKindOffset
                             : tipo.number;
    if (fits_u8(kind)) return;
    warn(warning::kValueTooWide, tipo,
         "span kind " + n(tipo.number) + " is stored in one byte: it becomes " +
             n(static_cast<uint8_t>(kind)));
  }

  // Two stripe counts share one value as s x 10 + d.
  void stripes(const ScannedRecord& r) {
    // s is value 4 and d value 8. The warning goes to d when d is not a digit, and otherwise to s.
    const ScannedValue& s = r.numbers[4];
    const ScannedValue& d = r.numbers[8];
    // The product is taken in 64 bits, so a huge s cannot overflow before it is compared with the
    // 16-bit range.
    if (d.number >= 0 && d.number <= 9 && s.number >= 0 &&
        fits_i16(int64_t{s.number} * 10 + d.number))
      return;
    warn(warning::kPackedValuesOverlap, d.number >= 0 && d.number <= 9 ? s : d,
         "stripe counts " + n(s.number) + " and " + n(d.number) +
             " are packed as s x 10 + d into 16 bits: d must lie in 0..9 and s in 0..3275, or they "
             "run into each other");
  }

  // The aspect numbers are packed in decimal: 10 x s + d per aspect, and
  // 10 x rapp + 3 x sx + dx, so each d must be a digit and sx, dx 0 to 2.
  void signal(const ScannedRecord& r) {
    // Value layout: 1 sx, 2 to 4 s1 to s3, 5 rapp, 6 dx, 7 to 9 d1 to d3, 10 the time.
    const auto& v = r.numbers;
    const ScannedValue& sx = v[1];
    const ScannedValue& rapp = v[5];
    const ScannedValue& dx = v[6];
    for (int i = 0; i < 3; ++i) {
      const ScannedValue& s = v[2 + i];
      const ScannedValue& d = v[7 + i];
      const std::string name = n(i + 1);
      // Each aspect gets at most one warning: s is judged only once its d is a digit.
      if (d.number < 0 || d.number > 9) {
        warn(warning::kPackedValuesOverlap, d,
             "d" + name + " " + n(d.number) + " runs into s" + name +
                 ": they are packed as 10 x s + d, so d must lie in 0..9");
      } else if (s.number < 0 || !fits_i16(int64_t{s.number} * 10 + d.number)) {
        warn(warning::kPackedValuesOverlap, s,
             "s" + name + " " + n(s.number) +
                 " does not fit the packed value 10 x s + d (16 bits): s must lie in 0..3275");
      }
    }
    // With sx and dx in 0..2, 3 × sx + dx stays in 0..8, a single decimal digit under the 10 ×
    // rapp.
    for (const ScannedValue* side : {&sx, &dx}) {
      if (side->number < 0 || side->number > 2) {
        warn(warning::kPackedValuesOverlap, *side,
             std::string(side == &sx ? "sx " : "dx ") + n(side->number) +
                 " must lie in 0..2: sx and dx are packed as 3 x sx + dx into one digit");
      }
    }
    // Worked in 64 bits. rapp 5, sx 2, dx 1 packs to 50 + 6 + 1 = 57. An out-of-range sx or dx is
    // already reported above and still enters this sum.
    const int64_t packed = int64_t{rapp.number} * 10 + int64_t{sx.number} * 3 + dx.number;
    if (rapp.number < 0 || !fits_i16(packed)) {
      warn(warning::kPackedValuesOverlap, rapp,
           "rapp " + n(rapp.number) +
               " does not fit the packed value 10 x rapp + 3 x sx + dx (16 bits): rapp must "
               "lie in 0..3275");
    }
    if (sx.number == kTimedSignalSide) {
      const ScannedValue& tempo = v[10];
      // A time of 300 is stored as written; it fails the byte and is reported as 44 (300 - 256).
      const int32_t stored = tempo.number >= kShortTimeFrom && tempo.number <= kShortTimeTo
                                 ? kShortTimeStored
                                 : tempo.number;
      if (!fits_u8(stored)) {
        warn(warning::kValueTooWide, tempo,
             "signal time " + n(tempo.number) +
                 " is stored in one byte, which holds 0 to 255: it becomes " +
                 n(static_cast<uint8_t>(stored)));
      }
    }
  }

  // Each rank packs its two speeds as left x 20 + right / 5 in one number,
  // read back in 5 km/h steps: a left speed off the step runs into the right
  // one, a right one is rounded.
  void indicator_speeds(const ScannedRecord& r) {
    // Three ranks: left speeds are values 1 to 3 and right speeds values 5 to 7. The ranks are
    // judged one by one.
    for (size_t rank = 0; rank < 3; ++rank) {
      const ScannedValue& left = r.numbers[1 + rank];
      const ScannedValue& right = r.numbers[5 + rank];
      if (left.number % kSpeedStep == 0 && right.number % kSpeedStep == 0) continue;
      // Built as a double because right / 5 may be fractional before rounding. For left 123 and
      // right 135, 2460 + 27 = 2487 reads back as 120 and 435 km/h. A right speed of 133 adds
      // 26.6, which rounds to 27, so 135.
      const double packed = static_cast<double>(left.number) * kIndicatorLeftScale +
                            right.number / static_cast<double>(kSpeedStep);
      if (packed < 0 || packed > INT16_MAX) continue;  // the compile refuses it
      const int64_t stored = round_half_even(packed);
      const int64_t left_back = stored / kIndicatorRankScale * kSpeedStep;
      const int64_t right_back = stored % kIndicatorRankScale * kSpeedStep;
      // The warning points at the left speed when it is off the step, since that one corrupts
      // both; otherwise it points at the right one.
      warn(warning::kIndicatorSpeedNotStep, left.number % kSpeedStep != 0 ? left : right,
           "speeds " + n(left.number) + " and " + n(right.number) +
               " km/h are packed as left x 20 + right / 5 and read back as " + n(left_back) +
               " and " + n(right_back) + " km/h: give indicator speeds in steps of 5 km/h");
    }
  }

  // Hours, minutes and seconds from value `first` on, as a clock shows them.
  void time_of_day(const ScannedRecord& r, size_t first, std::string_view whose) {
    // Upper bounds are exclusive: hours 0 to 23, minutes and seconds 0 to 59.
    constexpr struct {
      const char* name;
      int32_t limit;
    } kParts[] = {{"hours", 24}, {"minutes", 60}, {"seconds", 60}};
    for (size_t i = 0; i < 3; ++i) {
      const ScannedValue& v = r.numbers[first + i];
      // Negative parts fail as well as parts that are too large.
      if (v.number >= 0 && v.number < kParts[i].limit) continue;
      warn(warning::kTimeOutOfRange, v,
           std::string(whose) + " " + kParts[i].name + " " + n(v.number) + " lie outside 0 to " +
               n(kParts[i].limit - 1) +
               (first == 0 ? ": the clock stores them as written"
                           : ": the time is stored as seconds since midnight, so they run on "
                             "into the next part of the time"));
      // Only the first part out of range is reported for one time, even if more are wrong.
      return;
    }
  }

  // A station's time of day; 0:00:00 is a station without one.
  void station_time(const ScannedRecord& r) {
    // A station's hours, minutes and seconds are values 13, 14 and 15.
    constexpr size_t kHours = 13;
    time_of_day(r, kHours, "the station's");
    // Computed even when a part is out of range, so the running-on the warning describes shows up
    // here too: 13:16:00 gives 47760.
    const int64_t seconds =
        (int64_t{r.numbers[kHours].number} * 60 + r.numbers[kHours + 1].number) * 60 +
        r.numbers[kHours + 2].number;
    // A station without a time neither warns nor becomes the time the next station is compared
    // with.
    if (seconds == 0) return;
    // Only a strictly earlier time warns; two stations at the same time pass.
    if (last_station_time_ && seconds < *last_station_time_) {
      warn(warning::kTimetableBackwards, r.numbers[kHours],
           "the station's time " + clock_text(seconds) + " comes before the previous station's " +
               clock_text(*last_station_time_) +
               ": the timetable goes backwards (the order of times is not checked)");
    }
    last_station_time_ = seconds;
  }

  // Hours are not wrapped at 24: 90000 seconds prints as 25:00:00, and 47760 as 13:16:00.
  static std::string clock_text(int64_t seconds) {
    const auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
  }

  Description description_;
  std::vector<LintWarning> warnings_;
  // Empty until the first station with a non-zero time.
  std::optional<int64_t> last_station_time_;
};

}  // namespace

// Each call makes a fresh check with no carried state, tagging its warnings with the given
// description.
std::unique_ptr<RecordCheck> value_check(Description description) {
  return std::make_unique<ValueCheck>(description);
}

}  // namespace tracciato
