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
#include <QPainter>
#include <QSignalBlocker>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "MyGraph.h"
#include "Unit_Main.h"
#include "application.h"
#include "cell_model.h"
#include "decimal_separator.h"
#include "labeled_edit.h"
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
// The plot component alone, against a fixed reference of the same kind.
//
// The step: CellSimulation::step with the program's canvas adapter on a
// 431 x 371 TMyGraph that belongs to no window. The graph is not shown, so
// marking a rectangle for repainting ends in the toolkit's early return for
// hidden widgets; the rectangle itself is still computed.
//
// The reference: one operating point (VoltageAt) and four straight lines
// drawn with the toolkit's own painter into a plain picture of the plot's
// size, each in its own pen colour as the step sets four pens. Each line runs
// from the bottom-left corner across all 431 columns to a row that moves with
// the drag position, at most 45 degrees steep, so it colours 431 pixels: as
// long as the longest line a step can draw (the load line across the whole
// plot). The step draws two such lines at most and two short curve pieces,
// with its own rasteriser, and writes four or five display texts besides.
//
// One pair is a batch of 50 steps and one reference, which take about as
// long as each other.

class PlotReference {
public:
    PlotReference() : picture_(431, 371, QImage::Format_RGB32)
    {
        picture_.fill(Qt::white);
        painter_.begin(&picture_);
        sim::CellSimulation simulation;
        simulation.startLevelOne();
        model_ = simulation.model();
    }

    void step(int position)
    {
        const double requested = sim::requestedCurrent(position);
        benchmark::DoNotOptimize(sim::VoltageAt(requested >= model_.Ik ? model_.Ik : requested, model_));
        static const QColor pens[4] = {look::olive, Qt::white, look::navy, look::maroon};
        for (int line = 0; line < 4; ++line) {
            painter_.setPen(pens[line]);
            const int endRow = 370 - (position * 3 + line * 7) % 371;
            painter_.drawLine(0, 370, 430, endRow);
        }
        benchmark::DoNotOptimize(picture_.constBits());
    }

private:
    QImage picture_;
    QPainter painter_;
    sim::ModelState model_;
};

void BM_PlotStep(benchmark::State& state)
{
    TMyGraph graph;
    main_plot::setUp(graph);
    graph.NewDiagram();
    PlotCurveCanvas canvas(graph);
    sim::CellSimulation simulation;
    simulation.startLevelOne();
    const std::string separator = ",";
    PlotReference reference;
    const std::vector<int> positions = bench::dragPositions();
    bench::PairedSamples samples(state);
    std::size_t k = 0, r = 0;
    for (auto _ : state) {
        samples.time(
            [&] {
                sim::StepTexts texts = simulation.step(positions[k], canvas, separator);
                benchmark::DoNotOptimize(texts);
                if (++k == positions.size())
                    k = 0;
            },
            50,
            [&] {
                reference.step(positions[r]);
                if (++r == positions.size())
                    r = 0;
            },
            1, [] {});
    }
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
