// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's own floor for one slider step: a bare window of the main
// window's size with four read-only line edits where the data displays sit
// and a plain image widget of the plot's size where the plot sits. One step
// sets four texts and marks the whole image for repainting; nothing is
// computed and nothing is drawn into the image.
#pragma once

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "load_sweep.h"
#include "look.h"
#include "number_text.h"
#include "white_picture.h"

namespace bench {

class ToolkitFloor {
public:
    // The geometry is the main window's: its size, and the rectangles (in
    // window coordinates) of the plot and of the R, U, I and P displays.
    ToolkitFloor(QSize windowSize, const QRect& plot, const std::array<QRect, 4>& displays)
        : window_(std::make_unique<QWidget>())
    {
        window_->setWindowTitle(QStringLiteral("floor"));
        window_->setFixedSize(windowSize);
        for (std::size_t i = 0; i < edits_.size(); ++i) {
            edits_[i] = new QLineEdit(window_.get());
            edits_[i]->setReadOnly(true);
            edits_[i]->setFont(look::font(13, false));
            edits_[i]->setGeometry(displays[i]);
        }
        image_ = new WhitePicture(window_.get(), plot);
        texts_ = sweepTexts();
    }

    QWidget* window() const { return window_.get(); }
    WhitePicture* image() const { return image_; }

    // One step: the four texts that the displays of level 1 show at this
    // slider position (so they have the same lengths), and the whole image
    // marked for repainting.
    void step(int position)
    {
        setTexts(position);
        image_->update();
    }

    // The four texts of that slider position alone.
    void setTexts(int position)
    {
        const auto& texts = texts_[static_cast<std::size_t>(position)];
        for (std::size_t i = 0; i < edits_.size(); ++i)
            edits_[i]->setText(texts[i]);
    }

private:
    // A canvas that draws nothing, to learn the texts only.
    class NoCanvas : public sim::CurveCanvas {
    public:
        void setPen(sim::Pen) override {}
        void DrawLine(double, double, double, double) override {}
    };

    // R, U, I and P of level 1 at the positions 0 .. 100, reached in order.
    static std::vector<std::array<QString, 4>> sweepTexts()
    {
        sim::CellSimulation simulation;
        simulation.startLevelOne();
        NoCanvas canvas;
        std::vector<std::array<QString, 4>> texts;
        for (int position = 0; position <= 100; ++position) {
            const sim::StepTexts t = simulation.step(position, canvas, ",");
            texts.push_back({QString::fromStdString(t.R), QString::fromStdString(t.U),
                             QString::fromStdString(t.I), QString::fromStdString(t.P)});
        }
        return texts;
    }

    std::unique_ptr<QWidget> window_;
    std::array<QLineEdit*, 4> edits_{};
    WhitePicture* image_ = nullptr;
    std::vector<std::array<QString, 4>> texts_;
};

}  // namespace bench
