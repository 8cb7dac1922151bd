// SPDX-License-Identifier: GPL-3.0-or-later
// A horizontal slider that reports every scroll action, like a classic
// track bar: each position reached, each key or page step (also at the end of
// the range, where the position stays), and once more when the key or mouse
// button that caused it is released. Program changes of the position report
// only when the value differs.
//
// The style draws the channel and the thumb; the slider draws its tick marks
// itself, always in one colour, and marks the keyboard focus with a ring
// around the thumb.
#pragma once

#include <QSlider>

class QStyleOptionSlider;

class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent = nullptr);

    int Position() const { return value(); }
    void setPosition(int position) { setValue(position); }

    // True while the report being handled belongs to an action that goes on:
    // a held key's repeat, or a drag of the thumb. Its closing report comes
    // when the key or the mouse button is released.
    bool actionGoesOn() const { return repeating_ || isSliderDown(); }

signals:
    // One scroll report; the position has already been updated.
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static bool isScrollKey(int key);
    // Reports an action that left the position as it was; a moving action
    // has reported through valueChanged already.
    void reportIfUnchanged(int before);
    void drawTickMarks(QPainter& painter, const QStyleOptionSlider& option) const;

    bool repeating_ = false;
};
