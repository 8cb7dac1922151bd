// SPDX-License-Identifier: GPL-3.0-or-later
// The page's view of the core: the effects as JSON text, the plot and the
// circuit picture as RGBA bytes, and the layout table as JSON.
#include "web_core.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "circuit_picture.h"
#include "glyph_pictures.h"
#include "json_text.h"
#include "window_core.h"
#include "window_layout.h"

TEST(WebCore, EventsReturnTheirEffectsAsJson)
{
    EXPECT_STREQ(kl_start(","),
                 R"([{"write":"UL","text":"0,78"},{"write":"Ik","text":"1,3"},{"write":"MPP","text":"0"}])");
    // The MPP shows "0" already: it is not written again.
    EXPECT_STREQ(kl_level(1, "."),
                 R"([{"write":"UL","text":"0.75"},{"write":"Ik","text":"1.2"},)"
                 R"({"announce":"Beleuchtungsstärke 2, UL 0.75 Volt, Ik 1.2 Ampere, MPP 0 Watt"}])");
    const std::string step = kl_slider(1, ",");
    EXPECT_EQ(step.rfind(R"([{"write":"R","text":")", 0), 0u) << step;
    EXPECT_NE(step.find(R"({"write":"I","text":"0,01"})"), std::string::npos) << step;  // 0.015 rounds down
    // Last, what a screen reader says, with the displays' texts.
    EXPECT_NE(step.find(R"({"announce":"U 0,75 Volt, I 0,01 Ampere, P 0,01 Watt, R 49,97 Ohm"}])"), std::string::npos)
        << step;
    EXPECT_EQ(kl_slider_position(), 1);
    EXPECT_EQ(std::string(kl_level(2, ",")).rfind(R"([{"slider":0},{"write":"R")", 0), 0u);
    EXPECT_STREQ(kl_circuit_button(), R"([{"circuit":true},{"announce":"Schaltplan eingeblendet"}])");
    EXPECT_EQ(kl_circuit_shown(), 1);
    EXPECT_STREQ(kl_circuit_click(), R"([{"circuit":false},{"announce":"Schaltplan ausgeblendet"}])");
    EXPECT_STREQ(kl_new_diagram(), R"([{"announce":"Diagramm gelöscht"}])");
    EXPECT_STREQ(kl_quit(), R"([{"close":true}])");
    // A new start is a new run.
    kl_start(",");
    EXPECT_EQ(kl_slider_position(), 0);
}

// The slider's step as numbers says what its JSON text says: the same step
// of two runs, one read each way, written out as JSON for the comparison.
TEST(WebCore, TheSlidersStepAsNumbersIsItsJson)
{
    const char* kinds[] = {"write", "error", "slider", "circuit", "circuit", "close", "announce"};
    for (const auto& [level, position, separator] :
         {std::tuple{0, 1, ","}, std::tuple{0, 60, "."}, std::tuple{3, 100, ","}, std::tuple{5, 0, ","}}) {
        kl_start(separator);
        kl_level(level, separator);
        kl_slider(position == 0 ? 10 : 0, separator);
        const std::string json = kl_slider(position, separator);

        kl_start(separator);
        kl_level(level, separator);
        kl_slider(position == 0 ? 10 : 0, separator);
        const int* numbers = kl_slider_step(position, separator);
        const std::string texts = kl_step_texts();
        std::string out = "[";
        for (int i = 0; i < numbers[0]; ++i) {
            const int* n = numbers + 1 + 5 * i;
            ASSERT_TRUE(n[0] >= 0 && n[0] <= 6) << n[0];
            if (i > 0)
                out += ',';
            out += std::string("{\"") + kinds[n[0]] + "\":";
            const std::string text = texts.substr(std::size_t(n[3]), std::size_t(n[4]));
            switch (n[0]) {
            case 0:
                json_text::appendString(out, kl_display_name(n[1]));
                out += ",\"text\":";
                json_text::appendString(out, text);
                break;
            case 2:
                out += std::to_string(n[2]);
                break;
            case 3:
            case 5:
                out += "true";
                break;
            case 4:
                out += "false";
                break;
            default:
                json_text::appendString(out, text);
            }
            out += '}';
        }
        out += ']';
        EXPECT_EQ(out, json) << "level " << level + 1 << ", position " << position;
        EXPECT_GE(numbers[0], 2);  // a display that changed and the sentence
    }
    EXPECT_STREQ(kl_display_name(0), "UL");
    EXPECT_STREQ(kl_display_name(6), "R");
    EXPECT_STREQ(kl_display_name(7), "");
    EXPECT_STREQ(kl_display_name(-1), "");
}

// The page passes its language's own separator; what is written follows the
// same rule as on the desktop.
TEST(WebCore, TheLanguagesSeparatorPassesTheCoresRule)
{
    const struct {
        const char* language;
        const char* ul;
    } cases[] = {
        {",", "0,78"}, {".", "0.78"}, {"\u066B", "0\u066B78"}, {"", "0.78"}, {nullptr, "0.78"}, {",,", "0.78"}, {" ", "0.78"},
    };
    for (const auto& c : cases) {
        const std::string effects = kl_start(c.language);
        EXPECT_EQ(effects.rfind(std::string(R"([{"write":"UL","text":")") + c.ul + "\"}", 0), 0u)
            << (c.language ? c.language : "(null)") << ": " << effects;
    }
}

// The page asks the core which button a key press activates.
TEST(WebCore, AccessKeysAreTheCoresDecision)
{
    EXPECT_STREQ(kl_access_key('d', 0, 0, 0, 0), "BitBtn_Neu");
    EXPECT_STREQ(kl_access_key('B', 1, 0, 1, 0), "BitBtn_Beenden");
    EXPECT_STREQ(kl_access_key('d', 0, 0, 1, 0), "");
    EXPECT_STREQ(kl_access_key('d', 0, 0, 0, 1), "");
    EXPECT_STREQ(kl_access_key('d', 1, 1, 0, 0), "");
    EXPECT_STREQ(kl_access_key(0x00E4, 1, 0, 0, 0), "");  // "ä": no caption marks it
    EXPECT_STREQ(kl_access_key(0, 1, 0, 0, 0), "");
}

namespace {

// The pixels of an RGBA copy that differ from a core's picture.
int wrongRgbaPixels(const std::uint8_t* bytes, const core::Raster& picture)
{
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const core::Rgb colour = picture.pixel(x, y);
            const std::uint8_t* p = bytes + 4 * (std::size_t(y) * std::size_t(picture.width()) + std::size_t(x));
            if (p[0] != core::redOf(colour) || p[1] != core::greenOf(colour) || p[2] != core::blueOf(colour) ||
                p[3] != 255)
                ++wrong;
        }
    }
    return wrong;
}

}  // namespace

