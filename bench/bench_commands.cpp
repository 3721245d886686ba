// Device commands against the simulated board, with the real pauses. For the commands of several
// frames the figure that matters is the time beyond the pauses the protocol mandates:
//   beyond_ms   wall time per command minus its mandated pauses (frames, board, oversleep)
//   beyond_pct  the same as a share of the mandated pauses (target: under 1 %)
//   oversleep_ms  the part of beyond_ms the system's sleeps took beyond what was asked
//   work_pct    beyond_pct without the oversleep: the command's own frames and the board
#include "device/keyboard.h"
#include "device/transport/pause.h"
#include "device/simulator/simulatedboard.h"
#include "keys/keynames.h"

#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A fresh simulated board of the model as the current backend, and a Keyboard with its layout.
struct Bench
{
    explicit Bench(const char *model)
        : board(QString::fromLatin1(model), dir.filePath(QStringLiteral("flash.json")))
    {
        UsbAccess::setCurrent(&board);
        keyboard = std::make_unique<Keyboard>();
        if (board.model() == QLatin1String("NR22A"))
            keyboard->createNR22AKeys();
        else
            keyboard->createPL33Keys();
        // Real sleeps, timed, so their overshoot can be told apart from the work.
        device::setSleeper([this](int ms) {
            requested += ms;
            const auto start = Clock::now();
            device::sleepUntilElapsed(ms);
            slept += msSince(start);
        });
    }
    ~Bench()
    {
        device::setSleeper({});
        keyboard.reset();
        UsbAccess::setCurrent(nullptr);
    }

    void markAll()
    {
        for (SingleKey *k : keyboard->usKeyList()) {
            k->setAllowTouchConfig(true);
            k->setDeep(QStringLiteral("1.20"));
        }
    }

    QTemporaryDir dir;
    SimulatedBoard board;
    std::unique_ptr<Keyboard> keyboard;
    double requested = 0;  // ms of pauses asked for
    double slept = 0;      // ms the sleeps really took
};

// Runs the command once per iteration and reports its time beyond the mandated pauses.
template<typename Command>
void beyondPauses(benchmark::State &state, Bench &b, Command command)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(command(*b.keyboard));
        const double ms = msSince(start);
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    const double n = double(state.iterations());
    state.counters["pauses_ms"] = b.requested / n;
    state.counters["beyond_ms"] = (total - b.requested) / n;
    state.counters["beyond_pct"] = 100.0 * (total - b.requested) / b.requested;
    state.counters["oversleep_ms"] = (b.slept - b.requested) / n;
    state.counters["work_pct"] = 100.0 * (total - b.slept) / b.requested;
}

void BM_triggleDepthCommand(benchmark::State &state, const char *model)
{
    Bench b(model);
    b.markAll();
    beyondPauses(state, b, [](Keyboard &k) { return k.triggleDepthCommand(); });
}

void BM_setRtModeCommand(benchmark::State &state, const char *model)
{
    Bench b(model);
    b.markAll();
    beyondPauses(state, b, [](Keyboard &k) {
        return k.setRtModeCommand(QStringLiteral("0.30"), QStringLiteral("0.30"), QStringLiteral("0.10"));
    });
}

void BM_multiCodeCommand(benchmark::State &state, const char *model)
{
    Bench b(model);
    b.keyboard->usKeyList()[0]->setAllowTouchConfig(true);
    const QVariantMap map{{"aimKey", 41}, {"key1", "A"}, {"key2", "B"}, {"key3", "Escape"},
                          {"key4", "WWW Favorites"}, {"key5", "→"}, {"key6", "0"}};
    beyondPauses(state, b, [&map](Keyboard &k) { return k.multiCodeCommand(map); });
}

// The summary of the full-size board with the first multiCodeKeys keys bound.
void BM_getConfigurationInfo(benchmark::State &state)
{
    Bench b("NR22A");
    const int bound = int(state.range(0));
    SimulatedBoard::State st = b.board.state();
    const auto keys = b.keyboard->usKeyList();
    for (int i = 0; i < bound; ++i) {
        st.current.keyModes[size_t(i)] = protocol::byte(protocol::KeyMode::MultiCode);
        st.current.multiCodes[keys[i]->scanCode()] = {0x04, 0x05, 0x00, 0x29, 0xF1, 0x4F, 0x06};
    }
    b.board.setState(st);
    b.keyboard->getKeyDepthValue();
    int entries = 0;
    for (auto _ : state) {
        const QVariantList info = b.keyboard->getConfigurationInfo();
        entries = info.value(0).toMap().size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = entries;
}

void BM_keyNameToCode(benchmark::State &state)
{
    const QString name = QStringLiteral("WWW Favorites");
    keyNameToCode(name);  // the table is read once, before timing
    for (auto _ : state)
        benchmark::DoNotOptimize(keyNameToCode(name));
}

void BM_keyCodeToName(benchmark::State &state)
{
    keyCodeToName(0);
    int code = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(keyCodeToName(code));
        code = (code + 1) & 0xFF;
    }
}

// What the simulated board itself costs a command: one read of its flash file at the outermost
// open, one write at the close when something changed.
void BM_simulatedFlashRead(benchmark::State &state)
{
    Bench b("NR22A");
    b.board.setState(b.board.state());  // the file exists from here on
    for (auto _ : state)
        benchmark::DoNotOptimize(b.board.state());
}

void BM_simulatedFlashWrite(benchmark::State &state)
{
    Bench b("NR22A");
    const SimulatedBoard::State st = b.board.state();
    for (auto _ : state)
        b.board.setState(st);
}

} // namespace

BENCHMARK_CAPTURE(BM_triggleDepthCommand, TX11A_68keys, "TX11A")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_triggleDepthCommand, NR22A_104keys, "NR22A")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_setRtModeCommand, TX11A_68keys, "TX11A")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_setRtModeCommand, NR22A_104keys, "NR22A")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_multiCodeCommand, TX11A, "TX11A")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_multiCodeCommand, NR22A, "NR22A")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_getConfigurationInfo)->ArgName("multiCodeKeys")->Arg(0)->Arg(10)->Arg(104)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_keyNameToCode)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_keyCodeToName)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_simulatedFlashRead)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_simulatedFlashWrite)->UseRealTime()->Unit(benchmark::kMicrosecond);
