/*
 * Builds the three fixed file paths below a base folder by joining each name to it with the
 * platform separator.
 */
#include "project_description.h"

namespace vorbel {

namespace {
// Appends one separator and the name: on a non-Windows platform, base "x" and name "app.so" give
// "x/app.so".
PathString join(const PathString& base, const CorvanePathChar* name) {
  PathString path = base;
  path += kPathSeparator;
  path += name;
  return path;
}
}  // namespace

ProjectDescription::ProjectDescription(const PathString& base_folder)
    : assets_path_(join(base_folder, VORBEL_PATH("corvane_assets"))),
      icu_data_path_(join(base_folder, VORBEL_PATH("icudtl.dat"))),
      aot_library_path_(join(base_folder, VORBEL_PATH("app.so"))) {}

}  // namespace vorbel
