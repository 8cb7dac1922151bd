// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to first paint: starts the program (startup_app), its twin of
// plain toolkit widgets (startup_twin, the budget's baseline) and, for
// information, an empty window (startup_bare) as child processes, in turn,
// and measures for each run the wall time from the start of the child to its
// report of the first completed paint, and the child's peak resident memory
// (ru_maxrss).
//
//   bench_startup [runs]      (default 31)
//
// With a run script (scripts/run.sh, its build folder prepared by
// scripts/bench.sh so that it starts startup_app), each round also starts the
// program through that script, and the median of the ratios script / program
// taken round by round tells what the script adds to a start.
//
//   bench_startup [runs] [run script]
//
// Prints every run, then the medians and the median of the ratios program /
// twin taken round by round, and last the lines "startup_<figure> <value>"
// that scripts/bench.sh reads.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "median.h"

extern char** environ;

namespace {

// How long a child may take to report its first paint before it is given up.
constexpr int reportTimeoutMs = 120'000;

struct Run {
    double milliseconds;
    long maxRssKiB;
};

std::string ownFolder()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        std::perror("readlink /proc/self/exe");
        std::exit(2);
    }
    path[length] = '\0';
    std::string folder(path);
    return folder.substr(0, folder.rfind('/'));
}

// Starts `program` (through `shell` when that is not empty) with the write end
// of a pipe as its one argument and waits for its report of the first paint.
Run startOnce(const std::string& program, const std::string& shell = {})
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        std::perror("pipe2");
        std::exit(2);
    }
    // The child inherits only the write end.
    const int writeEnd = ::dup(fds[1]);
    ::close(fds[1]);
    const std::string fdText = std::to_string(writeEnd);
    std::vector<char*> args;
    // A cross build's programs run under a user-mode emulator, which the machine
    // need not start by itself: KENNLINIEN_EMULATOR names it (a path).
    const char* emulator = std::getenv("KENNLINIEN_EMULATOR");
    if (shell.empty() && emulator != nullptr && *emulator != '\0')
        args.push_back(const_cast<char*>(emulator));
    if (!shell.empty())
        args.push_back(const_cast<char*>(shell.c_str()));
    args.push_back(const_cast<char*>(program.c_str()));
    args.push_back(const_cast<char*>(fdText.c_str()));
    args.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // In a process group of its own, so that giving it up ends what it started too.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attributes, 0);
    const int error = ::posix_spawn(&pid, args[0], nullptr, &attributes, args.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    ::close(writeEnd);
    if (error != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", args[0], std::strerror(error));
        std::exit(2);
    }
    // A child that never reports (a program without the probe: run.sh builds
    // and starts the real program when a source changed during the benchmark)
    // must not hold the benchmark for ever: it is given up after two minutes.
    char done = 0;
    ssize_t got = -1;
    pollfd report{fds[0], POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&report, 1, reportTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready > 0) {
        do {
            got = ::read(fds[0], &done, 1);
        } while (got < 0 && errno == EINTR);
    } else {
        ::kill(-pid, SIGKILL);
        std::fprintf(stderr, "%s did not report a first paint within %d s; given up\n", program.c_str(),
                     reportTimeoutMs / 1000);
    }
    const auto painted = std::chrono::steady_clock::now();
    ::close(fds[0]);

    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) {
        std::perror("wait4");
        std::exit(2);
    }
    if (got != 1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not report a first paint (status %d)\n", program.c_str(),
                     status);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(painted - start).count(), usage.ru_maxrss};
}

}  // namespace

