// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the plot's picture one to one and repaints only the part that changed.
// The plot itself (its state, its picture, its line drawing) is the core's
// TMyGraph; the view has the plot's size and holds nothing else.
#pragma once

#include <QImage>
#include <QRect>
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

    // While one lives, the plot's requests to repaint are gathered and
    // passed on as one request when it goes. The plot asks after every line
    // it draws, each time for the bounds of all it drew so far, and one of
    // the window's events draws several lines.
    class RepaintsHeld {
    public:
        explicit RepaintsHeld(TPlotView& view) : view_(view) { ++view_.held_; }
        ~RepaintsHeld() { view_.release(); }
        RepaintsHeld(const RepaintsHeld&) = delete;
        RepaintsHeld& operator=(const RepaintsHeld&) = delete;

    private:
        TPlotView& view_;
    };

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The plot's picture as the toolkit's image, sharing its pixels: valid
    // while the plot draws nothing.
    QImage sharedPicture() const;

    // Marks a part of the view for repainting, or gathers it while held.
    void repaintLater(const QRect& rect);
    // Passes on the gathered request, if any.
    void passOnHeld();
    void release();

    core::TMyGraph& graph_;
    int held_ = 0;
    QRect heldRepaint_;
};
