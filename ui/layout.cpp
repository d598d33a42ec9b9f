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
    QFont face(QStringLiteral("Sans Serif"), 8);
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
    // Scaled by the text height, and by the digit width where the face's
    // digits are relatively wider (common sans faces are, at the same
    // height), so that a full result such as 10.6320 still fits its box.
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
    form->move(designClient.topLeft());
}
