// SPDX-License-Identifier: GPL-3.0-or-later
#include "web_core.h"

#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "access_keys.h"
#include "circuit_picture.h"
#include "glyph_pictures.h"
#include "json_text.h"
#include "number_text.h"
#include "pixel_region.h"
#include "scaled_picture.h"
#include "window_core.h"
#include "window_layout.h"

namespace {

// The one run of the page, and the buffers the last call handed out.
struct Run {
    core::WindowCore window;
    std::string effects;
    // Where the core's pixels are not in the canvas's byte order (a native
    // build, for the tests), the plot's device picture as the canvas takes
    // it, kept for the run at one place so that the page wraps it once: only
    // what changed is converted at each step.
    std::vector<std::uint32_t> plotRgba;
    int plotRgbaWidth = 0;
    int changedRect[4] = {0, 0, 0, 0};
    // The count of the changed rectangles, then left, top, width, height of each.
    std::vector<int> changedRects{0};
    // The last slider step's effects as numbers, and their texts one after another.
    std::vector<int> stepNumbers{0};
    std::string stepTexts;
};

std::unique_ptr<Run>& run()
{
    static std::unique_ptr<Run> instance;
    return instance;
}

Run& current()
{
    if (!run())
        run() = std::make_unique<Run>();
    return *run();
}

// The page passes its language's own separator; the core's rule decides
// what is written.
std::string_view separatorOf(const char* separator)
{
    return sim::separatorFor(separator ? std::string_view(separator) : std::string_view());
}

// One pixel as the page's canvas takes it: red, green, blue, alpha (opaque).
std::uint8_t* putRgba(std::uint8_t* out, core::Rgb colour)
{
    *out++ = std::uint8_t(core::redOf(colour));
    *out++ = std::uint8_t(core::greenOf(colour));
    *out++ = std::uint8_t(core::blueOf(colour));
    *out++ = 0xff;
    return out;
}

// The canvas reads the bytes R, G, B, A; a 32-bit word stores them so on a
// little-endian machine (WebAssembly is one).
static_assert(std::endian::native == std::endian::little);

// A row of 0xffRRGGBB pixels (a native build's) as those bytes: red and blue
// trade places.
void rowToRgba(const core::Rgb* from, std::uint32_t* to, int count)
{
    for (int i = 0; i < count; ++i) {
        const core::Rgb p = from[i];
        to[i] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    }
}

long long areaOf(const core::PixelRect& rect)
{
    return static_cast<long long>(rect.width()) * rect.height();
}

// The same for a picture with transparency (the glyphs): its own alpha.
std::uint8_t* putRgbaWithAlpha(std::uint8_t* out, core::Rgb colour)
{
    out = putRgba(out, colour);
    out[-1] = std::uint8_t(colour >> 24);
    return out;
}

// A picture of the core's kept at one scale (core::ScaledPicture), as RGBA
// bytes; converted again only when the core drew it again.
struct RgbaPicture {
    explicit RgbaPicture(core::ScaledPicture::Draw draw, bool withAlpha = false)
        : picture(std::move(draw)), withAlpha(withAlpha)
    {
    }

