// Where the build puts the application's assets (the bundle's corvane_assets folder), for the tests that
// run the application over them. Given by the test support rather than as a macro: a folder of the build
// in every test's compile command would differ from one clone to the next, and miss the compiler cache.
#pragma once

#include <QString>

QString builtAssetsDir();
