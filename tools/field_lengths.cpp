#include "tools/field_lengths.h"

#include <algorithm>

#include "compiler/description_walk.h"
#include "compiler/runtime_failure.h"

namespace tracciato {
namespace {

bool before(FieldSite a, FieldSite b) {
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// Places nothing: every record is read whole, so every field is heard.
class ReadEverything final : public RecordHandler {
 public:
  WalkStep record(const RecordRule&, RecordValues&) override { return WalkStep::kGoOn; }
};

// Hears every field and keeps the lengths of those asked for.
class LengthListener final : public ParseListener {
 public:
  explicit LengthListener(const std::vector<FieldSite>& wanted) : wanted_(wanted) {}

  void key_field(const KeyFieldRead& read) override { heard(read.site, read.length); }
  void value_read(const RecordRule&, const ValueRead& value) override {
    heard(value.site, value.length);
  }

  std::vector<std::pair<FieldSite, int32_t>> found;

 private:
  void heard(FieldSite site, int32_t length) {
    if (std::binary_search(wanted_.begin(), wanted_.end(), site, before)) {
      found.emplace_back(site, length);
    }
  }

  const std::vector<FieldSite>& wanted_;
};

}  // namespace

FieldLengths::FieldLengths(std::string_view text, Description description,
                           std::vector<FieldSite> sites) {
  std::erase_if(sites, [](FieldSite s) { return s.line <= 0 || s.column <= 0; });
  if (sites.empty() || description == Description::kNone) return;
  std::sort(sites.begin(), sites.end(), before);
  sites.erase(std::unique(sites.begin(), sites.end()), sites.end());

  LengthListener listener(sites);
  DescriptionWalk walk(text);
  walk.listen(listener);
  ReadEverything handler;
  try {
    if (description == Description::kLine) {
      walk.walk_line(handler, {.curves = true});
    } else {
      walk.walk_train(handler);
    }
  } catch (const RuntimeFailure&) {
    // A value that cannot be read ends the walk; the fields before it were
    // heard, and it has no length to give.
  }
  for (const auto& [site, length] : listener.found) measured_.push_back({site, length});
  std::stable_sort(measured_.begin(), measured_.end(),
                   [](const Measured& a, const Measured& b) { return before(a.site, b.site); });
}

std::optional<int32_t> FieldLengths::at(FieldSite site) const {
  const auto it =
      std::lower_bound(measured_.begin(), measured_.end(), site,
                       [](const Measured& m, FieldSite s) { return before(m.site, s); });
  if (it == measured_.end() || !(it->site == site)) return std::nullopt;
  return it->length;
}

}  // namespace tracciato
