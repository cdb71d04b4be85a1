/*
 * Appends a category's lines to a file and reports the file's whole length, earlier content
 * included. A failure at any step gives nothing, though lines already written may remain in the
 * file.
 */
#include "alarm_viewer/core/alarm_export.h"

#include <cstdio>
#include <memory>

#include "alarm_viewer/core/category_selection.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<std::uintmax_t> AppendCategoryLines(const AlarmCategoryStore& store,
                                                  AlarmCategory category, const std::string& path) {
  // Binary mode leaves the CR LF written below untouched; "e" asks for close-on-exec where the C
  // library supports it.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "abe"));
  if (!file) return std::nullopt;
  bool written = true;
  const std::size_t count = store.Count(category);
  for (std::size_t i = 0; i < count && written; ++i) {
    const std::string_view line = store.Line(category, i);
    written = std::fwrite(line.data(), 1, line.size(), file.get()) == line.size() &&
              std::fwrite("\r\n", 1, 2, file.get()) == 2;
  }
  // The length is asked only after everything is out, so it counts what the file really holds.
  if (!written || std::fflush(file.get()) != 0) return std::nullopt;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
  const long length = std::ftell(file.get());
  // Ownership is released first so that FileCloser does not close the file again. Closing comes
  // before the length test, so the file is closed even when ftell failed.
  if (std::fclose(file.release()) != 0 || length < 0) return std::nullopt;
  return static_cast<std::uintmax_t>(length);
}

std::optional<std::uintmax_t> ExportSelection(const AlarmCategoryStore& store,
                                              const LevelFlags& flags) {
  const CategorySelection& selection = SelectCategory(flags);
  return AppendCategoryLines(store, selection.category, std::string(selection.exportFile));
}
