// SPDX-License-Identifier: GPL-3.0-or-later
// Where the load slider's thumb is, for tests that press, drag or look at it.
#pragma once

#include <QRect>
#include <QStyle>
#include <QStyleOptionSlider>

#include "track_bar.h"

// The slider's thumb, found the way the slider itself finds it (the style
// option QSlider fills in for itself).
inline QRect thumbOf(const TTrackBar& slider)
{
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    option.upsideDown = slider.invertedAppearance() != (option.direction == Qt::RightToLeft);
    option.direction = Qt::LeftToRight;
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    option.state |= QStyle::State_Horizontal;
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
}
