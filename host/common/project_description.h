// The project as the host describes it to the engine: where the assets, the ICU data and the
// application library lie, which entry point to run and with which arguments.
#pragma once

#include <corvane/corvane_desktop.h>

#include <string>
#include <vector>

// A path literal in the platform's path text: wide on Windows, UTF-8 elsewhere.
#ifdef _WIN32
#define VORBEL_PATH(text) L##text
#else
#define VORBEL_PATH(text) text
#endif

namespace vorbel {

using PathString = std::basic_string<CorvanePathChar>;

// The platform's path separator, used as written when joining.
#ifdef _WIN32
inline constexpr CorvanePathChar kPathSeparator = L'\\';
#else
inline constexpr CorvanePathChar kPathSeparator = '/';
#endif

class ProjectDescription {
 public:
  // Joins the base folder with "corvane_assets", "icudtl.dat" and "app.so", without normalising: the paths
  // stay as relative as the base folder is (the engine interprets them).
  explicit ProjectDescription(const PathString& base_folder);

  const PathString& assets_path() const { return assets_path_; }
  const PathString& icu_data_path() const { return icu_data_path_; }
  const PathString& aot_library_path() const { return aot_library_path_; }
  // Empty: the application's default entry point.
  const std::string& entry_point() const { return entry_point_; }
  // UTF-8 texts, in order; empty unless the program sets them from its command line.
  const std::vector<std::string>& entry_point_arguments() const { return entry_point_arguments_; }
  void set_entry_point_arguments(std::vector<std::string> arguments) { entry_point_arguments_ = std::move(arguments); }

 private:
  PathString assets_path_;
  PathString icu_data_path_;
  PathString aot_library_path_;
  std::string entry_point_;
  std::vector<std::string> entry_point_arguments_;
};

}  // namespace vorbel
