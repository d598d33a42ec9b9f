// Button glyphs: two 16 x 16 images side by side, the normal one and its
// greyed copy for the disabled state; the bottom-left pixel's colour is
// transparent.
#pragma once

#include <QIcon>
#include <QString>

QIcon GlyphIcon(const QString& resource);

// The program's own icon, 32 x 32 and 16 x 16.
QIcon ProgramWindowIcon();
