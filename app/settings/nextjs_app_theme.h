// The app's own dark theme: orange on slate, with Inter.
#pragma once

#include "app_theme.h"

AppTheme getCustomNextJsTheme();
