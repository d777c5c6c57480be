// The long form of every warning code: what the description does, why the
// compile takes it without a problem code, a wrong line and a right one.
#include <algorithm>
#include <iterator>

#include "compiler/code_explanations.h"

namespace tracciato {
namespace {

using D = Description;

// Pairs a warning code with the one-line title that warning_title gives for it. kTitles holds
// these pairs and is searched linearly by code.
struct CodeTitle {
  // The warning's number. kTitles has each of 201 to 229 once, the same codes that kWarnings
  // explains.
  int32_t code;
  // Views a string literal, which has static storage, so the view that warning_title hands out
  // never outlives its text.
  std::string_view title;
};

// Each kCausesNNN array lists the usual causes of warning NNN and is named in that code's
// kWarnings entry. Being constexpr at namespace scope, it lasts for the whole program, so the
// entry can refer to it. Both causes here leave a key field without any record's key words, so the
// record is dropped.
constexpr std::string_view kCauses201[] = {
    "a misspelt key: `pendeza`, `segnalle`",
    "a key in the wrong part: a feature key inside the line's general section"};
// A fourth value on a speed line, as in entry 202's wrong line, is left over and read as a key
// field of its own.
constexpr std::string_view kCauses202[] = {"a value too many on the line",
                                           "a number where a record's key should be"};
constexpr std::string_view kCauses203[] = {
    "two keys written into one field: `sabbia numero vetture`"};
constexpr std::string_view kCauses204[] = {
    "three comments in a row, the third with a key word in it"};
// A heading such as `[velocita]` holds a key word and so starts a speed-limit record. The entry's
// right line renames it `[vel_limite]`.
constexpr std::string_view kCauses205[] = {"`[velocita]` over the speed limits",
                                           "`[montagna]` over the mountain spans"};
constexpr std::string_view kCauses206[] = {"a comment with a comma and a key word after it"};
constexpr std::string_view kCauses207[] = {"a misspelt station key whose name holds `Stazione`"};
// In `stazione   27000, 12, …` the key field runs to the first comma, so it takes in 27000, and
// the record's first value comes from 12.
constexpr std::string_view kCauses208[] = {"a missing comma: `stazione 27000, 12, …`",
                                           "a tab instead of a comma after the key"};
constexpr std::string_view kCauses209[] = {"a misspelt first heading"};
constexpr std::string_view kCauses210[] = {
    "the heading after the general records left out or written with a dash"};
// An accented character saved as UTF-8 takes two bytes. Read as Windows-1252, it becomes two
// characters in the stored text.
constexpr std::string_view kCauses211[] = {"an editor that saves UTF-8"};
// With 50 m cells, 27810 m is 556.2 cells and rounds to 556, giving 27800 m. A position exactly on
// a half goes to the even cell: 27825 m (556.5) goes to 556, and 27875 m (557.5) goes to 558.
constexpr std::string_view kCauses212[] = {"a position taken from a map to the metre"};
constexpr std::string_view kCauses213[] = {"records of a kind out of ascending order"};
constexpr std::string_view kCauses214[] = {"a record added at the end of its section"};
constexpr std::string_view kCauses215[] = {"overlapping or unordered spans"};
constexpr std::string_view kCauses216[] = {"overlapping or unordered curves"};
// The approach codes lie 2, 4, 6 and 8 cells before the signal. At 50 m a cell, that reaches back
// 100 to 400 m, so near the start some of those cells do not exist.
constexpr std::string_view kCauses217[] = {"a signal within 350 m of the start"};
// A slowdown from 20000 m with length 420 ends at 20420 m, which is 408.4 cells. It is stored at
// 408 cells, 20400 m; the right line's 400 puts the end there exactly.
constexpr std::string_view kCauses218[] = {"a length taken to the metre"};
// The range -100 to 155 spans 256 values, one byte's worth. 32767 is the largest signed 16-bit
// value.
constexpr std::string_view kCauses219[] = {"a gradient below -100 or above 155",
                                           "a slowdown value above 32767"};
// 97 km/h is 19.4 steps of 5 and rounds to 19, so it is stored as 95 km/h.
constexpr std::string_view kCauses220[] = {"a speed such as 97"};
// With 10 x s + d, an s of 1 and a d of 12 give 22, the same as s 2 and d 2. With 3 x sx + dx, sx
// 0 and dx 3 give 3, the same as sx 1 and dx 0.
constexpr std::string_view kCauses221[] = {"a right aspect d1 above 9", "sx or dx above 2"};
// Packed as left x 20 + right / 5, 125 and 125 km/h give 2525. A left speed of 97 with a right of
// 100 gives 1940 + 20 = 1960, where 95 would give 1920.
constexpr std::string_view kCauses222[] = {"a speed such as 97 on the left"};
constexpr std::string_view kCauses223[] = {"a time on a signal with sx 0 or 1"};
// A time of 50 s is stored as 101 s, which is why the right line of entry 224 gives 150.
constexpr std::string_view kCauses224[] = {"a time of 100 s or less"};
constexpr std::string_view kCauses225[] = {"field 5 on a short station",
                                           "fields 5 and 6 on the first station"};
constexpr std::string_view kCauses226[] = {"a signal just after a station's span",
                                           "two signals less than 400 m apart"};
// 13 h 75 min is 46800 + 4500 = 51300 s, the same number of seconds as 14 h 15 min, so the stored
// time reads 14:15.
constexpr std::string_view kCauses227[] = {"75 minutes for 1 hour 15 minutes"};
constexpr std::string_view kCauses228[] = {"a time copied from the station before"};
// In entry 229's wrong lines, two progressives stand at 5000 m. If that is the highest position,
// none stands alone there and all three are stored as 0.
constexpr std::string_view kCauses229[] = {"two progressives at the same position"};

// Holds one entry per warning code, 201 to 229 in ascending order. Each entry gives the
// description the warning is found in (D::kLine or D::kTrain), what reading that description does,
// the causes, a wrong line, a right line and the remedy. The lines are description text in its own
// field spacing; entry 229's lines hold two records joined by a newline. warning_explanations
// hands out this array as it is, so this order is the order callers see.
constexpr CodeExplanation kWarnings[] = {
    {201, D::kLine,
     "A key field that contains no record's key words starts nothing: the record is dropped, and "
     "the fields after it are read as key fields of their own.",
     kCauses201, "pendeza,  31000,  -2", "pendenza,  31000,  -2",
     "Correct the key; the message suggests the nearest one."},
    {202, D::kTrain,
     "A record reads a fixed number of values; a value left over on its line is read as the next "
     "key field, which matches nothing.",
     kCauses202, "velocita,  26500,  145,  5", "velocita,  26500,  145",
     "Remove the extra value, or give the record the key it lost."},
    {203, D::kTrain,
     "A key field that contains the key words of several records starts each of them in turn, and "
     "each reads its own values.",
     kCauses203, "sabbia numero vetture,    300,  3", "sabbia,    300",
     "Give each record its own line and key."},
    {204, D::kTrain,
     "Only two comment fields in a row are passed over (ten in the line's general section); a "
     "further field with a dash is tested as a key.",
     kCauses204, "- nota, - nota, - velocita,  26500,  145", "velocita,  26500,  145",
     "Join the comments into one field, without commas."},
    {205, D::kTrain,
     "A heading is a key field like any other: when it contains a key word it starts that record, "
     "which reads the fields after it as its values.",
     kCauses205, "[velocita]", "[vel_limite]", "Name the heading without a key word."},
    {206, D::kTrain,
     "A comment is one field: after its comma the rest is a key field of its own, and a key word "
     "in it starts a record.",
     kCauses206, "- nota, velocita ridotta in galleria", "- nota: velocita ridotta in galleria",
     "Write comments without commas."},
    {207, D::kTrain,
     "When a key field matches no key, the fields after it on its line are read as key fields; a "
     "name or text among them that contains a key word starts a record.",
     kCauses207,
     "stazone,   27000, 12,  600,  1, 0, 0,  1,1,0,  2,1,1,    0,  13,40, 0, Stazione Centrale",
     "stazione,   27000, 12,  600,  1, 0, 0,  1,1,0,  2,1,1,    0,  13,40, 0, Stazione Centrale",
     "Correct the key before it."},
    {208, D::kTrain,
     "A key field runs to the next comma or line end; a blank or a tab does not end it. A value "
     "written after the key without a comma is part of the key field, and the record takes its "
     "first value from the field after it.",
     kCauses208, "stazione   27000, 12,  600,  1, 0, 0,  1,1,0,  2,1,1,    0,  13,40, 0, ARRIVO",
     "stazione,   27000, 12,  600,  1, 0, 0,  1,1,0,  2,1,1,    0,  13,40, 0, ARRIVO",
     "Put a comma after the key."},
    {209, D::kTrain,
     "Everything before a field holding `[generale]` is skipped: without one the compile reads no "
     "record of the train description.",
     kCauses209, "[generali]", "[generale]", "Begin the description with `[generale]`."},
    {210, D::kLine,
     "The general section ends at its first heading, such as `[curve]`; without one every feature "
     "record is read as a general one, matches no key and is dropped.",
     kCauses210, "curvad3,  2000,  400", "[curve]", "Put a heading after the general records."},
    {211, D::kLine,
     "Descriptions are Windows-1252 text, one byte per character; a file saved as UTF-8 turns each "
     "accented character into two, which the compile stores as two.",
     kCauses211, "cartello_indicatore,  27800,   (CITTÀ) saved as UTF-8",
     "cartello_indicatore,  27800,   (CITTÀ) saved as Windows-1252",
     "Save the file as Windows-1252, or give --encoding utf-8."},
    {212, D::kLine,
     "Positions become 50 m cells; a position off the grid is rounded, halves to the even cell.",
     kCauses212, "cartello_indicatore,  27810,   (CAVALCAVIA)",
     "cartello_indicatore,  27800,   (CAVALCAVIA)", "Round the position to a multiple of 50."},
    {213, D::kTrain,
     "Gradients, speed limits and adhesions fill the cells in file order; a record whose cell the "
     "records before it already filled takes over only from the next cell to fill.",
     kCauses213, "velocita,   25000,   100", "velocita,   26500,   100",
     "Put the records of a kind in ascending order of position."},
    {214, D::kLine, "Indication signs and stations are expected in ascending order of position.",
     kCauses214, "cartello_indicatore,  27700,   (CAVALCAVIA)",
     "cartello_indicatore,  27800,   (CAVALCAVIA)", "Put the records in ascending order."},
    {215, D::kLine,
     "A span that starts at or before the end of the one before is joined to it as span kind 3.",
     kCauses215, "montagna,   27820,  27900,  2", "montagna,   28000,  28100,  2",
     "Put the spans in order, each after the end of the one before."},
    {216, D::kLine,
     "The track is bent metre by metre in file order; a curve starting behind the metre already "
     "reached bends only from there, or not at all.",
     kCauses216, "curvas1,  30350,  100", "curvas1,  30500,  100",
     "Start each curve after the end of the one before."},
    {217, D::kTrain,
     "A signal announces its aspect in the cells 2, 4, 6 and 8 before it; those before cell 0 are "
     "lost.",
     kCauses217, "segnale,    200,   1, 4, 1,  0, 0,    0,  0,0,0, 0",
     "segnale,    1000,   1, 4, 1,  0, 0,    0,  0,0,0, 0", "Move the signal to 400 m or beyond."},
    {218, D::kTrain,
     "A slowdown's end, start plus length, becomes a cell; an end off the grid is rounded.",
     kCauses218, "rallentamento,  20000,  60,  420,  0,  0,  0",
     "rallentamento,  20000,  60,  400,  0,  0,  0",
     "Give a length that puts the end on a multiple of 50."},
    {219, D::kLine,
     "Gradients, adhesions, span kinds, signal times and slowdown values are stored in one byte or "
     "16 bits; a wider value keeps only its low bits.",
     kCauses219, "pendenza,  31000,  -120", "pendenza,  31000,  -12",
     "Keep the value inside the range the message gives."},
    {220, D::kTrain,
     "Speed limits are stored in steps of 5 km/h; another speed is rounded, halves to the even "
     "step.",
     kCauses220, "velocita,   26500,   97", "velocita,   26500,   95",
     "Give the speed in steps of 5 km/h."},
    {221, D::kTrain,
     "A signal's aspects are packed as 10 x s + d, its sides as 10 x rapp + 3 x sx + dx, and a "
     "group's stripe counts as s x 10 + d: each d must be a digit and sx, dx 0 to 2.",
     kCauses221, "segnale,   26000,   1, 4, 1,  0, 0,    1,  12,0,0, 0",
     "segnale,   26000,   1, 4, 1,  0, 0,    1,  2,0,0, 0",
     "Keep each value inside the range the message gives."},
    {222, D::kLine,
     "An indicator group packs each rank's speeds as left x 20 + right / 5 in one number, read "
     "back in 5 km/h steps: a left speed off the step runs into the right one, a right one is "
     "rounded.",
     kCauses222, "indicatori_vmax,  27000,  97,  100,  100,  0,  100,  100,  100,  0",
     "indicatori_vmax,  27000,  95,  100,  100,  0,  100,  100,  100,  0",
     "Give every indicator speed in steps of 5 km/h."},
    {223, D::kTrain,
     "Only a signal with sx 2 keeps its time; the time of any other signal is stored as 0.",
     kCauses223, "segnale,   26000,   1, 4, 1,  0, 0,    0,  0,0,0, 150",
     "segnale,   26000,   1, 4, 1,  0, 0,    0,  0,0,0, 0",
     "Give the time to a signal with sx 2, or leave it 0."},
    {224, D::kTrain,
     "Signal times of 1 to 100 s are too short for the simulator and are stored as 101 s.",
     kCauses224, "segnale,   26000,   2, 4, 1,  0, 0,    0,  0,0,0, 50",
     "segnale,   26000,   2, 4, 1,  0, 0,    0,  0,0,0, 150",
     "Give a time of 0, or of 101 to 255 s."},
    {225, D::kTrain,
     "Field 5 is kept only for a station of 600 m or more, field 6 (the end extension) not for "
     "kinds 5 to 8, and the first station keeps neither: they are stored as 0.",
     kCauses225, "stazione,   27000, 12,  500,  1, 7, 0,  1,1,0,  2,1,1,    0,  13,40, 0, ARRIVO",
     "stazione,   27000, 12,  500,  1, 0, 0,  1,1,0,  2,1,1,    0,  13,40, 0, ARRIVO",
     "Leave the field 0, or lengthen the station to 600 m."},
    {226, D::kTrain,
     "A cell holds one approach code. A stopping station fills the 200 m from 300 to 100 m before "
     "its span's end, a signal the cells 2, 4, 6 and 8 before it; the record read later overwrites "
     "the codes of one read before.",
     kCauses226, "segnale,   25650,   1, 4, 1,  0, 0,    0,  0,0,0, 0",
     "segnale,   25900,   1, 4, 1,  0, 0,    0,  0,0,0, 0",
     "Keep a signal at least 300 m after a station's span end, or 250 m before it, and 400 m from "
     "the signal before."},
    {227, D::kTrain,
     "A station's time is stored as seconds since midnight, so minutes or seconds of 60 and more "
     "run on into the next hour or minute; the clock stores its three numbers as written.",
     kCauses227, "stazione,   27000, 12,  600,  1, 0, 0,  1,1,0,  2,1,1,    0,  13,75, 0, ARRIVO",
     "stazione,   27000, 12,  600,  1, 0, 0,  1,1,0,  2,1,1,    0,  14,15, 0, ARRIVO",
     "Give hours 0 to 23, minutes and seconds 0 to 59."},
    {228, D::kTrain,
     "Stations with a time are expected in the order of their times; the compile does not check "
     "it.",
     kCauses228, "stazione,   27000, 12,  600,  1, 0, 0,  1,1,0,  2,1,1,    0,  12,50, 0, ARRIVO",
     "stazione,   27000, 12,  600,  1, 0, 0,  1,1,0,  2,1,1,    0,  13,40, 0, ARRIVO",
     "Give each station a time after the one before."},
    {229, D::kLine,
     "The progressives are sorted by position; when none stands alone at the highest position (or "
     "all stand at 0 m and none has a value above 0), all three are stored as 0.",
     kCauses229,
     "progressiva chilometrica due,    5000,    80000,    0\nprogressiva chilometrica tre,    "
     "5000,    85000,    0",
     "progressiva chilometrica due,    5000,    80000,    0\nprogressiva chilometrica tre,    "
     "10000,    85000,    0",
     "Give each progressive its own position."},
};

// Holds the short titles, one for each code of kWarnings and in the same order. warning_title
// reads only this table, never the entries above.
constexpr CodeTitle kTitles[] = {
    {201, "a key field matches no key and starts no record"},
    {202, "a value stands where a key field is expected"},
    {203, "a key field starts several records"},
    {204, "a field with a dash is read as a key"},
    {205, "a heading contains a key word and starts a record"},
    {206, "the part of a comment after a comma starts a record"},
    {207, "a text after a dropped record starts a record"},
    {208, "a number follows the key in its field"},
    {209, "the train description has no [generale] field"},
    {210, "the line's general section never ends"},
    {211, "the description reads as UTF-8"},
    {212, "a position is not a multiple of 50 m"},
    {213, "a profile record takes effect only further on"},
    {214, "a record comes after one further on"},
    {215, "a mountain span starts before the previous one ends"},
    {216, "a curve starts behind the end of the previous one"},
    {217, "a signal stands too near the start for its approach codes"},
    {218, "a slowdown's end is not a multiple of 50 m"},
    {219, "a value does not fit where it is stored"},
    {220, "a speed limit is not a multiple of 5 km/h"},
    {221, "values packed together run into each other"},
    {222, "a speed indicator's speed is not a multiple of 5 km/h"},
    {223, "a signal's time is dropped"},
    {224, "a signal's time is raised to 101 s"},
    {225, "a station's field 5 or 6 is dropped"},
    {226, "a record's approach codes replace another's"},
    {227, "a time of day has a part out of range"},
    {228, "the timetable goes backwards"},
    {229, "the kilometric progressives are all stored as 0"},
};
}  // namespace

// Returns a view over the whole static array, so the span stays valid for the life of the program
// and nothing is copied.
std::span<const CodeExplanation> warning_explanations() { return kWarnings; }

// Gives the short title of a warning code, or an empty view when kTitles has no such code, which
// is any code outside 201 to 229.
std::string_view warning_title(int32_t code) {
  // A linear search over the table. The codes are unique, so the first match is the only one.
  const auto* found = std::find_if(std::begin(kTitles), std::end(kTitles),
                                   [code](const CodeTitle& t) { return t.code == code; });
  // Testing against std::end before dereferencing keeps an unknown code from reading past the
  // table.
  return found == std::end(kTitles) ? std::string_view{} : found->title;
}

}  // namespace tracciato