    core::ScaledPicture picture;
    bool withAlpha;
    int converted = 0;  // the drawing the bytes are of
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* at(double factor)
    {
        const core::Raster& drawn = picture.at(core::DeviceScale(factor));
        if (converted != picture.drawings()) {
            converted = picture.drawings();
            width = drawn.width();
            height = drawn.height();
            rgba.resize(std::size_t(width) * std::size_t(height) * 4);
            if constexpr (core::rgbaPixels) {
                // Stored as the canvas takes them already: copied a word a
                // pixel, made opaque where the picture has no alpha of its own.
                const std::size_t count = std::size_t(width) * std::size_t(height);
                const std::uint32_t opaque = withAlpha ? 0u : 0xff000000u;
                const core::Rgb* from = drawn.data();
                for (std::size_t i = 0; i < count; ++i) {
                    const std::uint32_t word = from[i] | opaque;
                    std::memcpy(rgba.data() + 4 * i, &word, 4);
                }
            } else {
                std::uint8_t* out = rgba.data();
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        out = withAlpha ? putRgbaWithAlpha(out, drawn.pixel(x, y)) : putRgba(out, drawn.pixel(x, y));
            }
        }
        return rgba.data();
    }
};

RgbaPicture& circuitPicture()
{
    static RgbaPicture picture([](const core::DeviceScale& scale) { return circuit::circuitPicture(scale); });
    return picture;
}

RgbaPicture& glyphPicture(int which)
{
    static RgbaPicture close([](const core::DeviceScale& scale) { return glyphs::closeGlyph(scale); }, true);
    static RgbaPicture retry([](const core::DeviceScale& scale) { return glyphs::retryGlyph(scale); }, true);
    static RgbaPicture fullScreen([](const core::DeviceScale& scale) { return glyphs::fullScreenGlyph(scale); },
                                  true);
    if (which == 2)
        return fullScreen;
    return which == 1 ? retry : close;
}

int lastGlyphSide = 0;

// The kinds' numbers of kl_slider_step, as web_core.h lists them.
static_assert(int(core::EffectKind::WriteText) == 0 && int(core::EffectKind::ReportError) == 1 &&
              int(core::EffectKind::MoveSlider) == 2 && int(core::EffectKind::ShowCircuit) == 3 &&
              int(core::EffectKind::HideCircuit) == 4 && int(core::EffectKind::Close) == 5 &&
              int(core::EffectKind::Announce) == 6);

const char* displayName(core::Display display)
{
    switch (display) {
    case core::Display::UL:
        return "UL";
    case core::Display::Ik:
        return "Ik";
    case core::Display::MPP:
        return "MPP";
    case core::Display::U:
        return "U";
    case core::Display::I:
        return "I";
    case core::Display::P:
        return "P";
    case core::Display::R:
        return "R";
    }
    return "U";
}

const char* asJson(const core::Effects& effects)
{
    std::string& out = current().effects;
    out = "[";
    for (const core::Effect& e : effects) {
        if (out.size() > 1)
            out += ',';
        switch (e.kind) {
        case core::EffectKind::WriteText:
            out += "{\"write\":";
            json_text::appendString(out, displayName(e.display));
            out += ",\"text\":";
            json_text::appendString(out, e.text);
            out += '}';
            break;
        case core::EffectKind::ReportError:
            out += "{\"error\":";
            json_text::appendString(out, e.text);
            out += '}';
            break;
        case core::EffectKind::MoveSlider:
            out += "{\"slider\":" + std::to_string(e.position) + "}";
            break;
        case core::EffectKind::ShowCircuit:
            out += "{\"circuit\":true}";
            break;
        case core::EffectKind::HideCircuit:
            out += "{\"circuit\":false}";
            break;
        case core::EffectKind::Close:
            out += "{\"close\":true}";
            break;
        case core::EffectKind::Announce:
            out += "{\"announce\":";
            json_text::appendString(out, e.text);
            out += '}';
            break;
        }
    }
    out += ']';
    return out.c_str();
}

}  // namespace

