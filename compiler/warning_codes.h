// The codes of the warnings: what a description does that the compile takes
// without a problem code, but that is probably not what its author meant. A
// warning's code stays the same from release to release, as a problem code
// does; `tracciato explain CODE` gives its long form.
#pragma once

#include <cstdint>

namespace tracciato::warning {

// How the fields are taken.
inline constexpr int32_t kUnknownKey = 201;
inline constexpr int32_t kValueAsKey = 202;
inline constexpr int32_t kSeveralRecords = 203;
inline constexpr int32_t kDashReadAsKey = 204;
inline constexpr int32_t kHeadingStartsRecord = 205;
inline constexpr int32_t kCommentTailStartsRecord = 206;
inline constexpr int32_t kTextStartsRecord = 207;
inline constexpr int32_t kNumberInKeyField = 208;
inline constexpr int32_t kNoTrainHeading = 209;
inline constexpr int32_t kGeneralSectionNeverEnds = 210;
inline constexpr int32_t kUtf8Text = 211;
// Where records land.
inline constexpr int32_t kOffGrid = 212;
inline constexpr int32_t kProfileTakesOverLater = 213;
inline constexpr int32_t kOutOfOrder = 214;
inline constexpr int32_t kSpanOverlap = 215;
inline constexpr int32_t kCurveBehind = 216;
inline constexpr int32_t kApproachCodesBeforeStart = 217;
inline constexpr int32_t kSlowdownEndOffGrid = 218;
// Values stored otherwise than written.
inline constexpr int32_t kValueTooWide = 219;
inline constexpr int32_t kSpeedNotStep = 220;
inline constexpr int32_t kPackedValuesOverlap = 221;
inline constexpr int32_t kIndicatorSpeedNotStep = 222;
inline constexpr int32_t kSignalTimeDropped = 223;
inline constexpr int32_t kSignalTimeRaised = 224;
inline constexpr int32_t kStationFieldDropped = 225;
inline constexpr int32_t kApproachCodeReplaced = 226;
inline constexpr int32_t kTimeOutOfRange = 227;
inline constexpr int32_t kTimetableBackwards = 228;
inline constexpr int32_t kProgressiveTie = 229;

inline constexpr int32_t kFirst = kUnknownKey;
inline constexpr int32_t kLast = kProgressiveTie;

inline constexpr bool is_warning_code(int32_t code) { return code >= kFirst && code <= kLast; }

}  // namespace tracciato::warning
