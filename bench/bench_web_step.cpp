// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's step as the page calls it, natively: kl_slider_step and the
// changed pixels (kl_take_changed), over sweeps 0 .. 100 .. 0 of level 1.
// bench/web/wasm_step.mjs times the very same calls in the WebAssembly
// module under Node.js; scripts/bench.sh runs both in turns, this one from
// the portable (MPFR) tree, the back end the WebAssembly module has.
//
//   bench_web_step [samples]     (default 15)
//
// Each sample times enough sweeps to last about 20 ms; prints the line
// "median_us <median time of one step over the samples>".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "median.h"
#include "web_core.h"

namespace {

// One sweep up and down: 200 steps, each with its changed pixels taken.
void sweep()
{
    for (int position = 1; position <= 100; ++position) {
        kl_slider_step(position, ",");
        kl_take_changed(0);
    }
    for (int position = 99; position >= 0; --position) {
        kl_slider_step(position, ",");
        kl_take_changed(0);
    }
}

double secondsOf(int sweeps)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < sweeps; ++i)
        sweep();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    kl_start(",");
    kl_take_changed(0);
    // As many sweeps as last about 20 ms; then a warm-up of about 0.2 s, as
    // the WebAssembly twin has.
    int sweeps = 1;
    while (secondsOf(sweeps) < 0.02 && sweeps < (1 << 20))
        sweeps *= 2;
    for (int i = 0; i < 10; ++i)
        secondsOf(sweeps);
    std::vector<double> perStep;
    for (int i = 0; i < samples; ++i)
        perStep.push_back(secondsOf(sweeps) * 1e6 / (200.0 * sweeps));
    std::printf("median_us %.4f\n", bench::medianOf(perStep));
    return 0;
}
