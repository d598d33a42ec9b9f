// The memo notepad beside the calculator. Its text lives in memo.txt in the
// current directory: reloaded whenever the window takes the focus from
// another window of the program, saved by OK.
#pragma once

#include "dialog.h"

#include <QPlainTextEdit>
#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;
class QWindow;

// The editor, which refuses typing and pasting beyond the memo's capacity.
class TMemoEdit : public QPlainTextEdit {
public:
    TMemoEdit(qsizetype capacity, QWidget* parent);
    qsizetype capacity() const { return capacity_; }
    // The tests shrink it to reach it.
    void setCapacity(qsizetype capacity) { capacity_ = capacity; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    qsizetype room() const; // characters that may still be added
    qsizetype capacity_;
};

// Asked before OK replaces a memo file whose last load failed.
inline constexpr const char* kReplaceUnreadableText =
    "memo.txt could not be read. Replace it with this text?";

class TfrmMemo : public TFixedDialog {
    Q_OBJECT
public:
    explicit TfrmMemo(QWidget* parent = nullptr);
    ~TfrmMemo() override;

    // The memo file, memo.txt in the current directory.
    static QString fileName();

    // What the main window's memo item does: show, raise and activate the
    // window, reloading the file.
    void showFromMenu();

    QFrame* Panel1 = nullptr;
    QLabel* Comments = nullptr;
    TMemoEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

    void FormActivate();
    void BitBtn1Click();

private:
    void focusWindowChanged(QWindow* now);
    bool isProgramWindow(QWindow* window) const;

    QPointer<QWindow> lastFocusWindow_;
    QByteArray encoding_;         // the memo file's character set, kept by a save
    bool lastLoadFailed_ = false; // then OK asks before replacing the file
    bool shownFromMenu_ = false;  // its next activation comes from the main window
};
