/*
 * Measures one white fill of a whole chart-sized image. DoNotOptimize on the pixel buffer keeps
 * the fill from being dropped as unused.
 */
#include "platform/image.h"
#include "reports/chart_surfaces.h"

#include <benchmark/benchmark.h>

namespace lumidor {
namespace {

void FillWholeChartImage(benchmark::State& state) {
    Image image = MakeImage(ChartImageWidth, ChartImageHeight);
    for (auto _ : state) {
        FillBox(image, 0, 0, image.width, image.height, White);
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(FillWholeChartImage);

} // namespace
} // namespace lumidor
