// The base of the memo window and the About box: a fixed dialog frame with a
// close box and no cancel button, so Escape does nothing.
#pragma once

#include <QDialog>
#include <QKeyEvent>

class TFixedDialog : public QDialog {
public:
    TFixedDialog(const QString& name, const QString& caption, QWidget* parent) : QDialog(parent) {
        setObjectName(name);
        setWindowTitle(caption);
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};