extern "C" {

const char* kl_start(const char* separator)
{
    // A new run on the same screen: its plot draws at the scale of the last.
    const core::DeviceScale scale = run() ? run()->window.plot().deviceScale() : core::DeviceScale();
    run() = std::make_unique<Run>();
    current().window.plot().setDeviceScale(scale);
    return asJson(current().window.FormCreate(separatorOf(separator)));
}

const char* kl_level(int itemIndex, const char* separator)
{
    return asJson(current().window.RadioGroup_BeleuchtungClick(itemIndex, separatorOf(separator)));
}

const char* kl_slider(int position, const char* separator)
{
    return asJson(current().window.TrackBar_IChange(position, separatorOf(separator)));
}

const int* kl_slider_step(int position, const char* separator)
{
    Run& r = current();
    const core::Effects effects = r.window.TrackBar_IChange(position, separatorOf(separator));
    r.stepTexts.clear();
    r.stepNumbers.assign(1, int(effects.size()));
    for (const core::Effect& e : effects) {
        const int start = int(r.stepTexts.size());
        r.stepTexts += e.text;
        r.stepNumbers.insert(r.stepNumbers.end(),
                             {int(e.kind), int(e.display), e.position, start, int(e.text.size())});
    }
    return r.stepNumbers.data();
}

const char* kl_step_texts()
{
    return current().stepTexts.c_str();
}

const char* kl_display_name(int display)
{
    return display >= 0 && display <= int(core::Display::R) ? displayName(core::Display(display)) : "";
}

const char* kl_new_diagram()
{
    return asJson(current().window.BitBtn_NeuClick());
}

const char* kl_circuit_button()
{
    return asJson(current().window.BitBtn_SchaltplanClick());
}

const char* kl_circuit_click()
{
    return asJson(current().window.Image_PlanClick());
}

const char* kl_quit()
{
    return asJson(current().window.BitBtn_BeendenClick());
}

int kl_slider_position()
{
    return current().window.sliderPosition();
}

int kl_circuit_shown()
{
    return current().window.circuitShown() ? 1 : 0;
}

int kl_plot_width()
{
    return current().window.plot().Width();
}

int kl_plot_height()
{
    return current().window.plot().Height();
}

void kl_set_device_scale(double factor)
{
    current().window.plot().setDeviceScale(core::DeviceScale(factor));
}

int kl_plot_device_width()
{
    return current().window.plot().devicePicture().width();
}

int kl_plot_device_height()
{
    return current().window.plot().devicePicture().height();
}

const std::uint8_t* kl_take_changed(int everything)
{
    Run& r = current();
    core::TMyGraph& plot = r.window.plot();
    const core::Raster& picture = plot.devicePicture();
    if constexpr (!core::rgbaPixels) {
        const std::size_t size = std::size_t(picture.width()) * std::size_t(picture.height());
        if (r.plotRgba.size() != size || r.plotRgbaWidth != picture.width()) {
            // A new scale: the copy is converted whole.
            r.plotRgba.assign(size, 0);
            r.plotRgbaWidth = picture.width();
            everything = 1;
        }
    }
    const core::PixelRect whole = picture.rect();
    const core::PixelRect changed = everything ? whole : plot.deviceChangedSincePaint().intersected(whole);
    r.changedRect[0] = changed.left;
    r.changedRect[1] = changed.top;
    r.changedRect[2] = changed.width();
    r.changedRect[3] = changed.height();
    r.changedRects.assign(1, 0);
    const auto take = [&](const core::PixelRect& rect) {
        if (rect.isEmpty())
            return;
        r.changedRects.insert(r.changedRects.end(), {rect.left, rect.top, rect.width(), rect.height()});
        ++r.changedRects[0];
        if constexpr (!core::rgbaPixels) {
            for (int y = rect.top; y <= rect.bottom; ++y) {
                const std::size_t start = std::size_t(y) * std::size_t(whole.width()) + std::size_t(rect.left);
                rowToRgba(picture.data() + start, r.plotRgba.data() + start, rect.width());
            }
        }
    };
    // The region's rectangles, or the one around them where that costs the
    // page less to put: each rectangle costs a putImageData call besides its
    // pixels, priced as the region prices a rectangle.
    const core::PixelRegion& region = plot.deviceChangedRegionSincePaint();
    long long apart = 0;
    for (const core::PixelRect& rect : region) {
        const core::PixelRect inside = rect.intersected(whole);
        apart += areaOf(inside) + core::PixelRegion::defaultRectCost;
    }
    if (everything || areaOf(changed) <= apart) {
        take(changed);
    } else {
        for (const core::PixelRect& rect : region)
            take(rect.intersected(whole));
    }
    plot.markPainted();
    if (changed.isEmpty())
        return nullptr;
    // The web build's picture is in the canvas's byte order already: the
    // page puts its pixels from where the plot draws them.
    if constexpr (core::rgbaPixels)
        return reinterpret_cast<const std::uint8_t*>(picture.data());
    return reinterpret_cast<const std::uint8_t*>(r.plotRgba.data());
}

const int* kl_changed_rect()
{
    return current().changedRect;
}

const int* kl_changed_rects()
{
    return current().changedRects.data();
}

const std::uint8_t* kl_circuit_picture(double factor)
{
    return circuitPicture().at(factor);
}

int kl_circuit_width()
{
    return circuitPicture().width;
}

int kl_circuit_height()
{
    return circuitPicture().height;
}

const std::uint8_t* kl_glyph(int which, double factor)
{
    RgbaPicture& picture = glyphPicture(which);
    const std::uint8_t* bytes = picture.at(factor);
    lastGlyphSide = picture.width;
    return bytes;
}

int kl_stroke_width(double factor)
{
    return core::DeviceScale(factor).stroke();
}

int kl_stroke_start(int p, double factor)
{
    return core::DeviceScale(factor).strokeStart(p);
}

int kl_edge(int p, double factor)
{
    return core::DeviceScale(factor).edge(p);
}

int kl_glyph_side()
{
    return lastGlyphSide;
}

const char* kl_access_key(int letter, int alt, int otherModifier, int focusTakesText, int repeat)
{
    layout::KeyPress press;
    press.letter = letter > 0 && letter < 128 ? char(letter) : 0;
    press.alt = alt != 0;
    press.otherModifier = otherModifier != 0;
    press.focusTakesText = focusTakesText != 0;
    press.repeat = repeat != 0;
    static std::string name;
    name = layout::accessKeyButton(press);
    return name.c_str();
}

}  // extern "C"