// The bytes handed out are the whole plot in RGBA, row after row, kept at one
// place and brought up to date for the changed rectangle at each take:
// checked against a core that ran the same events.
TEST(WebCore, ChangedPixelsKeepOneRgbaCopyOfThePlot)
{
    core::WindowCore twin;
    twin.FormCreate(",");
    kl_start(",");
    ASSERT_EQ(kl_plot_width(), 431);
    ASSERT_EQ(kl_plot_height(), 371);

    const std::uint8_t* copy = nullptr;
    const auto expectSame = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::uint8_t* bytes = kl_take_changed(0);
        const int* shown = kl_changed_rect();
        const std::array<int, 4> rect{shown[0], shown[1], shown[2], shown[3]};
        EXPECT_NE(bytes, nullptr);
        if (!bytes)
            return std::array<int, 4>{};
        if (!copy)
            copy = bytes;
        EXPECT_EQ(bytes, copy);  // the page wraps it once
        EXPECT_EQ(wrongRgbaPixels(bytes, twin.plot().Picture()), 0);
        // The rectangles to put lie inside the one around them.
        const int* rects = kl_changed_rects();
        EXPECT_GE(rects[0], 1);
        for (int i = 0; i < rects[0]; ++i) {
            const int* r = rects + 1 + 4 * i;
            EXPECT_TRUE(r[0] >= rect[0] && r[1] >= rect[1] && r[0] + r[2] <= rect[0] + rect[2] &&
                        r[1] + r[3] <= rect[1] + rect[3] && r[2] > 0 && r[3] > 0)
                << "rectangle " << i;
        }
        EXPECT_EQ(kl_take_changed(0), nullptr);  // taken: nothing is left to paint
        EXPECT_EQ(kl_changed_rects()[0], 0);
        return rect;
    };

    EXPECT_EQ(expectSame("start"), (std::array<int, 4>{0, 0, 431, 371}));
    EXPECT_EQ(kl_changed_rects()[0], 0);
    for (const int position : {40, 41, 80, 12, 100, 0}) {
        twin.TrackBar_IChange(position, ",");
        kl_slider(position, ",");
        const auto rect = expectSame(("step to " + std::to_string(position)).c_str());
        EXPECT_LT(rect[2] * rect[3], 431 * 371);  // a step repaints a part only
    }
    for (const int level : {3, 0}) {
        twin.RadioGroup_BeleuchtungClick(level, ",");
        kl_level(level, ",");
        twin.TrackBar_IChange(60, ",");
        kl_slider(60, ",");
        expectSame(("level " + std::to_string(level + 1) + ", step to 60").c_str());
    }
}

