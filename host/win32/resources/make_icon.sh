#!/usr/bin/env bash
# Draws the program icon (a dumbbell on a rounded teal square) into app_icon.ico at the sizes Windows asks
# for. Run it again after changing the drawing; the .ico is kept in the repository.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 256x256 xc:none \
  -fill '#00796B' -draw 'roundrectangle 8,8 248,248 48,48' \
  -fill '#FFFFFF' \
  -draw 'rectangle 76,118 180,138' \
  -draw 'roundrectangle 44,76 68,180 8,8' -draw 'roundrectangle 188,76 212,180 8,8' \
  -draw 'roundrectangle 24,96 44,160 6,6' -draw 'roundrectangle 212,96 232,160 6,6' \
  -define icon:auto-resize=256,48,32,16 app_icon.ico
