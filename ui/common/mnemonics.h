// A window's accelerator letters. "&H呼损率" gives Alt+H to the control the
// label names, "&F查爱尔兰" to its button. The first caption to claim a
// letter keeps it: a later caption with the same letter shows its underline
// but never takes the key, where Qt would rotate between the two.
#pragma once

#include <QChar>
#include <QString>

#include <vector>

class QKeyEvent;
class QLabel;
class QObject;
class QPushButton;
class QWidget;

class Mnemonics {
public:
    // The letter after the first '&', upper-cased; null without one.
    static QChar LetterOf(const QString& caption);

    // The caption as rich text, its letter underlined rather than marked.
    static QString Underlined(const QString& caption);

    // A label whose letter moves the focus to `focus`. A label without a
    // letter or a focus control registers nothing.
    void addLabel(QLabel* label, QWidget* focus);
    void addButton(QPushButton* button);

    // What the letter does: clicks its button (if enabled) or focuses its
    // control. False when no caption claims the letter.
    bool press(QChar letter) const;

    // For the window's event filter: true when the key is consumed. A letter
    // alone on one of the buttons acts as its accelerator; Alt with a key
    // that is no working accelerator types nothing.
    bool filterKey(QObject* watched, const QKeyEvent* key) const;

private:
    bool owns(QChar letter) const;

    struct Entry {
        QChar letter;
        QWidget* target; // a label's focus control, or a button
        bool isButton;
    };
    std::vector<Entry> entries_; // in registration order
};
