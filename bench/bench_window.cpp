// The sweep step on the plot component, through the real window, the repaint
// that follows it, and a new diagram. Headless (offscreen) unless a platform
// is chosen; the program's own application object and the German separator.
//
//   bench_window [--smoke] [benchmark options]
//
// --smoke runs every benchmark for one iteration (the test suite uses it).
#include <QCoreApplication>
#include <QLocale>
#include <QSignalBlocker>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "MyGraph.h"
#include "Unit_Main.h"
#include "application.h"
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

void Fail(benchmark::State& state, const char* why)
{
    failed = true;
    state.SkipWithError(why);
}

// What the event loop does next: it dispatches the posted events, among them
// the repaint request of each window that has something marked.
void RunEventLoopOnce()
{
    QCoreApplication::processEvents();
}

// The rectangle of a child widget in the coordinates of its window.
QRect InWindow(const QWidget* widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The main window and the toolkit floor, both shown for the whole run.
struct Windows {
    std::unique_ptr<TForm_Main> form;
    std::unique_ptr<bench::ToolkitFloor> floor;
};

std::unique_ptr<Windows> shownWindows;

Windows& Shown()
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
            f.size(), InWindow(f.MyGraph_Graph),
            std::array<QRect, 4>{InWindow(f.LabeledEdit_R), InWindow(f.LabeledEdit_U),
                                 InWindow(f.LabeledEdit_I), InWindow(f.LabeledEdit_P)});
        w.floor->window()->show();
        if (!QTest::qWaitForWindowExposed(w.floor->window()))
            qFatal("the floor window was not exposed");
        RunEventLoopOnce();
    }
    return *shownWindows;
}

// Selects a level as a click on its item does (the slider goes back to 0),
// starts a new diagram and lets the window repaint.
void StartLevel(TForm_Main& form, int level)
{
    form.RadioGroup_Beleuchtung->SetItemIndexSilently(level - 1);
    form.RadioGroup_BeleuchtungClick();
    form.BitBtn_NeuClick();
    RunEventLoopOnce();
}

// Puts the slider at a position without reporting it, and lets the slider
// repaint, so that only the step itself and its own repaint are timed.
void MoveSliderQuietly(TForm_Main& form, int position)
{
    {
        const QSignalBlocker quiet(form.TrackBar_I);
        form.TrackBar_I->SetPosition(position);
    }
    RunEventLoopOnce();
}

// The context switches of the main thread per timed step: each one is a wait
// for the toolkit's painting helper threads (or a preemption).
void ReportSwitches(benchmark::State& state, long switches)
{
    state.counters["switches"] =
        benchmark::Counter(static_cast<double>(switches), benchmark::Counter::kAvgIterations);
}

// ---------------------------------------------------------------------------
// The plot component alone: CellSimulation::Step with the program's canvas
// adapter on a 431 x 371 TMyGraph that belongs to no window. The graph is not
// shown, so marking a rectangle for repainting ends in the toolkit's early
// return for hidden widgets; the rectangle itself is still computed.

void BM_PlotStep(benchmark::State& state)
{
    TMyGraph graph;
    mainPlot::setUp(graph);
    graph.NewDiagram();
    PlotCurveCanvas canvas(graph);
    sim::CellSimulation simulation;
    simulation.StartLevelOne();
    const std::string separator = ",";
    const std::vector<int> positions = bench::DragPositions();
    std::size_t k = 0;
    for (auto _ : state) {
        sim::StepTexts texts = simulation.Step(positions[k], canvas, separator);
        benchmark::DoNotOptimize(texts);
        if (++k == positions.size())
            k = 0;
    }
}

// ---------------------------------------------------------------------------
// One step through the real window: the slider's handler with the four
// display texts, the window shown. The repaint that follows is not timed.

void BM_WindowStep(benchmark::State& state)
{
    TForm_Main& form = *Shown().form;
    StartLevel(form, 1);
    const std::vector<int> positions = bench::DragPositions();
    bench::StepSamples samples(state);
    std::size_t k = 0;
    for (auto _ : state) {
        MoveSliderQuietly(form, positions[k]);
        samples.time([&] { form.TrackBar_IChange(); });
        RunEventLoopOnce();
        if (++k == positions.size())
            k = 0;
    }
    samples.report();
}

