#include "built_assets.h"

QString builtAssetsDir() { return QStringLiteral(VORBEL_ASSETS_DIR); }
