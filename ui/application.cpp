#include "application.h"

#include "tavik/extended.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace {

// A QMessageBox placed at the centre of the primary screen rather than over
// its parent.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        PlaceFrame(this, [](QSize outer) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            const QRect area = screen ? screen->geometry() : QRect();
            return area.center() - QPoint(outer.width() / 2, outer.height() / 2);
        });
    }
};

// Brings the window's outer frame to its place and keeps it there until the
// window manager has settled: the frame may come after the first showing,
// without an event to the window, and a move sent before Qt knows the frame
// lands its height off. So it compares where the frame is with where it
// should be, every 50 ms and on every move the window manager reports, and
// goes once the frame is known and the two have agreed for half a second,
// after five seconds at most, or when the window hides.
class FramePlacer : public QObject {
public:
    FramePlacer(QWidget* window, std::function<QPoint(QSize)> place)
        : QObject(window), window_(window), place_(std::move(place)) {
        window->installEventFilter(this);
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, [this] {
            check();
            if (++ticks_ >= 100) {
                deleteLater();
            }
        });
        timer_.start();
    }

protected:
    void check() {
        const QRect frame = window_->frameGeometry();
        const QPoint wanted = place_(frame.size());
        if (frame.topLeft() != wanted) {
            agreed_ = 0;
            window_->move(wanted);
        } else if (frame != window_->geometry() && ++agreed_ >= 10) {
            deleteLater(); // the frame is known and in its place
        }
    }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            check();
            break;
        case QEvent::Hide:
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<QPoint(QSize)> place_;
    QTimer timer_;
    int ticks_ = 0;
    int agreed_ = 0;
};

QString MessageOf(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(ApplicationTitle(applicationFilePath())) {
    setQuitOnLastWindowClosed(false);
}

TApplication* TApplication::instance() {
    return static_cast<TApplication*>(QCoreApplication::instance());
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // Qt gives the focus on any button's press, before any event filter sees
    // it; such windows take no focus from the right button.
    if ((event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && receiver->isWidgetType() &&
        static_cast<QWidget*>(receiver)->window()->property(kMenuOnRightRelease).toBool()) {
        return true;
    }
    bool handled = true;
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void TApplication::showError(const QString& message) {
    pendingErrors_.append(ErrorBoxText(message));
    if (!showingError_) {
        showingError_ = true;
        QTimer::singleShot(0, this, &TApplication::showNextError);
    }
}

void TApplication::showNextError() {
    if (pendingErrors_.isEmpty()) {
        showingError_ = false;
        return;
    }
    QPointer<QWidget> parent = activeWindow();
    QMessageBox box(QMessageBox::Critical, title_, pendingErrors_.takeFirst(), QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("errorBox"));
    box.exec();
    emit errorBoxClosed();
    QTimer::singleShot(0, this, &TApplication::showNextError);
}

void PlaceFrame(QWidget* window, const std::function<QPoint(QSize)>& place) {
    window->move(place(window->frameGeometry().size()));
    new FramePlacer(window, place);
}

QString ApplicationTitle(const QString& programFile) {
    QString name = QFileInfo(programFile).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name.truncate(dot);
    }
    return name.left(1) + name.mid(1).toLower();
}

QString ErrorBoxText(const QString& message) {
    const QByteArray bytes = message.toUtf8();
    if (!bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) > '.') {
        return message + QLatin1Char('.');
    }
    return message;
}

// The one place where a handler's exception becomes an error box: the
// handlers of the windows and, around them, the application's notify.
void RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        tavik::ResetFloatingPoint();
        TApplication::instance()->showError(MessageOf(e));
    } catch (...) {
        tavik::ResetFloatingPoint();
        TApplication::instance()->showError(QStringLiteral("Unknown error"));
    }
}

void ShowSimpleMessage(QWidget* parent, const QString& text) {
    CentredMessageBox box(QMessageBox::NoIcon, TApplication::instance()->title(), text,
                          QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}