// Without XDG_RUNTIME_DIR every child would warn on stderr; give them one
// private folder for the run, the same for all of them.
class RuntimeFolder {
public:
    RuntimeFolder()
    {
        if (std::getenv("XDG_RUNTIME_DIR") != nullptr)
            return;
        char folder[] = "/tmp/kennlinien-bench-XXXXXX";
        if (::mkdtemp(folder) != nullptr) {
            path_ = folder;
            ::setenv("XDG_RUNTIME_DIR", folder, 1);
        }
    }
    ~RuntimeFolder()
    {
        if (!path_.empty())
            ::rmdir(path_.c_str());
    }

private:
    std::string path_;
};

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 31;
    const std::string runScript = argc > 2 ? argv[2] : "";
    if (runs < 1) {
        std::fprintf(stderr, "usage: bench_startup [runs >= 1] [run script]\n");
        return 2;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const RuntimeFolder runtimeFolder;

    // 0: the program, 1: its twin (the budget's baseline), 2: the empty
    // window (for information).
    const std::string folder = ownFolder();
    constexpr int count = 3;
    const std::string programs[count] = {folder + "/startup_app", folder + "/startup_twin",
                                         folder + "/startup_bare"};
    std::vector<double> times[count], memory[count];
    // The program's time and memory over its twin's in the same round: the
    // budget's figures. Rounds close together in time see the same load.
    std::vector<double> timeRatios, memoryRatios;
    // The start through the run script over the program's own start.
    std::vector<double> scriptTimes, scriptRatios;

    std::printf("run  program_ms  program_KiB  twin_ms  twin_KiB  bare_ms  bare_KiB\n");
    for (int run = 0; run < runs; ++run) {
        Run results[count];
        // Each run starts the three in another order.
        for (int k = 0; k < count; ++k) {
            const int i = (run + k) % count;
            results[i] = startOnce(programs[i]);
        }
        if (!runScript.empty()) {
            const Run viaScript = startOnce(runScript, "/bin/bash");
            scriptTimes.push_back(viaScript.milliseconds);
            scriptRatios.push_back(viaScript.milliseconds / results[0].milliseconds);
        }
        for (int i = 0; i < count; ++i) {
            times[i].push_back(results[i].milliseconds);
            memory[i].push_back(static_cast<double>(results[i].maxRssKiB));
        }
        timeRatios.push_back(results[0].milliseconds / results[1].milliseconds);
        memoryRatios.push_back(static_cast<double>(results[0].maxRssKiB) /
                               static_cast<double>(results[1].maxRssKiB));
        std::printf("%3d  %10.2f  %11ld  %7.2f  %8ld  %7.2f  %8ld\n", run + 1,
                    results[0].milliseconds, results[0].maxRssKiB, results[1].milliseconds,
                    results[1].maxRssKiB, results[2].milliseconds, results[2].maxRssKiB);
    }

    double ms[count], rss[count];
    for (int i = 0; i < count; ++i) {
        ms[i] = bench::medianOf(times[i]);
        rss[i] = bench::medianOf(memory[i]);
    }
    std::printf("\nmedians over %d runs each:\n", runs);
    const double timeRatio = bench::medianOf(timeRatios);
    const double memoryRatio = bench::medianOf(memoryRatios);
    std::printf("  first paint  program %.2f ms, twin %.2f ms, empty window %.2f ms;\n"
                "               program / twin in the same round %.3f\n",
                ms[0], ms[1], ms[2], timeRatio);
    std::printf("  peak RSS     program %.0f KiB, twin %.0f KiB, empty window %.0f KiB;\n"
                "               program / twin in the same round %.3f\n",
                rss[0], rss[1], rss[2], memoryRatio);
    std::printf("startup_ms %.3f\nstartup_twin_ms %.3f\nstartup_bare_ms %.3f\n", ms[0], ms[1],
                ms[2]);
    std::printf("startup_rss_kib %.0f\nstartup_twin_rss_kib %.0f\nstartup_bare_rss_kib %.0f\n",
                rss[0], rss[1], rss[2]);
    std::printf("startup_ratio %.4f\nstartup_rss_ratio %.4f\n", timeRatio, memoryRatio);
    if (!runScript.empty())
        std::printf("startup_run_script_ms %.3f\nstartup_run_script_ratio %.4f\n",
                    bench::medianOf(scriptTimes), bench::medianOf(scriptRatios));
    return 0;
}
