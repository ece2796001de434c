// The font families the themes name, loaded from the system's font files on first use.
#pragma once

#include <QString>

// Each gives the family name to put in a theme, after adding the family's files to the application.
QString robotoFontFamily();
QString interFontFamily();
