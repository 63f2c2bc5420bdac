// One repaint of Picture1 with a drawing, in the program's own window on
// Qt's offscreen platform (its backing store is an image in memory, so the
// figure is the painting itself, with no X server), next to one plain copy
// of the same 633 x 536 x 4 bytes: the least any way of putting a drawing on
// the screen must cost.

#include "animation_window/window.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

Window* window = nullptr;

// Counts the paint events of a widget and the pixels they cover.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }

    long long paints = 0;
    long long pixels = 0;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += static_cast<long long>(r.width()) * r.height();
        }
        return false;
    }
};

// Paints what is waiting to be painted, as the event loop does when it
// comes to the update request that a changed picture posts.
void paint_now() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

void report(benchmark::State& state, const PaintCounter& counter)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["paints"] = static_cast<double>(counter.paints) / n;
    state.counters["painted_px"] = static_cast<double>(counter.pixels) / n;
    if (counter.paints < state.iterations())
        state.SkipWithError("a picture change was not painted");
}

// Two drawings shown in turn: showing the same picture again paints nothing.
void BM_Repaint(benchmark::State& state)
{
    const platform::Picture drawings[2] = {window->Image1.element(1), window->Image1.element(2)};
    PaintCounter counter(&window->Picture1);
    int i = window->Picture1.picture() == drawings[1] ? 1 : 0; // first a change
    for (auto _ : state) {
        window->Picture1.set_picture(drawings[i ^= 1]);
        paint_now();
    }
    report(state, counter);
    state.SetBytesProcessed(state.iterations() * drawings[0]->sizeInBytes());
}
BENCHMARK(BM_Repaint);

// The same pixels copied from the decoded drawing into a buffer of the same
// size, again taking the two drawings in turn.
void BM_CopyPixels(benchmark::State& state)
{
    const platform::Picture drawings[2] = {window->Image1.element(1), window->Image1.element(2)};
    const auto bytes = static_cast<std::size_t>(drawings[0]->sizeInBytes());
    const auto target = std::make_unique<unsigned char[]>(bytes);
    int i = 0;
    for (auto _ : state) {
        std::memcpy(target.get(), drawings[i ^= 1]->constBits(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes));
}
BENCHMARK(BM_CopyPixels);

// A whole tick of the running animation in the window: the handler, the
// picture box's request and the repaint it causes.
void BM_TickInWindow(benchmark::State& state)
{
    PaintCounter counter(&window->Picture1);
    for (auto _ : state) {
        window->code.Timer1_Timer();
        paint_now();
    }
    report(state, counter);
}
BENCHMARK(BM_TickInWindow);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QApplication app(qt_argc, argv);

    Window w;
    window = &w;
    w.Timer1.set_interval(0); // the benchmarks drive the ticks themselves
    w.show();
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        paint_now();
    }
    if (!w.code.frame_slot(1)) // the offscreen platform may not activate the window
        w.code.Form_Activate();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
