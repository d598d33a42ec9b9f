/*
 * Builds button icons from glyph strips, and the program's window icon from its two bundled sizes.
 */
#include "glyphs.h"

#include <QBitmap>
#include <QImage>
#include <QPixmap>

QIcon GlyphIcon(const QString& resource) {
    const QImage image(resource);
    QPixmap pixmap = QPixmap::fromImage(image);
    // The bottom-left pixel's colour is masked out everywhere; for a strip 16 high, the square at
    // x 0 is the normal glyph and the one at x 16 the disabled one.
    const QColor transparent = image.pixelColor(0, image.height() - 1);
    pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
    const int side = image.height();
    QIcon icon;
    icon.addPixmap(pixmap.copy(0, 0, side, side), QIcon::Normal);
    icon.addPixmap(pixmap.copy(side, 0, side, side), QIcon::Disabled);
    return icon;
}

QIcon ProgramWindowIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/tavik/tavik_32.xpm"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/tavik/tavik_16.xpm"), QSize(16, 16));
    return icon;
}
