// SPDX-License-Identifier: GPL-3.0-or-later
// Module MyGraph: TMyGraph, an image control that maps a rectangle of world
// coordinates onto the pixels of its raster picture, draws a coordinate cross
// with arrowed axes and draws straight lines between world points.
//
// Every line goes straight into the pixels of its picture, and only
// NewDiagram clears it. The picture at the screen's resolution (DevicePlot)
// also keeps the lines drawn since the last NewDiagram, up to 2^20 of them, to
// draw them again when the screen's scale changes. It knows no toolkit: a
// front end shows the picture and repaints the part that changed, a few
// rectangles along the lines drawn since its last repaint.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "device_plot.h"
#include "device_scale.h"
#include "pixel_region.h"
#include "raster.h"
#include "raster_canvas.h"

namespace core {

class TMyGraph {
public:
    // 200 x 100 pixels, world range -1 to 1 on both axes, both axes at 0,
    // both scales 0 and no picture yet.
    TMyGraph();
    virtual ~TMyGraph();

    TMyGraph(const TMyGraph&) = delete;
    TMyGraph& operator=(const TMyGraph&) = delete;

    double xMax() const { return xMax_; }
    double yMax() const { return yMax_; }
    double xMin() const { return xMin_; }
    double yMin() const { return yMin_; }
    double xAchse() const { return xAchse_; }
    double yAchse() const { return yAchse_; }

    // The property writers. A value equal to the present one changes nothing;
    // a value outside its range is ignored silently; any other value is stored
    // and Update() is called. Ranges (strict): xMax > xMin, yMax > yMin,
    // xMin < xMax, yMin < yMax. xAchse is the world y at which the horizontal
    // axis is drawn and yAchse the world x of the vertical axis, so each is
    // tested against the range of the axis along which it is measured, bounds
    // included: yMin <= xAchse <= yMax and xMin <= yAchse <= xMax.
    // The scales and the axes follow a new value only at the next NewDiagram().
    void setxMax(double value);
    void setyMax(double value);
    void setxMin(double value);
    void setyMin(double value);
    void setxAchse(double value);
    void setyAchse(double value);

