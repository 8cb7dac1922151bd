// SPDX-License-Identifier: GPL-3.0-or-later
// TCanvas: the drawing surface of a raster picture. A pen with a colour, a
// current pen position, and straight lines drawn pixel by pixel into a Raster.
//
// Lines colour their start pixel and not their end pixel, may use coordinates
// far outside the picture and are clipped to it. The rasteriser is our own
// (integer steps along the major axis), so that horizontal, vertical and
// 45-degree lines come out exactly and the same on every platform.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>

#include "raster.h"

namespace core {

class TCanvas {
public:
    // Called during a line, in turn, with the bounding rectangle of each run
    // of at most bandSteps pixels it coloured, after colouring them: together
    // they cover the line's pixels (never an empty rectangle; not called when
    // a line colours nothing).
    using ChangedFn = std::function<void(const core::PixelRect&)>;
    // The pixels walked per reported run: short enough that the runs of a
    // slanted line hug it, long enough that a front end is not handed a
    // rectangle per pixel (its region joins the runs of a flat line again).
    static constexpr int bandSteps = 16;
    // Called after every LineTo with its two end pixels and the pen colour,
    // whether or not it coloured anything in this picture: for a copy of the
    // picture drawn at another resolution.
    using LineFn = std::function<void(core::PixelPoint from, core::PixelPoint to, core::Rgb colour)>;

    // Draws on `image`, which must outlive the surface. A new surface has a
    // solid black pen 1 pixel wide and the pen position (0, 0).
    explicit TCanvas(core::Raster& image, ChangedFn changed = {});

    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    core::Rgb penColor() const { return penColor_; }
    // The colour is copied onto the pixels as it is (opaque).
    void setPenColor(core::Rgb colour) { penColor_ = colour; }

    core::PixelPoint penPos() const { return {penX_, penY_}; }

    void setLineDrawn(LineFn lineDrawn) { lineDrawn_ = std::move(lineDrawn); }

    // The pixels per reported run, bandSteps unless set; one run per line
    // for an owner that needs no more (its whole picture is to be repainted).
    void setBandSteps(int steps) { bandSteps_ = std::max(steps, 1); }

    // Sets the pen position without drawing.
    void MoveTo(int x, int y);

    // Draws from the pen position to (x, y): the start pixel is coloured, the
    // end pixel is not, and the pen position is left at (x, y). A line of
    // length zero colours nothing.
    void LineTo(int x, int y);

    // How many pixels the last LineTo walked. Only the part of a line inside
    // the picture is walked, so this never exceeds the picture's larger side,
    // however far away the end points lie.
    long long lastLineSteps() const { return lastLineSteps_; }

private:
    core::Raster* image_;
    ChangedFn changed_;
    LineFn lineDrawn_;
    core::Rgb penColor_ = core::rgb(0, 0, 0);
    int penX_ = 0;
    int penY_ = 0;
    long long lastLineSteps_ = 0;
    int bandSteps_ = bandSteps;
};

}  // namespace core

namespace core {

// A line of device pixels for a picture drawn at a device scale: walked from
// `from` (coloured) to `to` (not coloured) exactly like TCanvas::LineTo, each
// step colouring `stroke` pixels across the line, downwards from the walked
// pixel for a line whose x span is at least its y span, rightwards otherwise.
// So the run of pixels across the line is `stroke` everywhere along it. Clipped
// to the picture; returns the bounding rectangle of the coloured pixels (empty
// when there are none). With stroke 1 it colours what LineTo colours.
// `band`, when given, is told in turn the rectangle of each run of at most
// `bandSteps` walked pixels, across the whole stroke and inside the picture.
PixelRect drawStrokeLine(Raster& image, PixelPoint from, PixelPoint to, int stroke, Rgb colour,
                         int bandSteps = TCanvas::bandSteps,
                         const std::function<void(const PixelRect&)>& band = {});

}  // namespace core
