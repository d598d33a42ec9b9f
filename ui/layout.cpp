#include "layout.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int kDesignTextHeight = 13;
}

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
    const int height = QFontMetrics(form->font()).height();
    const auto scale = [height](int v) {
        return (v * height * 2 + kDesignTextHeight) / (2 * kDesignTextHeight);
    };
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