// ---------------------------------------------------------------------------
// A new diagram of the real window's plot, as the button starts it. The
// repaint that follows is not timed.

void BM_NewDiagram(benchmark::State& state)
{
    TForm_Main& form = *Shown().form;
    bench::StepSamples samples(state);
    for (auto _ : state) {
        samples.time([&] { form.BitBtn_NeuClick(); });
        RunEventLoopOnce();
    }
    samples.report();
}

// ---------------------------------------------------------------------------
// A full drag of one level: each step of the slider's handler followed by the
// repaint the event loop does next, timed together.

// Times a drag: for each position of the drag in turn, step(position) and
// the repaint the event loop does next, together. prepare(position) runs
// before each step and is not timed. Reports the step times and the helper
// thread wake-ups they caused.
template <class Prepare, class Step>
void TimeDrag(benchmark::State& state, Prepare prepare, Step step)
{
    const std::vector<int> positions = bench::DragPositions();
    bench::StepSamples samples(state);
    long switches = 0;
    std::size_t k = 0;
    for (auto _ : state) {
        prepare(positions[k]);
        const long before = bench::ThreadContextSwitches();
        samples.time([&] {
            step(positions[k]);
            RunEventLoopOnce();
        });
        switches += bench::ThreadContextSwitches() - before;
        if (++k == positions.size())
            k = 0;
    }
    samples.report();
    ReportSwitches(state, switches);
}

void ReportPaints(benchmark::State& state, const bench::PaintCounter& paints, const char* failure)
{
    state.counters["plot_paints"] =
        benchmark::Counter(static_cast<double>(paints.count), benchmark::Counter::kAvgIterations);
    if (paints.count == 0)
        Fail(state, failure);
}

void BM_Drag(benchmark::State& state)
{
    TForm_Main& form = *Shown().form;
    StartLevel(form, static_cast<int>(state.range(0)));
    bench::PaintCounter paints;
    form.MyGraph_Graph->installEventFilter(&paints);
    TimeDrag(
        state, [&](int position) { MoveSliderQuietly(form, position); },
        [&](int) { form.TrackBar_IChange(); });
    form.MyGraph_Graph->removeEventFilter(&paints);
    ReportPaints(state, paints, "the plot never repainted");
}

// The same drag as the user makes it: the slider moves and reports, and its
// own repaint is part of the time. Shown for information.
void BM_DragWithSlider(benchmark::State& state)
{
    TForm_Main& form = *Shown().form;
    StartLevel(form, static_cast<int>(state.range(0)));
    TimeDrag(
        state, [](int) {}, [&](int position) { form.TrackBar_I->SetPosition(position); });
}

// The toolkit's floor for the same drag: four texts of the same lengths and
// the whole plot-sized image marked, then the repaint.
void BM_DragFloor(benchmark::State& state)
{
    bench::ToolkitFloor& floor = *Shown().floor;
    bench::PaintCounter paints;
    floor.image()->installEventFilter(&paints);
    TimeDrag(
        state, [](int) {}, [&](int position) { floor.Step(position); });
    floor.image()->removeEventFilter(&paints);
    ReportPaints(state, paints, "the image never repainted");
}

void Register()
{
    const auto fixed = [](benchmark::internal::Benchmark* b, benchmark::IterationCount n) {
        b->Iterations(smoke ? 1 : n);
    };
    auto* plot = benchmark::RegisterBenchmark("PlotStep", BM_PlotStep);
    if (smoke)
        plot->Iterations(1);
    fixed(benchmark::RegisterBenchmark("WindowStep", BM_WindowStep)->UseManualTime(), 200);
    fixed(benchmark::RegisterBenchmark("NewDiagram", BM_NewDiagram)->UseManualTime(), 200);
    // One iteration is one step; 200 steps are one full drag.
    fixed(benchmark::RegisterBenchmark("DragFloor", BM_DragFloor)->UseManualTime(), 200);
    fixed(benchmark::RegisterBenchmark("Drag", BM_Drag)->ArgName("level")->DenseRange(1, 6)->UseManualTime(),
          200);
    fixed(benchmark::RegisterBenchmark("DragWithSlider", BM_DragWithSlider)
              ->ArgName("level")
              ->Arg(1)
              ->UseManualTime(),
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

    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shownWindows.reset();  // the windows go before the application object
    return failed ? 1 : 0;
}
