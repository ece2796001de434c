// Where the build puts the application's assets (the bundle's corvane_assets folder), for the tests that
// run the application over them.
#pragma once

#include <QString>

QString builtAssetsDir();
