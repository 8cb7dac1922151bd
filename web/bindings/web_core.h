// SPDX-License-Identifier: GPL-3.0-or-later
// The window's core as the page sees it: plain C functions over one run of
// the program, exported from the WebAssembly module. Each event returns its
// effects as JSON text, in order:
//   {"write":"U","text":"0,75"}  a display's new text
//   {"error":"..."}              the error box's message
//   {"slider":0}                 the program moved the slider's thumb
//   {"circuit":true|false}       the circuit shown or hidden
//   {"close":true}               the window ends
//   {"announce":"..."}           what a screen reader says about the event
// A returned text stays valid until the next call. The plot's picture is read
// as one RGBA copy of the whole picture, kept up to date for the rectangle
// that changed since the page last painted; the circuit picture as RGBA bytes
// of the whole picture. Both are drawn at the device pixel ratio the page
// gives, one device pixel per pixel.
//
// This header is the one list of the engine's exports: the build's export list
// and the page's type declarations (web/page/engine/kennlinien_engine.d.mts)
// are made from the kl_* declarations below by web/tools/engine_interface.py.
// Keep each declaration on one line.
#pragma once

#include <cstdint>

extern "C" {

// A new run: the window's start (level "1", a fresh plot, drawn at the device
// scale set last). `separator` is the decimal separator of the page's
// language, one character.
const char* kl_start(const char* separator);
const char* kl_level(int itemIndex, const char* separator);
const char* kl_slider(int position, const char* separator);
// The same step with its effects as numbers, read without a text to parse
// (the slider is the page's most frequent event): the count of effects, then
// five numbers for each: its kind (0 write, 1 error, 2 slider, 3 circuit
// shown, 4 circuit hidden, 5 close, 6 announce), the display written (its
// name is kl_display_name of it), the slider's position, and where its text
// starts in kl_step_texts() and its length in bytes. Valid until the next call.
const int* kl_slider_step(int position, const char* separator);
const char* kl_step_texts();
const char* kl_display_name(int display);
const char* kl_new_diagram();
const char* kl_circuit_button();
const char* kl_circuit_click();
const char* kl_quit();

int kl_slider_position();
int kl_circuit_shown();

// The plot's size in layout pixels.
int kl_plot_width();
int kl_plot_height();

// The screen's device pixels per layout pixel; the plot draws its picture
// anew at that scale when it changes. The picture's size in device pixels.
void kl_set_device_scale(double factor);
int kl_plot_device_width();
int kl_plot_device_height();

// Takes the device pixels that changed since the last call (the whole
// picture when `everything` is not 0 or the scale changed) and brings the
// plot's RGBA copy up to date there. Returns the copy: the whole device
// picture, kl_plot_device_width() pixels to a row, at the same place for as
// long as the picture's size stays (the page wraps it once); null when
// nothing changed. kl_changed_rect() then gives left, top, width and height
// of the rectangle around every change; kl_changed_rects() the few
// rectangles that hold the changed pixels (the plot's changed region): their
// count, then left, top, width and height of each. Only those are brought up
// to date.
const std::uint8_t* kl_take_changed(int everything);
const int* kl_changed_rect();
const int* kl_changed_rects();

// The circuit picture laid over the plot, the core's drawing at `factor`
// device pixels per layout pixel: RGBA bytes, row after row from the top,
// kl_circuit_width() pixels to a row and kl_circuit_height() rows (200 x 150
// at 1). Valid until the next call with another factor.
const std::uint8_t* kl_circuit_picture(double factor);
int kl_circuit_width();
int kl_circuit_height();

// A button glyph (0: close, 1: retry, 2: the page's full-screen button), the core's drawing at `factor`:
// RGBA bytes with transparency, kl_glyph_side() pixels square. Valid until
// the next call.
const std::uint8_t* kl_glyph(int which, double factor);
int kl_glyph_side();

// A line of the page's own one layout pixel wide (the slider's tick marks) in
// device pixels, as the core's pictures draw theirs: its width, the first
// device pixel of the stroke for layout pixel p, and the device position of
// the border before layout pixel p.
int kl_stroke_width(double factor);
int kl_stroke_start(int p, double factor);
int kl_edge(int p, double factor);

// The access keys as the core decides them (core/layout/access_keys.h): the
// name of the button that a key press activates, "" for none. `letter` is the
// character code of the key's letter ('a' .. 'z' or 'A' .. 'Z'), 0 for any
// other key; each flag is 0 or 1.
const char* kl_access_key(int letter, int alt, int otherModifier, int focusTakesText, int repeat);

// The layout table as JSON: {"title":..., "clientWidth":..., "clientHeight":...,
// "innerBorder":..., ..., "controls":[{...}], "focusOrder":[...]}
// (web/bindings/layout_json.cpp; the page's type for it is Layout in
// web/page/engine.js).
const char* kl_layout();

}
