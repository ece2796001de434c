/*
 * Resolves the assets path the build defines against the build folder.
 */
#include "built_assets.h"

#include "build_tree.h"

QString builtAssetsDir() { return corvane::testing::inBuildFolder(VORBEL_ASSETS_DIR); }