// A step's changed pixels lie along a few thin lines: the page puts the
// rectangles along them, far fewer pixels than the one around them; where the
// one around them costs no more (a short step), it is put alone.
TEST(WebCore, AStepPutsTheRectanglesAlongItsLines)
{
    kl_start(",");
    kl_take_changed(0);
    kl_slider(60, ",");
    kl_take_changed(0);
    kl_slider(61, ",");
    ASSERT_NE(kl_take_changed(0), nullptr);
    const int* bounds = kl_changed_rect();
    const long long around = static_cast<long long>(bounds[2]) * bounds[3];
    const int* rects = kl_changed_rects();
    long long apart = 0;
    for (int i = 0; i < rects[0]; ++i)
        apart += static_cast<long long>(rects[1 + 4 * i + 2]) * rects[1 + 4 * i + 3];
    EXPECT_GT(rects[0], 1);
    EXPECT_LT(apart * 4, around) << rects[0] << " rectangles";

    kl_take_changed(1);  // everything: the whole picture, one rectangle
    EXPECT_EQ(kl_changed_rects()[0], 1);
    EXPECT_EQ((std::array<int, 4>{kl_changed_rects()[1], kl_changed_rects()[2], kl_changed_rects()[3],
                                  kl_changed_rects()[4]}),
              (std::array<int, 4>{0, 0, 431, 371}));
}

