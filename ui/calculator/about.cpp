#include "about.h"

#include "application.h"
#include "glyphs.h"
#include "layout.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

TAboutBox::TAboutBox(QWidget* parent)
    : TFixedDialog(QStringLiteral("AboutBox"), QStringLiteral("About"), parent) {
    setModal(true);
    SetFormFace(this);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    // The icon at its standard size, unscaled, from the image's top-left
    // corner; the rest of the image area shows the panel.
    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(ProgramWindowIcon().pixmap(32, 32));
    ProgramIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), Panel1);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    ProductName = label("ProductName", "Product Name:Tavik");
    Version = label("Version", "Version " TAVIK_VERSION);
    Copyright = label("Copyright", "Copyright © 2026 the Tavik developers");
    Comments = label("Comments", "Comments 测试版");
    Comments->setWordWrap(true);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

    PlaceScaled(this, QRect(0, 0, 298, 213),
                {{Panel1, QRect(8, 8, 281, 161)},
                 {ProgramIcon, QRect(8, 8, 49, 33)},
                 {ProductName, QRect(88, 16, 83, 13)},
                 {Version, QRect(88, 40, 53, 13)},
                 {Copyright, QRect(8, 80, 157, 13)},
                 {Comments, QRect(8, 104, 49, 26)},
                 {OKButton, QRect(111, 180, 75, 25)}});
    // The word-wrapped comment keeps its box: two lines of its width.
    Comments->setFixedWidth(std::max(Comments->width(), Comments->sizeHint().width()));
    setFixedSize(size());
}

void TAboutBox::OKButtonClick() {
    accept();
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_) {
        return; // later showings open where it was last
    }
    placed_ = true;
    // Centred on the desktop spanning all monitors, never above or left of
    // the primary monitor's top-left corner.
    PlaceFrame(this, [](QSize outer) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect desktop = screen ? screen->virtualGeometry() : QRect();
        return QPoint(std::max(0, (desktop.width() - outer.width()) / 2),
                      std::max(0, (desktop.height() - outer.height()) / 2));
    });
}
