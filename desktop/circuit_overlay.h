// SPDX-License-Identifier: GPL-3.0-or-later
// The circuit diagram laid over the plot: a fixed, opaque picture that is
// stretched to its bounds and reports a click. It never draws into the plot.
#pragma once

#include <QImage>
#include <QWidget>

class TImagePlan : public QWidget {
    Q_OBJECT
public:
    explicit TImagePlan(QWidget* parent = nullptr);

    const QImage& picture() const { return picture_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};
