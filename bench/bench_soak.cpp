// SPDX-License-Identifier: GPL-3.0-or-later
// Memory soak: many sweep steps and new diagrams through the real window in
// one process, with the repaint after each, and the resident memory before
// and after.
//
//   bench_soak [steps] [diagrams]      (default 100000 and 1000)
//
// The steps go as full drags (0 -> 100 -> 0) through the slider, cycling the
// six levels, one drag per level; the new diagrams are spread evenly over the
// steps. "Before" is read after one warm-up drag and one new diagram, so that
// the toolkit's one-time caches (glyphs, styles) are already in it.
#include <QCoreApplication>
#include <QLocale>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "MyGraph.h"
#include "plot_view.h"
#include "Unit_Main.h"
#include "application.h"
#include "decimal_separator.h"
#include "radio_group.h"
#include "step_samples.h"
#include "track_bar.h"

namespace {

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void runEventLoopOnce()
{
    QCoreApplication::processEvents();
}

void selectLevel(TForm_Main& form, int level)
{
    form.RadioGroup_Beleuchtung->setItemIndexSilently(level - 1);
    form.RadioGroup_BeleuchtungClick();
    runEventLoopOnce();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const long steps = argc > 1 ? std::atol(argv[1]) : 100000;
    const long diagrams = argc > 2 ? std::atol(argv[2]) : 1000;
    if (steps < 1 || diagrams < 0) {
        std::fprintf(stderr, "usage: bench_soak [steps >= 1] [diagrams >= 0]\n");
        return 2;
    }
    int qtArgc = 1;
    TApplication application(qtArgc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DecimalSeparator::reload();

    TForm_Main form;
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the main window was not exposed\n");
        return 1;
    }
    const std::vector<int> drag = bench::dragPositions();

    // Warm-up: one drag and one new diagram.
    for (int position : drag) {
        form.TrackBar_I->setPosition(position);
        runEventLoopOnce();
    }
    form.BitBtn_NeuClick();
    runEventLoopOnce();
    const long before = residentKiB();

    long diagramsDone = 0;
    int level = 1;
    std::size_t k = 0;
    for (long step = 0; step < steps; ++step) {
        form.TrackBar_I->setPosition(drag[k]);
        runEventLoopOnce();
        if (++k == drag.size()) {
            k = 0;
            level = level % 6 + 1;
            selectLevel(form, level);
        }
        // Spread the diagrams evenly: one whenever the share of steps done
        // passes the next diagram's share.
        while (diagramsDone < diagrams && (diagramsDone + 1) * steps <= (step + 1) * diagrams) {
            form.BitBtn_NeuClick();
            runEventLoopOnce();
            ++diagramsDone;
        }
    }
    const long after = residentKiB();

    std::printf("%ld sweep steps and %ld new diagrams, each followed by the repaint\n", steps,
                diagramsDone);
    std::printf("resident memory before %ld KiB, after %ld KiB, growth %ld KiB\n", before, after,
                after - before);
    std::printf("soak_rss_before_kib %ld\nsoak_rss_after_kib %ld\nsoak_rss_growth_kib %ld\n", before,
                after, after - before);
    return 0;
}
