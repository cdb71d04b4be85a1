/*
 * Appends a category's lines to a file in list order, stops at the first failed write, and returns
 * a length only if every write and the close succeeded.
 */
#include "alarm_viewer/core/alarm_export.h"

#include "alarm_viewer/core/category_selection.h"
#include "platform/output_file.h"

std::optional<std::uintmax_t> AppendCategoryLines(const AlarmCategoryStore& store,
                                                  AlarmCategory category, const std::string& path) {
  platform::OutputFile file;
  if (!file.Open(path, platform::OutputFile::Mode::kAppend)) return std::nullopt;
  bool written = true;
  // With an empty category the loop writes nothing, but the file has still been opened and its
  // length is returned.
  const std::size_t count = store.Count(category);
  for (std::size_t i = 0; i < count && written; ++i) {
    written = file.Write(store.Line(category, i)) && file.Write("\r\n");
  }
  const std::optional<std::uint64_t> length = file.Close();
  // An empty result does not mean an unchanged file: lines appended before the failure are not
  // removed here.
  if (!written || !length) return std::nullopt;
  return static_cast<std::uintmax_t>(*length);
}

std::optional<std::uintmax_t> ExportSelection(const AlarmCategoryStore& store,
                                              const LevelFlags& flags) {
  const CategorySelection& selection = SelectCategory(flags);
  return AppendCategoryLines(store, selection.category, std::string(selection.exportFile));
}