    // Pixels per world unit, as computed by the last NewDiagram() (0 before).
    double xScale() const { return xScale_; }
    double yScale() const { return yScale_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The control's size in pixels; the picture follows it at the next
    // NewDiagram() (or at the first Canvas() while there is no picture).
    void resize(int width, int height);

    // The drawing surface of the displayed picture. Without a picture yet, the
    // control first gets a white picture of its present size.
    TCanvas& Canvas();

    // The displayed picture; a null raster until Canvas() or NewDiagram()
    // first creates one. Only NewDiagram() replaces it.
    const core::Raster& Picture() const { return picture_; }

    // The colour of the paper, in which every new picture starts, and the
    // colour of the axes. The plot owns them; whoever erases a line on the
    // plot draws over it in one of them.
    static constexpr core::Rgb paperColour() { return core::rgb(255, 255, 255); }
    static constexpr core::Rgb axisColour() { return core::rgb(0, 0, 0); }

    // The screen's scale: the front end says how many device pixels it shows
    // per window pixel. At another scale than 1 every line is also drawn into
    // a picture of the screen's resolution (each window pixel of a line a
    // stroke of DeviceScale::stroke() device pixels), which is drawn anew when
    // the scale changes; the caller then repaints all of it. The window
    // picture, Picture(), and everything about it stay as they are.
    void setDeviceScale(const core::DeviceScale& scale);
    const core::DeviceScale& deviceScale() const { return device_.scale(); }

    // The picture to show on the screen: Picture() itself at scale 1.
    const core::Raster& devicePicture() const { return device_.scale().isOne() ? picture_ : device_.picture(); }

    // The white template of a cleared plot, sized by NewDiagram().
    const core::Raster& BlankBitmap() const { return BlankBitmap_; }

    // The pixel column of a world x, or -1 outside the plot area, and the
    // pixel row of a world y, or -1. The mapping is computed with extended
    // intermediates and rounded to a double, which is tested against the
    // margin (sim::plotMargin) and rounded to the nearest integer, ties to even.
    // Throws sim::FloatError on a floating-point error (a NaN, for one).
    int xToPixel(double x) const;
    int yToPixel(double y) const;

    // Moves the pen to the pixel of a world point without drawing.
    void MovePen(double x, double y);

    // A line from (x1, y1) to (x2, y2) with the present pen: the pixel of the
    // first point is coloured, that of the second is not, and the pen stays
    // there. An end that maps to -1 is drawn to column or row -1 as it is.
    void DrawLine(double x1, double y1, double x2, double y2);

    // A fresh white picture of the control's size with a new drawing surface
    // (black pen), new scales from the present range, the two arrowed axes,
    // and the pen at the world origin.
    void NewDiagram();

    // What the front end must repaint: the pixels of the lines drawn since
    // its last repaint, or the whole picture after a new one, as a few
    // rectangles that hold every changed pixel. markPainted() says that the
    // front end has shown everything up to now.
    // The window region covers the changed device pixels as well.
    const core::PixelRegion& changedRegionSincePaint() const { return changed_; }
    // The same in the device pixels of devicePicture().
    const core::PixelRegion& deviceChangedRegionSincePaint() const
    {
        return device_.scale().isOne() ? changed_ : deviceChanged_;
    }
    // The bounding rectangles of the two regions.
    core::PixelRect changedSincePaint() const { return changed_.bounds(); }
    core::PixelRect deviceChangedSincePaint() const { return deviceChangedRegionSincePaint().bounds(); }
    void markPainted();

    // The front end's answers, each told after every line that changed
    // pixels and after a new picture: `repaintLater` with the bounding
    // rectangle of the part to repaint so far (window pixels; the region
    // itself is changedRegionSincePaint()); `repaintNow` carries out at once
    // the repaints already pending, if the control is on screen.
    void setRepaintLater(std::function<void(const core::PixelRect&)> repaintLater)
    {
        repaintLater_ = std::move(repaintLater);
    }
    void setRepaintNow(std::function<void()> repaintNow) { repaintNow_ = std::move(repaintNow); }

protected:
    // Carries out at once the repaints already pending (through the front
    // end's repaintNow). It marks nothing for repainting and recomputes nothing.
    virtual void Update();

private:
    // Stores a writer's value and calls Update().
    void store(double& field, double value);
    // Replaces the displayed picture and its drawing surface.
    void setPicture(core::Raster picture);
    // Gives the displayed picture a new drawing surface and marks it all for
    // repainting.
    void newSurface();
    // Marks pixels a line changed for repainting.
    void markChanged(const core::PixelRect& changed);
    // Tells the front end, if anything was marked since it was last told.
    void tellChanged();
    // Marks all of both pictures for repainting, or nothing.
    void markWhole(bool whole);
    // Draws a line of the canvas at the screen's resolution too.
    void lineDrawn(core::PixelPoint from, core::PixelPoint to, core::Rgb colour);

    // The pixels of the last world values mapped along one axis, with all
    // the mapping depends on (the value, the range's start, the scale and
    // the extent, doubles by their bits): a step maps the origin and the
    // last step's point again, and each mapping is several operations in
    // extended precision, slow where they are emulated (the web edition).
    // Only mappings that raised no error are kept, so a kept one gives the
    // pixel the arithmetic gives.
    class MappedPixels {
    public:
        // The pixel kept for these inputs, or -2 when none is.
        int find(double value, double min, double scale, int extent) const noexcept;
        void keep(double value, double min, double scale, int extent, int pixel) noexcept;

    private:
        struct Entry {
            std::uint64_t value = 0, min = 0, scale = 0;
            int extent = 0;
            int pixel = 0;
            bool used = false;
        };
        static constexpr int size = 8;
        Entry entries_[size];
        int next_ = 0;  // the entry to be replaced next, the oldest
    };
    mutable MappedPixels mappedX_;
    mutable MappedPixels mappedY_;

    // The fields, in this order; the trailing underscore leaves the plain
    // names to the property readers.
    core::Raster BlankBitmap_;  // never drawn on, so white
    double xMax_ = 0;      // right end of the horizontal world range
    double yMax_ = 0;      // top of the vertical world range
    double xMin_ = 0;      // left end of the horizontal world range
    double yMin_ = 0;      // bottom of the vertical world range
    double xAchse_ = 0;    // world y of the horizontal axis
    double yAchse_ = 0;    // world x of the vertical axis
    double xScale_ = 0;    // pixels per horizontal world unit
    double yScale_ = 0;    // pixels per vertical world unit

    int width_ = 200;
    int height_ = 100;
    core::Raster picture_;             // the displayed picture
    std::unique_ptr<TCanvas> canvas_;  // its drawing surface; null while there is none
    core::PixelRegion changed_;  // lines drawn since the last repaint
    core::LineRuns lineRuns_;    // the runs of the line being drawn, for changed_
    bool untold_ = false;        // changed_ grew since the front end was told
    bool wholeMarked_ = false;   // all of both pictures is to be repainted
    DevicePlot device_;          // the picture at the screen's resolution
    core::PixelRegion deviceChanged_;
    core::LineRuns deviceLineRuns_;  // the same for deviceChanged_
    std::function<void(const core::PixelRect&)> repaintLater_;
    std::function<void()> repaintNow_;
};

}  // namespace core
