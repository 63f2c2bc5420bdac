// The cost of one call of the window's handlers, on services that do no
// more than the program's own: set_picture keeps a reference to the picture
// (the Qt picture box then asks for a repaint, measured in repaint_bench),
// element_lookup hands out a reference. Nothing is logged: formatting log
// lines would cost more than the handlers themselves.

#include "animation_window/tarnwick_valve.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class QuietServices : public platform::Services {
public:
    QuietServices()
    {
        for (auto& image : images)
            image = std::make_shared<const QImage>(1, 1, QImage::Format_RGB32);
    }

    void set_picture(const platform::Picture& picture) override { shown = picture; }
    void set_interval(std::int32_t milliseconds) override { interval = milliseconds; }
    platform::Picture element_lookup(std::int16_t index) override { return images.at(static_cast<std::size_t>(index)); }
    void let_pending_events_run() override {}
    void before_ending() override {}
    [[noreturn]] void end_program() override { fail("the program ended"); }
    [[noreturn]] void runtime_error(std::string_view message) override { fail(message); }

    std::array<platform::Picture, 19> images;
    platform::Picture shown;
    std::int32_t interval = 500;

private:
    [[noreturn]] static void fail(std::string_view why)
    {
        std::fprintf(stderr, "tick_bench: %.*s\n", static_cast<int>(why.size()), why.data());
        std::abort();
    }
};

// One tick after the key `key` (0 for none) was typed once, from the
// starting state: the animation running forward (no key), running backward
// ("-"), standing still ("."), or showing the colour picture ("!").
void BM_Tick(benchmark::State& state, char16_t key)
{
    QuietServices services;
    Tarnwick_Valve w(services);
    w.Form_Activate();
    if (key)
        w.Picture1_KeyPress(static_cast<std::int16_t>(key));
    for (auto _ : state) {
        w.Timer1_Timer();
        benchmark::DoNotOptimize(services.shown);
    }
    if (!services.shown)
        state.SkipWithError("no picture shown");
}
BENCHMARK_CAPTURE(BM_Tick, running_forward, u'\0');
BENCHMARK_CAPTURE(BM_Tick, running_backward, u'-');
BENCHMARK_CAPTURE(BM_Tick, standing_still, u'.');
BENCHMARK_CAPTURE(BM_Tick, colour_picture, u'!');

// A mouse move in mouse mode 0, which sets the tick interval: many come
// per second while the mouse moves over the box.
void BM_MouseMove(benchmark::State& state)
{
    QuietServices services;
    Tarnwick_Valve w(services);
    w.Form_Activate();
    float x = 1.0f;
    for (auto _ : state) {
        w.Picture1_MouseMove(0, 0, x, 7.5f);
        x = x < 14.0f ? x + 0.5f : 1.0f;
        benchmark::DoNotOptimize(services.interval);
    }
}
BENCHMARK(BM_MouseMove);

// Filling the frame table and setting the starting state, without the
// event-loop passes that the program lets run after each slot.
void BM_Activate(benchmark::State& state)
{
    QuietServices services;
    for (auto _ : state) {
        Tarnwick_Valve w(services);
        w.Form_Activate();
        benchmark::DoNotOptimize(w.frame_slot(0));
    }
}
BENCHMARK(BM_Activate);

} // namespace

BENCHMARK_MAIN();
