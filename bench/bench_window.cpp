// SPDX-License-Identifier: GPL-3.0-or-later
// The sweep step on the plot component, through the real window, the repaint
// that follows it, and a new diagram. Headless (offscreen) unless a platform
// is chosen; the program's own application object and the German separator.
//
//   bench_window [--smoke] [benchmark options]
//
// --smoke runs every benchmark for one iteration (the test suite uses it).
#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QSignalBlocker>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MyGraph.h"
#include "Unit_Main.h"
#include "application.h"
#include "cell_model.h"
#include "decimal_separator.h"
#include "labeled_edit.h"
#include "plot_view.h"
#include "main_plot.h"
#include "plot_curve_canvas.h"
#include "radio_group.h"
#include "step_samples.h"
#include "toolkit_floor.h"
#include "track_bar.h"

namespace {

bool smoke = false;
bool failed = false;  // a benchmark could not measure what it should

void fail(benchmark::State& state, const char* why)
{
    failed = true;
    state.SkipWithError(why);
}

// What the event loop does next: it dispatches the posted events, among them
// the repaint request of each window that has something marked.
void runEventLoopOnce()
{
    QCoreApplication::processEvents();
}

// The rectangle of a child widget in the coordinates of its window.
QRect inWindow(const QWidget* widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The main window and the toolkit floor, both shown for the whole run.
struct Windows {
    std::unique_ptr<TForm_Main> form;
    std::unique_ptr<bench::ToolkitFloor> floor;
};

std::unique_ptr<Windows> shownWindows;

Windows& shown()
{
    if (!shownWindows) {
        shownWindows = std::make_unique<Windows>();
        Windows& w = *shownWindows;
        w.form = std::make_unique<TForm_Main>();
        w.form->show();
        w.form->activateWindow();
        if (!QTest::qWaitForWindowExposed(w.form.get()))
            qFatal("the main window was not exposed");
        TForm_Main& f = *w.form;
        w.floor = std::make_unique<bench::ToolkitFloor>(
            f.size(), inWindow(f.MyGraph_Graph),
            std::array<QRect, 4>{inWindow(f.LabeledEdit_R), inWindow(f.LabeledEdit_U),
                                 inWindow(f.LabeledEdit_I), inWindow(f.LabeledEdit_P)});
        w.floor->window()->show();
        if (!QTest::qWaitForWindowExposed(w.floor->window()))
            qFatal("the floor window was not exposed");
        runEventLoopOnce();
    }
    return *shownWindows;
}

// Selects a level as a click on its item does (the slider goes back to 0),
// starts a new diagram and lets the window repaint.
void startLevel(TForm_Main& form, int level)
{
    form.RadioGroup_Beleuchtung->setItemIndexSilently(level - 1);
    form.RadioGroup_BeleuchtungClick();
    form.BitBtn_NeuClick();
    runEventLoopOnce();
}

// Puts the slider at a position without reporting it, and lets the slider
// repaint, so that only the step itself and its own repaint are timed.
void moveSliderQuietly(TForm_Main& form, int position)
{
    {
        const QSignalBlocker quiet(form.TrackBar_I);
        form.TrackBar_I->setPosition(position);
    }
    runEventLoopOnce();
}

// ---------------------------------------------------------------------------
// The plot component alone, against a reference that does the same work in
// the plainest way.
//
// The step: CellSimulation::step with the program's canvas adapter on a
// 431 x 371 TMyGraph that no front end shows: the rectangle to repaint is
// still computed, and nobody is told of it.
//
// The reference, for the same slider position: the operating point from the
// model (VoltageAt and the power), the very lines in pixels that the step
// draws there (recorded once before timing), each walked by a textbook
// Bresenham loop that checks every pixel against the picture's bounds and
// writes it into a plain picture of the plot's size, and the four display
// numbers written with two decimals by the C library. It is the same kind of
// work as the step, done by straightforward code with no toolkit in between,
// so a busy or slow machine and the processor's caches change both alike.

struct PixelLine {
    int x0, y0, x1, y1;
    QRgb colour;
};

// A canvas for the sweep that notes, in the plot's pixels, the lines a step
// draws, and draws nothing.
class LineRecorder : public sim::CurveCanvas {
public:
    explicit LineRecorder(const core::TMyGraph& graph) : graph_(graph) {}

    void setPen(sim::Pen pen) override { colour_ = core::PlotCurveCanvas::colourOf(pen); }
    void DrawLine(double x1, double y1, double x2, double y2) override
    {
        lines.push_back({std::max(graph_.xToPixel(x1), 0), std::max(graph_.yToPixel(y1), 0),
                         std::max(graph_.xToPixel(x2), 0), std::max(graph_.yToPixel(y2), 0), colour_});
    }

    std::vector<PixelLine> lines;

private:
    const core::TMyGraph& graph_;
    QRgb colour_ = 0;
};

class PlotReference {
public:
    // The lines of each step of a drag over `positions` at level "1".
    PlotReference(const core::TMyGraph& graph, const std::vector<int>& positions)
        : picture_(graph.Width(), graph.Height(), QImage::Format_RGB32)
    {
        picture_.fill(Qt::white);
        sim::CellSimulation simulation;
        simulation.startLevelOne();
        model_ = simulation.model();
        for (const int position : positions) {
            LineRecorder recorder(graph);
            simulation.step(position, recorder, ",");
            linesAt_.push_back(std::move(recorder.lines));
        }
    }

    // The k-th step of the drag.
    void step(int position, std::size_t k)
    {
        const double requested = sim::requestedCurrent(position);
        const double I = requested >= model_.Ik ? model_.Ik : requested;
        const double U = sim::VoltageAt(I, model_);
        const double P = sim::power(U, I);
        const double R = I > 0 ? U / I : 0;
        for (const PixelLine& line : linesAt_[k])
            draw(line);
        char text[4][32];
        std::snprintf(text[0], sizeof text[0], "%.2f", R);
        std::snprintf(text[1], sizeof text[1], "%.2f", U);
        std::snprintf(text[2], sizeof text[2], "%.2f", I);
        std::snprintf(text[3], sizeof text[3], "%.2f", P);
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(picture_.constBits());
    }

private:
    // Bresenham's loop over every step of the line, the end pixel left out.
    void draw(const PixelLine& line)
    {
        const int dx = std::abs(line.x1 - line.x0), sx = line.x0 < line.x1 ? 1 : -1;
        const int dy = -std::abs(line.y1 - line.y0), sy = line.y0 < line.y1 ? 1 : -1;
        int error = dx + dy;
        int x = line.x0, y = line.y0;
        uchar* const bits = picture_.bits();
        const qsizetype bytesPerLine = picture_.bytesPerLine();
        const int width = picture_.width(), height = picture_.height();
        while (x != line.x1 || y != line.y1) {
            if (x >= 0 && y >= 0 && x < width && y < height)
                reinterpret_cast<QRgb*>(bits + y * bytesPerLine)[x] = line.colour;
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += sx;
            }
            if (twice <= dx) {
                error += dx;
                y += sy;
            }
        }
    }

    QImage picture_;
    sim::ModelState model_;
    std::vector<std::vector<PixelLine>> linesAt_;
};

void BM_PlotStep(benchmark::State& state)
{
    core::TMyGraph graph;
    main_plot::setUp(graph);
    graph.NewDiagram();
    core::PlotCurveCanvas canvas(graph);
    sim::CellSimulation simulation;
    simulation.startLevelOne();
    const std::string separator = ",";
    const std::vector<int> positions = bench::dragPositions();
    PlotReference reference(graph, positions);
    bench::PairedSamples samples(state);
    // Batches of 20 steps and 20 reference steps, each over the next 20
    // positions of the drag.
    constexpr int batch = 20;
    std::size_t k = 0, r = 0;
    for (auto _ : state) {
        samples.time(
            [&] {
                sim::StepTexts texts = simulation.step(positions[k], canvas, separator);
                benchmark::DoNotOptimize(texts);
                if (++k == positions.size())
                    k = 0;
            },
            batch,
            [&] {
                reference.step(positions[r], r);
                if (++r == positions.size())
                    r = 0;
            },
            batch, [] {});
    }
    samples.report();
}

// The same step on a scaled screen (the argument: the scale in percent),
// where every line is also drawn at the screen's resolution, against the step
// at scale 1 in the same run.
void BM_PlotStepScaled(benchmark::State& state)
{
    const std::vector<int> positions = bench::dragPositions();
    struct Plot {
        core::TMyGraph graph;
        core::PlotCurveCanvas canvas{graph};
        sim::CellSimulation simulation;
        std::size_t k = 0;

        explicit Plot(double factor)
        {
            main_plot::setUp(graph);
            graph.setDeviceScale(core::DeviceScale(factor));
            graph.NewDiagram();
            simulation.startLevelOne();
        }
        void step(const std::vector<int>& positions)
        {
            sim::StepTexts texts = simulation.step(positions[k], canvas, ",");
            benchmark::DoNotOptimize(texts);
            if (++k == positions.size())
                k = 0;
        }
    };
    Plot scaled(double(state.range(0)) / 100);
    Plot plain(1);
    bench::PairedSamples samples(state);
    constexpr int batch = 20;
    for (auto _ : state)
        samples.time([&] { scaled.step(positions); }, batch, [&] { plain.step(positions); }, batch, [] {});
    samples.report();
}

// ---------------------------------------------------------------------------
// One step through the real window: the slider's handler with the four
// display texts, the window shown. The repaint that follows is not timed.
// Its reference: the four setText calls of the toolkit floor's line edits
// (shown, with the displays' font and the texts that the displays of level 1
// show at the same position), timed the same way, in pairs.

void BM_WindowStep(benchmark::State& state)
{
    Windows& windows = shown();
    TForm_Main& form = *windows.form;
    bench::ToolkitFloor& floor = *windows.floor;
    startLevel(form, 1);
    const std::vector<int> positions = bench::dragPositions();
    bench::PairedSamples samples(state);
    std::size_t k = 0;
    for (auto _ : state) {
        const int position = positions[k];
        moveSliderQuietly(form, position);
        samples.time([&] { form.TrackBar_IChange(); }, 1, [&] { floor.setTexts(position); }, 1,
                     runEventLoopOnce);
        if (++k == positions.size())
            k = 0;
    }
    samples.report();
}

// ---------------------------------------------------------------------------
// A new diagram of the real window's plot, as the button starts it, against
// the toolkit floor's plot-sized picture filled white with QImage::fill and
// marked for repainting, in pairs. The repaint that follows is not timed.

void BM_NewDiagram(benchmark::State& state)
{
    Windows& windows = shown();
    TForm_Main& form = *windows.form;
    bench::WhitePicture& floorImage = *windows.floor->image();
    bench::PairedSamples samples(state);
    for (auto _ : state)
        samples.time([&] { form.BitBtn_NeuClick(); }, 1, [&] { floorImage.clear(); }, 1,
                     runEventLoopOnce);
    samples.report();
}

// ---------------------------------------------------------------------------
// A full drag of one level: each step of the slider's handler followed by the
// repaint the event loop does next, timed together, in pairs with the
// toolkit's floor for the same step: four texts of the same lengths and the
// whole plot-sized image marked, then the repaint.

void reportPaints(benchmark::State& state, long paints, const char* failure)
{
    state.counters["plot_paints"] =
        benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
    if (paints == 0)
        fail(state, failure);
}

void BM_Drag(benchmark::State& state)
{
    Windows& windows = shown();
    TForm_Main& form = *windows.form;
    bench::ToolkitFloor& floor = *windows.floor;
    startLevel(form, static_cast<int>(state.range(0)));
    bench::PaintCounter plotPaints, floorPaints;
    form.MyGraph_Graph->installEventFilter(&plotPaints);
    floor.image()->installEventFilter(&floorPaints);
    const std::vector<int> positions = bench::dragPositions();
    bench::PairedSamples samples(state);
    long switches = 0;
    std::size_t k = 0;
    for (auto _ : state) {
        const int position = positions[k];
        moveSliderQuietly(form, position);
        const long before = bench::threadContextSwitches();
        samples.time(
            [&] {
                form.TrackBar_IChange();
                runEventLoopOnce();
            },
            1,
            [&] {
                floor.step(position);
                runEventLoopOnce();
            },
            1, [] {});
        switches += bench::threadContextSwitches() - before;
        if (++k == positions.size())
            k = 0;
    }
    form.MyGraph_Graph->removeEventFilter(&plotPaints);
    floor.image()->removeEventFilter(&floorPaints);
    samples.report();
    // The context switches of the main thread per pair: each one is a wait
    // for the toolkit's painting helper threads (or a preemption).
    state.counters["switches"] =
        benchmark::Counter(static_cast<double>(switches), benchmark::Counter::kAvgIterations);
    reportPaints(state, plotPaints.count, "the plot never repainted");
    reportPaints(state, floorPaints.count, "the floor's image never repainted");
}

// The same drag as the user makes it: the slider moves and reports, and its
// own repaint is part of the time. Shown for information.
void BM_DragWithSlider(benchmark::State& state)
{
    TForm_Main& form = *shown().form;
    startLevel(form, static_cast<int>(state.range(0)));
    const std::vector<int> positions = bench::dragPositions();
    bench::StepSamples samples(state);
    std::size_t k = 0;
    for (auto _ : state) {
        samples.time([&] {
            form.TrackBar_I->setPosition(positions[k]);
            runEventLoopOnce();
        });
        if (++k == positions.size())
            k = 0;
    }
    samples.report();
}

void registerBenchmarks()
{
    const auto fixed = [](benchmark::internal::Benchmark* b, benchmark::IterationCount n) {
        b->Iterations(smoke ? 1 : n)->UseManualTime();
    };
    fixed(benchmark::RegisterBenchmark("PlotStep", BM_PlotStep), 400);
    fixed(benchmark::RegisterBenchmark("PlotStepScaled", BM_PlotStepScaled)->ArgName("percent")->Arg(150)->Arg(300),
          400);
    fixed(benchmark::RegisterBenchmark("WindowStep", BM_WindowStep), 200);
    fixed(benchmark::RegisterBenchmark("NewDiagram", BM_NewDiagram), 200);
    // One iteration is one step; 200 steps are one full drag.
    fixed(benchmark::RegisterBenchmark("Drag", BM_Drag)->ArgName("level")->DenseRange(1, 6), 200);
    fixed(benchmark::RegisterBenchmark("DragWithSlider", BM_DragWithSlider)->ArgName("level")->Arg(1),
          200);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Our own option, taken out before the benchmark library reads the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            smoke = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;

    TApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DecimalSeparator::reload();

    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shownWindows.reset();  // the windows go before the application object
    return failed ? 1 : 0;
}
