#include "application.h"

#include "translations.h"

#include "tavik/extended.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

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

// The frame margins a window has, or before its window manager has framed
// it, those of another framed window of ours: one window manager usually
// frames every window alike, so the first placement is then already right.
QMargins ExpectedMargins(const QWindow* window) {
    QMargins margins = window->frameMargins();
    if (!margins.isNull()) {
        return margins;
    }
    for (const QWindow* other : QGuiApplication::topLevelWindows()) {
        if (other != window && other->isVisible() && !other->frameMargins().isNull()) {
            return other->frameMargins();
        }
    }
    return margins;
}

// Brings the window's outer frame to its place and keeps it there until the
// window manager has settled. The frame comes after the first showing,
// without an event to the widget, and the widget's own idea of its frame is
// only refreshed by moves, so it works on the native window: its margins are
// read afresh once the window manager has set them, and a frame position is
// handed to the window manager as one (north-west gravity), so the frame
// lands where asked whatever Qt knew of it. It compares where the frame is
// with where it should be, every 50 ms and on every move the window reports,
// and goes once the frame is known and the two have agreed for half a
// second, after five seconds at most, or when the window hides.
class FramePlacer : public QObject {
public:
    FramePlacer(QWidget* window, QWindow* handle, std::function<QPoint(QSize)> place)
        : QObject(window), handle_(handle), place_(std::move(place)) {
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
        if (!handle_) {
            deleteLater();
            return;
        }
        const QRect frame = handle_->frameGeometry();
        const QPoint wanted = place_(frame.size());
        if (frame.topLeft() != wanted) {
            agreed_ = 0;
            handle_->setFramePosition(wanted);
        } else if (!handle_->frameMargins().isNull() && ++agreed_ >= 10) {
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
    QPointer<QWindow> handle_;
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
    InstallTranslations(QLocale::system());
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
    QWindow* handle = window->windowHandle();
    if (!handle) {
        window->move(place(window->frameGeometry().size()));
        return;
    }
    // Called before the window is mapped: the native window does not have
    // the widget's size yet, and the window manager frames it only later.
    const QMargins margins = ExpectedMargins(handle);
    const QPoint frame = place(window->size().grownBy(margins));
    window->setGeometry(QRect(frame + QPoint(margins.left(), margins.top()), window->size()));
    new FramePlacer(window, handle, place);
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
