/*
 * Runs the registered benchmarks once a QApplication and the shared text measurer are in place,
 * both of which live until the run is over. An unrecognized argument ends the program with 1
 * before anything is measured.
 */
#include <QApplication>

#include "BenchSupport.h"
#include "carto/core/TextMeasure.h"
#include "carto/paint/QtTextMeasurer.h"

int main(int argc, char** argv) {
    // The map viewport is a widget: without a display it runs offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kdv::carto::QtTextMeasurer measurer;
    kdv::carto::SetSharedTextMeasurer(&measurer);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    kdv::carto::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