// The circuit picture's bytes are the core's drawing in RGBA, row after row,
// and stay the same bytes at the same place through events and a new run.
TEST(WebCore, CircuitPictureIsTheCoreDrawingInRgba)
{
    const core::Raster drawn = circuit::circuitPicture();
    const std::uint8_t* bytes = kl_circuit_picture(1);
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(kl_circuit_width(), 200);
    ASSERT_EQ(kl_circuit_height(), 150);
    ASSERT_EQ(drawn.width(), kl_circuit_width());
    ASSERT_EQ(drawn.height(), kl_circuit_height());
    const std::vector<std::uint8_t> first(bytes, bytes + 200 * 150 * 4);
    int wrong = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const core::Rgb colour = drawn.pixel(x, y);
            const std::uint8_t* p = bytes + 4 * (y * drawn.width() + x);
            if (p[0] != core::redOf(colour) || p[1] != core::greenOf(colour) || p[2] != core::blueOf(colour) ||
                p[3] != 255) {
                if (++wrong <= 5)
                    ADD_FAILURE() << "pixel (" << x << "," << y << ")";
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // The two ends of the bottom wire, row 131 from column 30 to 118, lie
    // black on white: rows are in order and each is 200 pixels long.
    const auto rgbaAt = [&](int x, int y) {
        const std::uint8_t* p = bytes + 4 * (y * 200 + x);
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(rgbaAt(30, 131), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(rgbaAt(118, 131), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(rgbaAt(30, 132), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(rgbaAt(0, 0), (std::array<int, 4>{255, 255, 255, 255}));

    kl_start(",");
    kl_slider(40, ",");
    kl_circuit_button();
    EXPECT_EQ(kl_circuit_picture(1), bytes);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 200 * 150 * 4), first);
}

// At a device pixel ratio the page gets the pictures drawn at it: the plot's
// device picture, whole after a new scale and then only what changed, and
// the circuit at that scale; back at 1 the pictures of 1 again.
TEST(WebCore, PicturesAtTheDevicePixelRatio)
{
    kl_start(",");
    kl_set_device_scale(1.5);
    ASSERT_EQ(kl_plot_device_width(), 647);
    ASSERT_EQ(kl_plot_device_height(), 557);
    const std::uint8_t* whole = kl_take_changed(0);
    ASSERT_NE(whole, nullptr);
    const int* rect = kl_changed_rect();
    EXPECT_EQ((std::array<int, 4>{rect[0], rect[1], rect[2], rect[3]}), (std::array<int, 4>{0, 0, 647, 557}));
    EXPECT_EQ(kl_take_changed(0), nullptr);

    kl_slider(40, ",");
    const std::uint8_t* bytes = kl_take_changed(0);
    ASSERT_NE(bytes, nullptr);
    rect = kl_changed_rect();
    EXPECT_LT(rect[2], 647);
    core::WindowCore reference;
    reference.plot().setDeviceScale(core::DeviceScale(1.5));
    reference.FormCreate(",");
    reference.TrackBar_IChange(40, ",");
    EXPECT_EQ(wrongRgbaPixels(bytes, reference.plot().devicePicture()), 0);
    ASSERT_NE(kl_take_changed(1), nullptr);
    rect = kl_changed_rect();
    EXPECT_EQ((std::array<int, 4>{rect[0], rect[1], rect[2], rect[3]}), (std::array<int, 4>{0, 0, 647, 557}));

    const core::Raster circuitAt = circuit::circuitPicture(core::DeviceScale(1.5));
    const std::uint8_t* circuitBytes = kl_circuit_picture(1.5);
    ASSERT_EQ(kl_circuit_width(), 300);
    ASSERT_EQ(kl_circuit_height(), 225);
    int wrongInCircuit = 0;
    for (int y = 0; y < circuitAt.height(); ++y)
        for (int x = 0; x < circuitAt.width(); ++x)
            if (circuitBytes[4 * (y * circuitAt.width() + x)] != core::redOf(circuitAt.pixel(x, y)))
                ++wrongInCircuit;
    EXPECT_EQ(wrongInCircuit, 0);
    kl_set_device_scale(1);
    EXPECT_EQ(kl_plot_device_width(), 431);
    // Back at 1, the copy is the picture of 1 again, whole.
    const std::uint8_t* atOne = kl_take_changed(0);
    ASSERT_NE(atOne, nullptr);
    rect = kl_changed_rect();
    EXPECT_EQ((std::array<int, 4>{rect[0], rect[1], rect[2], rect[3]}), (std::array<int, 4>{0, 0, 431, 371}));
    reference.plot().setDeviceScale(core::DeviceScale(1));
    EXPECT_EQ(wrongRgbaPixels(atOne, reference.plot().devicePicture()), 0);
    kl_circuit_picture(1);
    EXPECT_EQ(kl_circuit_width(), 200);
}

// Each glyph's bytes are the core's drawing at the asked scale, its
// transparency kept: the page's buttons show what the desktop's show.
TEST(WebCore, GlyphsAreTheCoresDrawingsWithTheirAlpha)
{
    using Draw = core::Raster (*)(const core::DeviceScale&);
    const std::tuple<int, Draw> kinds[] = {
        {0, glyphs::closeGlyph}, {1, glyphs::retryGlyph}, {2, glyphs::fullScreenGlyph}};
    for (const auto& [which, draw] : kinds) {
        for (double factor : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(testing::Message() << "glyph " << which << " at " << factor);
            const core::Raster drawn = draw(core::DeviceScale(factor));
            const std::uint8_t* bytes = kl_glyph(which, factor);
            ASSERT_EQ(kl_glyph_side(), drawn.width());
            int wrong = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const std::uint8_t* p = bytes + 4 * (y * drawn.width() + x);
                    const core::Rgb c = drawn.pixel(x, y);
                    if (p[0] != core::redOf(c) || p[1] != core::greenOf(c) || p[2] != core::blueOf(c) ||
                        p[3] != core::alphaOf(c))
                        ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(WebCore, JsonStringsEscapeOnlyWhatTheyMust)
{
    const struct {
        const char* text;
        const char* json;
    } cases[] = {
        {"0,75", R"("0,75")"},
        {"Beleuchtungsstärke", "\"Beleuchtungsstärke\""},
        {R"(a "b" \ c)", R"("a \"b\" \\ c")"},
        {"line\nbreak\t", R"("line\u000abreak\u0009")"},
    };
    for (const auto& c : cases) {
        std::string out;
        json_text::appendString(out, c.text);
        EXPECT_EQ(out, c.json);
    }
}

TEST(WebCore, LayoutJsonNamesEveryControlInTableOrder)
{
    const std::string json = kl_layout();
    EXPECT_EQ(json.rfind(R"({"title":"Kennlinien einer Tarvonel","clientWidth":640,"clientHeight":581,)", 0), 0u);
    std::size_t at = 0;
    for (const layout::Control& c : layout::controls) {
        const std::size_t found = json.find("{\"name\":\"" + std::string(c.name) + "\"", at);
        ASSERT_NE(found, std::string::npos) << c.name;
        at = found + 1;
    }
    EXPECT_NE(json.find(R"("caption":"Beleuchtungsstärke","accessKey":"")"), std::string::npos);
    EXPECT_NE(json.find(R"("caption":"&Beenden","accessKey":"b")"), std::string::npos);
    EXPECT_NE(json.find(R"("focusOrder":["TrackBar_I","RadioGroup_Beleuchtung",)"), std::string::npos);
}
