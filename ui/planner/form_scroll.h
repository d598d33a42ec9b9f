// The planner's inputs in a scroll area that shows them whole where the
// window has the room.
#pragma once

#include <QEvent>
#include <QScrollArea>

// The inputs' scroll area asks for the whole form, which its base caps at
// 24 lines: the form shows whole where the window has the room (the table
// beneath takes what is left) and scrolls only where it has not.
class FormScroll : public QScrollArea {
public:
    QSize sizeHint() const override {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Rows shown or hidden change the form's height.
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
        }
        return QScrollArea::eventFilter(watched, event);
    }
};
