// The classic forms' layout: every control at a fixed place, designed for a
// text height of 13 pixels and scaled by the window font's text height.
#pragma once

#include <QFont>
#include <QRect>

#include <vector>

class QWidget;

struct Placement {
    QWidget* widget;
    QRect design; // left, top, width, height at a text height of 13 pixels
};

// The 8-point sans-serif face of the forms.
QFont FormFont();

// Gives a form the button-face background and the form font.
void SetFormFace(QWidget* form);

// Places each control, and sizes the form's client area, multiplied by the
// form font's text height over 13 (or its digit width over 6, if larger);
// labels grow to their text so that no font clips a caption. The form goes
// to the design's left and top, scaled by the same factor.
void PlaceScaled(QWidget* form, const QRect& designClient, const std::vector<Placement>& controls);
