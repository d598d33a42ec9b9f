/*
 * Reads accelerator letters from '&' captions and keeps each claim in registration order. press
 * acts on the first entry with a letter, clicking or focusing it, and filterKey tells the window's
 * event filter which keys to consume.
 */
#include "mnemonics.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

QChar Mnemonics::LetterOf(const QString& caption) {
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    // A '&' as the last character gives no letter, the same as a caption without one.
    return amp >= 0 && amp + 1 < caption.size() ? caption.at(amp + 1).toUpper() : QChar();
}

QString Mnemonics::Underlined(const QString& caption) {
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= caption.size()) {
        return caption.toHtmlEscaped();
    }
    return caption.left(amp).toHtmlEscaped() + QStringLiteral("<u>") +
           QString(caption.at(amp + 1)).toHtmlEscaped() + QStringLiteral("</u>") +
           caption.mid(amp + 2).toHtmlEscaped();
}

bool Mnemonics::owns(QChar letter) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.letter == letter; });
}

void Mnemonics::addLabel(QLabel* label, QWidget* focus) {
    const QChar letter = LetterOf(label->text());
    if (!focus || letter.isNull()) {
        return;
    }
    // A letter already claimed only gets its underline drawn, with no buddy for Qt to rotate to.
    // Its entry is still appended, but press stops at the earlier match, so it is never reached.
    if (owns(letter)) {
        label->setTextFormat(Qt::RichText);
        label->setText(Underlined(label->text()));
    } else {
        label->setBuddy(focus);
    }
    entries_.push_back({letter, focus, false});
}

void Mnemonics::addButton(QPushButton* button) {
    const QChar letter = LetterOf(button->text());
    if (!letter.isNull()) {
        entries_.push_back({letter, button, true});
    }
}

bool Mnemonics::press(QChar letter) const {
    for (const Entry& e : entries_) {
        if (e.letter != letter) {
            continue;
        }
        if (e.isButton) {
            // Only addButton sets isButton, so the target is a QPushButton.
            auto* push = static_cast<QPushButton*>(e.target);
            if (push->isEnabled()) {
                push->click();
            }
        } else {
            e.target->setFocus(Qt::ShortcutFocusReason);
        }
        return true;
    }
    return false;
}

bool Mnemonics::filterKey(QObject* watched, const QKeyEvent* key) const {
    const auto chords = Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier;
    // A single letter pressed on a registered button, with no Alt, Ctrl or Meta, acts as that
    // letter's accelerator.
    const bool letter = key->text().size() == 1 && key->text().at(0).isLetter();
    const bool onButton = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.isButton && e.target == watched;
    });
    if (letter && onButton && !(key->modifiers() & chords)) {
        return press(key->text().at(0).toUpper());
    }
    // Alt alone with any text is consumed whether or not a caption claims the letter, so it types
    // nothing; with Ctrl or Meta as well, the key passes on.
    return !key->text().isEmpty() && (key->modifiers() & chords) == Qt::AltModifier;
}
