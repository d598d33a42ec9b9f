/*
 * TMemoEdit limits its text to a capacity by checking room() before keystrokes, pastes and
 * input-method commits. TfrmMemo is a fixed-size dialog holding that editor. It reloads memo.txt
 * through FormActivate when its window gains focus after showFromMenu, or from another window of
 * the program. It remembers the file's encoding and whether the last load failed. BitBtn1Click
 * saves in that encoding, asking first if the last load failed, then hides the dialog.
 */
#include "Memo.h"

#include "application.h"
#include "glyphs.h"
#include "layout.h"
#include "memo_file.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QWindow>

TMemoEdit::TMemoEdit(qsizetype capacity, QWidget* parent)
    : QPlainTextEdit(parent), capacity_(capacity) {}

qsizetype TMemoEdit::room() const {
    // characterCount includes the document's final paragraph separator, hence the minus one.
    // Selected characters add to the room because typing replaces them: capacity 10, 8 used and 3
    // selected gives room 5.
    const qsizetype used = document()->characterCount() - 1;
    const QTextCursor cursor = textCursor();
    return capacity_ - used + (cursor.selectionEnd() - cursor.selectionStart());
}

void TMemoEdit::keyPressEvent(QKeyEvent* event) {
    // Only printable text or Return/Enter is checked against the room; deletions, navigation and
    // shortcuts always pass.
    const bool adds = !event->text().isEmpty() && event->text().at(0).isPrint();
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The max counts a line break as one character even when the key event carries no text.
    if ((adds || newLine) && room() < std::max<qsizetype>(1, event->text().size())) {
        QApplication::beep();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMemoEdit::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) {
        return;
    }
    QString text = source->text();
    // A paste that is too long is cut to fit, not refused; the max keeps truncate from getting a
    // negative size when the text already exceeds a shrunken capacity.
    if (text.size() > room()) {
        QApplication::beep();
        text.truncate(std::max<qsizetype>(0, room()));
    }
    textCursor().insertText(text);
}

void TMemoEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (event->commitString().size() > room()) {
        QApplication::beep();
        // The committed text is dropped but the preedit and its attributes are kept, so an ongoing
        // composition still shows.
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(QString(), event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

TfrmMemo::TfrmMemo(QWidget* parent)
    : TFixedDialog(QStringLiteral("frmMemo"), QStringLiteral("Memo"), parent) {
    SetFormFace(this);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    Comments = new QLabel(QStringLiteral("备忘录"), Panel1);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setWordWrap(true);

    Memo1 = new TMemoEdit(kMemoCapacity, Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    QPalette ink = Memo1->palette();
    ink.setColor(QPalette::Base, Qt::black);
    ink.setColor(QPalette::Text, Qt::yellow);
    Memo1->setPalette(ink);

    BitBtn1 = new QPushButton(GlyphIcon(QStringLiteral(":/tavik/check_ok.xpm")),
                              QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    setTabOrder(Memo1, BitBtn1);

    PlaceScaled(this, QRect(320, 68, 298, 213),
                {{Panel1, QRect(8, 8, 281, 161)},
                 {Comments, QRect(8, 5, 33, 13)},
                 {Memo1, QRect(8, 24, 265, 129)},
                 {BitBtn1, QRect(112, 176, 75, 25)}});
    // The size is fixed only after PlaceScaled, so it is the one scaled to the font.
    setFixedSize(size());

    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { RunHandler([this] { BitBtn1Click(); }); });
    // Focus changes are watched application-wide; the destructor disconnects from qApp.
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* now) { focusWindowChanged(now); });
}

TfrmMemo::~TfrmMemo() {
    disconnect(qApp, nullptr, this, nullptr);
}

QString TfrmMemo::fileName() {
    return QStringLiteral("memo.txt");
}

void TfrmMemo::showFromMenu() {
    show();
    raise();
    // The activation that follows comes from the main window, whichever window
    // the system had focused in between.
    shownFromMenu_ = true;
    activateWindow();
    // If the window already has focus, no focus change follows, so the flag is cleared and the
    // file is reloaded here.
    if (QGuiApplication::focusWindow() == windowHandle()) {
        // Already focused: no focus change will come, so reload here.
        shownFromMenu_ = false;
        FormActivate();
    }
}

bool TfrmMemo::isProgramWindow(QWindow* window) const {
    if (!window) {
        return false; // the focus was in another program
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window) {
            // Coming back from a message box, the error box included, is
            // not coming from another window.
            return !qobject_cast<QMessageBox*>(top);
        }
    }
    return false;
}

void TfrmMemo::focusWindowChanged(QWindow* now) {
    QWindow* previous = lastFocusWindow_;
    // The previous window is recorded on every change, even when no reload follows.
    lastFocusWindow_ = now;
    // A reload happens only when this window gains focus, and either it was just shown from the
    // menu or focus came from a different window of the program.
    if (now && now == windowHandle() &&
        (shownFromMenu_ || (previous != now && isProgramWindow(previous)))) {
        shownFromMenu_ = false;
        RunHandler([this] { FormActivate(); });
    }
}

void TfrmMemo::FormActivate() {
    std::optional<MemoText> memo;
    try {
        memo = LoadMemoFile(fileName(), Memo1->capacity());
    } catch (const tavik::Error&) {
        // The flag is set before rethrowing, so a later OK asks before overwriting the file.
        lastLoadFailed_ = true;
        throw;
    }
    lastLoadFailed_ = false;
    // With no file, the locale's encoding becomes the one a new file will be written in.
    encoding_ = memo ? memo->encoding : LocaleEncoding();
    // An unchanged text leaves the editor alone, caret and selection included.
    if (memo && memo->text != Memo1->toPlainText()) {
        Memo1->setPlainText(memo->text);
    }
}

void TfrmMemo::BitBtn1Click() {
    if (lastLoadFailed_) {
        // What could not be read may still be someone's memo: replace it
        // only when asked to.
        QMessageBox box(QMessageBox::Question, TApplication::instance()->title(),
                        QString::fromUtf8(kReplaceUnreadableText),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setObjectName(QStringLiteral("replaceBox"));
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes) {
            return;
        }
    }
    // An empty encoding falls back to the locale's encoding.
    SaveMemoFile(fileName(), Memo1->toPlainText(),
                 encoding_.isEmpty() ? LocaleEncoding() : encoding_);
    // This runs only if the save did not throw; after a failed save, the flag stays set and the
    // dialog stays open.
    lastLoadFailed_ = false;
    hide();
}
