// The costs of the program's own window on Qt's offscreen platform (its
// backing store is an image in memory, so the figures leave the X server
// out):
// - building Image1, which decodes the nineteen pictures over all cores, as
//   start-up does; the same decoding on one core; and what merely touching
//   fresh memory for the decoded pixels costs on this machine, in ordinary
//   pages and in the one block that start-up decodes into;
// - one repaint of Picture1 with a drawing, next to one plain copy of the
//   same 633 x 536 x 4 bytes: the least any way of putting a drawing on the
//   screen must cost.

#include "animation_window/window.h"
#include "platform/pixel_block.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>

#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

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

// Delivers the events waiting in the queue, as the event loop does: among
// them the update request that a changed picture posts, which paints it.
// (Delivering that kind of event alone would leave others to pile up in
// the queue, and searching the growing queue would be measured too.)
void paint_now() { QCoreApplication::sendPostedEvents(); }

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

std::vector<QString> picture_files()
{
    std::vector<QString> files;
    for (int e = 0; e < design::image_elements; ++e)
        files.push_back(design::image_file(e));
    return files;
}

// Image1 as the window builds it: the nineteen compiled-in pictures' headers
// read, then the pictures decoded over all cores into one block.
void BM_BuildImage1(benchmark::State& state)
{
    const auto files = picture_files();
    for (auto _ : state) {
        const platform::ImageArray images(files);
        benchmark::DoNotOptimize(images.element(0));
    }
}
BENCHMARK(BM_BuildImage1)->Unit(benchmark::kMillisecond);

// The same decoding with Qt's JPEG reader on one core.
void BM_DecodeOneCore(benchmark::State& state)
{
    const auto files = picture_files();
    for (auto _ : state)
        for (const QString& file : files)
            benchmark::DoNotOptimize(QImage(file).convertToFormat(QImage::Format_RGB32));
}
BENCHMARK(BM_DecodeOneCore)->Unit(benchmark::kMillisecond);

// The Activate handler in the window: the frame table filled from Image1,
// with a pass of the event loop after each slot, as on first activation.
void BM_FillFrameTable(benchmark::State& state)
{
    for (auto _ : state)
        window->code.Form_Activate();
}
BENCHMARK(BM_FillFrameTable)->Unit(benchmark::kMicrosecond);

// Writes one byte to each page of `bytes` of memory at `memory`.
void touch_each_page(unsigned char* memory, std::size_t bytes)
{
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    auto* p = static_cast<volatile unsigned char*>(memory);
    for (std::size_t i = 0; i < bytes; i += page)
        p[i] = 1;
}

// Writing one byte to each page of fresh memory as large as the nineteen
// decoded pictures: what the system charges for memory that a process has
// not touched yet, in ordinary pages.
void BM_FirstTouch(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (int e = 0; e < design::image_elements; ++e)
        bytes += static_cast<std::size_t>(window->Image1.element(static_cast<std::int16_t>(e))->sizeInBytes());
    for (auto _ : state) {
        void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) {
            state.SkipWithError("mmap failed");
            break;
        }
        touch_each_page(static_cast<unsigned char*>(memory), bytes);
        munmap(memory, bytes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes));
}
BENCHMARK(BM_FirstTouch)->Unit(benchmark::kMillisecond);

// The same for the images that start-up decodes into: all in one block,
// aligned for huge pages (platform/pixel_block.h).
void BM_FirstTouchOneBlock(benchmark::State& state)
{
    std::vector<QSize> sizes;
    for (int e = 0; e < design::image_elements; ++e)
        sizes.push_back(window->Image1.element(static_cast<std::int16_t>(e))->size());
    long long bytes = 0;
    for (auto _ : state) {
        std::vector<QImage> images = platform::images_in_one_block(sizes);
        if (images.empty()) {
            state.SkipWithError("no block");
            break;
        }
        for (QImage& image : images) {
            touch_each_page(image.bits(), static_cast<std::size_t>(image.sizeInBytes()));
            bytes += image.sizeInBytes();
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_FirstTouchOneBlock)->Unit(benchmark::kMillisecond);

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
