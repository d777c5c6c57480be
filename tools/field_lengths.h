// How far the fields that diagnostics point at reach, so that a report can
// give the column just past a field as well as the column it starts at.
//
// A diagnostic keeps only where its field starts; the length is found again
// by walking the description as the compile reads it, which keeps the
// analysis' warnings small and the walk's grammar the only authority on
// where a field ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "compiler/field_reader.h"
#include "compiler/scenario_model.h"

namespace tracciato {

class FieldLengths {
 public:
  FieldLengths() = default;
  // Walks `text`, a description of kind `description`, once and keeps the
  // length of each field that starts at one of `sites`; none when `sites` is
  // empty.
  FieldLengths(std::string_view text, Description description, std::vector<FieldSite> sites);

  // Bytes of its line the field starting at `site` covers; nullopt when no
  // field the walk read starts there (a site inside a field, a value the
  // compile could not read).
  std::optional<int32_t> at(FieldSite site) const;

 private:
  struct Measured {
    FieldSite site;
    int32_t length = 0;
  };
  std::vector<Measured> measured_;  // in the order of the text
};

}  // namespace tracciato
