#include "layout.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace {
// The forms were laid out for a face whose text is 13 pixels high and whose
// digits advance 6 pixels.
constexpr int kDesignTextHeight = 13;
constexpr int kDesignDigitWidth = 6;
} // namespace

QFont FormFont() {
    // Liberation Sans has Arial's metrics, the nearest to MS Sans Serif 8 the
    // forms were drawn in: at 96 dpi its text is 12 pixels high and its
    // digits 6 wide, so the forms keep their designed size. The Chinese
    // captions come from WenQuanYi Micro Hei.
    QFont face(QStringLiteral("Liberation Sans"), 8);
    face.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    face.setStyleHint(QFont::SansSerif);
    return face;
}

void SetFormFace(QWidget* form) {
    form->setFont(FormFont());
    QPalette colours = form->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    form->setPalette(colours);
    form->setAutoFillBackground(true);
}

void PlaceScaled(QWidget* form, const QRect& designClient, const std::vector<Placement>& controls) {
    // Scaled by the text height; the digit width only guards against a
    // fallback face whose digits are relatively wider (DejaVu's are, at the
    // same height), so that a full result such as 10.6320 still fits its box.
    const QFontMetrics metrics(form->font());
    const double factor =
        std::max(double(metrics.height()) / kDesignTextHeight,
                 double(metrics.horizontalAdvance(QLatin1Char('0'))) / kDesignDigitWidth);
    const auto scale = [factor](int v) { return int(v * factor + 0.5); };
    for (const Placement& p : controls) {
        QRect r(scale(p.design.x()), scale(p.design.y()), scale(p.design.width()),
                scale(p.design.height()));
        if (qobject_cast<QLabel*>(p.widget)) {
            r.setWidth(std::max(r.width(), p.widget->sizeHint().width()));
        }
        p.widget->setGeometry(r);
    }
    form->resize(scale(designClient.width()), scale(designClient.height()));
    // The place scales too, so that windows drawn side by side stay apart.
    form->move(scale(designClient.x()), scale(designClient.y()));
}
