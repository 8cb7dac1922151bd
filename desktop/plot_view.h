// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the plot's picture one to one and repaints only the part that changed.
// The plot itself (its state, its picture, its line drawing) is the core's
// TMyGraph; the view has the plot's size and holds nothing else.
#pragma once

#include <QImage>
#include <QWidget>

namespace core {
class TMyGraph;
}

class TPlotView : public QWidget {
    Q_OBJECT
public:
    TPlotView(core::TMyGraph& graph, QWidget* parent = nullptr);

    core::TMyGraph& graph() { return graph_; }
    const core::TMyGraph& graph() const { return graph_; }

    // A copy of the plot's picture as the toolkit's image.
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The plot's picture as the toolkit's image, sharing its pixels: valid
    // while the plot draws nothing.
    QImage sharedPicture() const;

    core::TMyGraph& graph_;
};
