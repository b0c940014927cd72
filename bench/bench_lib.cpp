// Validation of taxpayer numbers and parsing of coordinate texts over 1,000,000 values each.

#include <benchmark/benchmark.h>

#include <QStringList>
#include <random>

#include "core/lib/UCoordenadas.h"
#include "core/lib/UDocumentos.h"
#include "platform/base/MessageService.h"

namespace {

// With a million values per iteration, the milliseconds reported read directly as nanoseconds per
// value: 50 ms is 50 ns each.
constexpr int kValues = 1'000'000;

// Answers every box silently, so a refused number costs what the check costs.
class SilentMessages final : public kdv::ui::MessageService {
public:
    kdv::ui::MsgButton show(const kdv::ui::MessageRequest&) override {
        return kdv::ui::MsgButton::Ok;
    }
};

// Numbers with their right check digits, one in ten spoiled.
QStringList documents(int baseDigits) {
    // The fixed seed gives the same list on every run of a build, so timings compare like with
    // like.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> digit(0, 9);
    QStringList list;
    list.reserve(kValues);
    for (int i = 0; i < kValues; ++i) {
        QString base;
        for (int d = 0; d < baseDigits; ++d)
            base += QChar(u'0' + digit(random));
        // The check digits are handled as one number: nine base digits select the CPF routine, any
        // other count the CNPJ one.
        int check = baseDigits == 9 ? kdv::DigitoCPF(base) : kdv::DigitoCNPJ(base);
        // Adding one modulo 100 always changes the pair yet keeps it within two digits: 99 becomes
        // 0, written as "00".
        if (i % 10 == 0)
            check = (check + 1) % 100;
        // Zero padding keeps the length constant, 11 characters for nine base digits and 14 for
        // twelve; a check of 7 is appended as "07".
        list << base + QStringLiteral("%1").arg(check, 2, 10, QChar(u'0'));
    }
    return list;
}

QStringList coordinates(bool longitude) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> degrees(longitude ? -180 : -90, longitude ? 180 : 90);
    QStringList list;
    list.reserve(kValues);
    for (int i = 0; i < kValues; ++i)
        list << (longitude ? kdv::GrausParaLongitude(degrees(random))
                           : kdv::GrausParaLatitude(degrees(random)));
    return list;
}

template <typename Check>
void runOver(benchmark::State& state, const QStringList& values, Check check) {
    SilentMessages silent;
    kdv::ui::MessageService::install(&silent);
    for (auto _ : state) {
        int accepted = 0;
        for (const QString& value : values)
            accepted += check(value);
        // Without this use of the count, the optimiser could drop the checks being timed.
        benchmark::DoNotOptimize(accepted);
    }
    // The installed pointer refers to a local object, so it is cleared before that object goes out
    // of scope.
    kdv::ui::MessageService::install(nullptr);
    state.SetItemsProcessed(state.iterations() * values.size());
}

void BM_ValidaCPF(benchmark::State& state) {
    // Static because the library may call this function several times while settling the iteration
    // count; the list is built once, outside the timed loop.
    static const QStringList values = documents(9);
    runOver(state, values, [](const QString& v) { return kdv::ValidaCPF(v); });
}

void BM_ValidaCNPJ(benchmark::State& state) {
    static const QStringList values = documents(12);
    runOver(state, values, [](const QString& v) { return kdv::ValidaCNPJ(v); });
}

void BM_LatitudeParaGraus(benchmark::State& state) {
    static const QStringList values = coordinates(false);
    // The comparison just yields something to count; negative degrees are generated too, so the
    // total is not a tally of successful parses.
    runOver(state, values, [](const QString& v) { return kdv::LatitudeParaGraus(v) > 0; });
}

void BM_LongitudeParaGraus(benchmark::State& state) {
    static const QStringList values = coordinates(true);
    runOver(state, values, [](const QString& v) { return kdv::LongitudeParaGraus(v) > 0; });
}

void BM_ValidaLatitude(benchmark::State& state) {
    static const QStringList values = coordinates(false);
    runOver(state, values, [](const QString& v) { return kdv::ValidaLatitude(v, false); });
}

}  // namespace

BENCHMARK(BM_ValidaCPF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidaCNPJ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LatitudeParaGraus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongitudeParaGraus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidaLatitude)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
