// The application object: its title, the application-wide error box and the
// simple message dialog shared by every window.
#pragma once

#include <QApplication>
#include <QStringList>

#include <functional>

class QWidget;

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    // Captions the message dialogs and the error box.
    QString title() const { return title_; }

    // Last line of defence: an exception that escapes an event handler ends
    // here instead of unwinding through the event loop.
    bool notify(QObject* receiver, QEvent* event) override;

    // The application-wide error box. Boxes are queued and shown one at a
    // time, after the failing event has ended.
    void showError(const QString& message);

    static TApplication* instance();

    // A window with this property set to true opens its context menu itself
    // on the right button's release; the press moves no focus there.
    static constexpr const char* kMenuOnRightRelease = "tavikMenuOnRightRelease";

signals:
    void errorBoxClosed();

private:
    void showNextError();

    QString title_;
    QStringList pendingErrors_;
    bool showingError_ = false;
};

// "tavik.bin" gives "tavik", "TAVIK" gives "Tavik": the file name without
// its directory, cut at the first ".", lowercased after the first character.
QString ApplicationTitle(const QString& programFile);

// The error box's text: a period is appended when the last byte of the UTF-8
// text sorts after ".", so a text ending in a Chinese character gets one too.
QString ErrorBoxText(const QString& message);

// Runs an event handler; whatever it throws goes to the error box, after
// the floating-point state has been reset. notify runs every event through
// it too, so the two can never report an error differently.
void RunHandler(const std::function<void()>& handler);

// Moves a window so that its outer frame, title bar included, sits where
// place(frame size) says. Called from showEvent: the first placement takes
// the frame another of our windows has, and it is corrected once the window
// manager reports the window's own (a window is framed only after it shows,
// which would otherwise centre the client area instead).
void PlaceFrame(QWidget* window, const std::function<QPoint(QSize)>& place);

// A modal message box with no icon and one OK button, centred on the primary
// screen and captioned with the application title. Returns when it closes.
void ShowSimpleMessage(QWidget* parent, const QString& text);
