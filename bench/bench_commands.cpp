// SPDX-License-Identifier: GPL-3.0-or-later
// Device commands against the simulated board, with the real pauses, as the window runs them:
// the host record attached, and every run changing what the board holds (the values alternate),
// so the board's flash file is written by each command. For the commands of several frames the
// figure that matters is the time beyond the pauses the protocol mandates, in two parts:
//   work       what the program and the board spend outside the sleeps (frames, flash file,
//              host record, debug lines)
//   oversleep  what the system's sleeps took beyond what was asked
// The simulated board writes its flash file after the close, on a thread of its own; the time
// still left of that writing when the command has returned is shown apart (each run waits for
// it before it starts, untimed, as a user's next command would find it done).
// The counters are medians over the runs; goals.h says what is checked.
#include "bench/goals.h"

#include "device/hostrecord.h"
#include "device/keyboard.h"
#include "device/simulator/simulatedboard.h"
#include "device/transport/pause.h"
#include "keys/keynames.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The whole process, so that a writer thread's work counts too.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Where a command's time goes at the board: its open, its exchanges, its close.
class TimedAccess final : public UsbAccess
{
public:
    explicit TimedAccess(UsbAccess *inner) : m_inner(inner) {}
    void open(quint32 vendorId, quint32 productId) override
    {
        const auto start = Clock::now();
        m_inner->open(vendorId, productId);
        openMs += msSince(start);
    }
    bool exchange(const uchar *frame, quint32 length, uchar *reply, uchar *replyLength) override
    {
        const auto start = Clock::now();
        const bool ok = m_inner->exchange(frame, length, reply, replyLength);
        exchangeMs += msSince(start);
        return ok;
    }
    void close() override
    {
        const auto start = Clock::now();
        m_inner->close();
        closeMs += msSince(start);
    }
    qint32 findKeyboard(quint32 vendorId, const quint32 *productIds, quint32 count, char *name) override
    {
        return m_inner->findKeyboard(vendorId, productIds, count, name);
    }
    void getFirmwareVersion(char *version) override { m_inner->getFirmwareVersion(version); }

    double openMs = 0, exchangeMs = 0, closeMs = 0;

private:
    UsbAccess *m_inner;
};

// A fresh simulated board of the model behind the timing layer, a Keyboard with its layout and
// a host record, as the window has them (temporary folders, on the same file system as the
// user's state folder here).
struct Bench
{
    explicit Bench(const char *model)
        : board(QString::fromLatin1(model), dir.filePath(QStringLiteral("flash.json"))), timed(&board),
          record(dir.path())
    {
        UsbAccess::setCurrent(&timed);
        keyboard = std::make_unique<Keyboard>();
        keyboard->setHostRecord(&record);
        if (board.model() == QLatin1String("NR22A"))
            keyboard->createNR22AKeys();
        else
            keyboard->createPL33Keys();
        // Real sleeps, timed, so their overshoot can be told apart from the work.
        device::setSleeper([this](int ms) {
            requested += ms;
            const auto start = Clock::now();
            device::sleepUntilElapsed(ms);
            const double took = msSince(start);
            slept += took;
            oversleeps.push_back(took - ms);
        });
    }
    ~Bench()
    {
        device::setSleeper({});
        keyboard.reset();
        UsbAccess::setCurrent(nullptr);
    }

    void mark(int count, const QString &deep)
    {
        const QList<SingleKey *> keys = keyboard->usKeyList();
        for (int i = 0; i < keys.size(); ++i) {
            keys[i]->setAllowTouchConfig(i < count);
            keys[i]->setDeep(deep);
        }
    }

    QTemporaryDir dir;
    SimulatedBoard board;
    TimedAccess timed;
    HostRecord record;
    std::unique_ptr<Keyboard> keyboard;
    double requested = 0;  // ms of pauses asked for, this run
    double slept = 0;      // ms the sleeps really took, this run
    std::vector<double> oversleeps;  // ms beyond each pause, every run
};

// Runs the command once per iteration (prepare gives it its alternating values, untimed) and
// reports medians of the time beyond the mandated pauses and what it was spent on.
template<typename Prepare, typename Command>
void beyondPauses(benchmark::State &state, Bench &b, const std::string &name, bool cpuGoal,
                  Prepare prepare, Command command)
{
    std::vector<double> beyond, work, oversleep, cpu, pauses, opens, exchanges, closes, rest, written;
    int run = 0;
    for (auto _ : state) {
        // Untimed: the benchmark's clock is the manual one below. The user's next command comes
        // after the flash file of the last one is written; how long that took is shown apart.
        const auto writing = Clock::now();
        b.board.waitUntilWritten();
        if (run > 0)
            written.push_back(msSince(writing));
        prepare(*b.keyboard, run++);
        b.requested = b.slept = 0;
        b.timed.openMs = b.timed.exchangeMs = b.timed.closeMs = 0;

        const double cpuStart = cpuMs();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(command(*b.keyboard));
        const double ms = msSince(start);
        const double cpuUsed = cpuMs() - cpuStart;
        state.SetIterationTime(ms / 1000.0);

        const double req = b.requested;
        pauses.push_back(req);
        beyond.push_back(100.0 * (ms - req) / req);
        work.push_back(100.0 * (ms - b.slept) / req);
        oversleep.push_back(100.0 * (b.slept - req) / req);
        cpu.push_back(100.0 * cpuUsed / ms);
        opens.push_back(b.timed.openMs);
        exchanges.push_back(b.timed.exchangeMs);
        closes.push_back(b.timed.closeMs);
        rest.push_back(ms - b.slept - b.timed.openMs - b.timed.exchangeMs - b.timed.closeMs);
    }
    CommandFigures f;
    f.name = name;
    f.runs = int(beyond.size());
    f.pausesMs = median(pauses);
    f.beyondPct = median(beyond);
    f.workPct = median(work);
    f.oversleepPct = median(oversleep);
    f.oversleepPerPauseMs = median(b.oversleeps);
    f.pauses = int(b.oversleeps.size());
    f.cpuPct = median(cpu);
    f.cpuGoal = cpuGoal;
    f.openMs = median(opens);
    f.exchangesMs = median(exchanges);
    f.closeMs = median(closes);
    f.restMs = median(rest);
    f.writtenAfterMs = median(written);
    recordCommand(f);

    state.counters["pauses_ms"] = f.pausesMs;
    state.counters["beyond_pct"] = f.beyondPct;
    state.counters["work_pct"] = f.workPct;
    state.counters["oversleep_pct"] = f.oversleepPct;
    state.counters["oversleep_per_pause_ms"] = f.oversleepPerPauseMs;
    state.counters["cpu_pct"] = f.cpuPct;
}

// Two sets of values taken in turn, so that every run changes the board.
const char *travelOf(int run) { return run % 2 ? "1.30" : "1.20"; }

void BM_triggleDepthCommand(benchmark::State &state, const char *model)
{
    Bench b(model);
    const int keys = b.keyboard->usKeyList().size();
    beyondPauses(state, b, std::string("triggleDepthCommand, all keys, ") + model, false,
                 [&b, keys](Keyboard &, int run) { b.mark(keys, QString::fromLatin1(travelOf(run))); },
                 [](Keyboard &k) { return k.triggleDepthCommand(); });
}

// keys: how many keys, from the first; 0 for all.
void BM_setRtModeCommand(benchmark::State &state, const char *model, int keys)
{
    Bench b(model);
    const int count = keys ? keys : b.keyboard->usKeyList().size();
    b.mark(count, QStringLiteral("2.00"));
    const bool all = keys == 0;
    const std::string name = std::string("setRtModeCommand, ") + (all ? "all keys, " : "one key, ") + model;
    int run = 0;
    // The CPU goal is on the longest command, every key of the full-size board.
    beyondPauses(state, b, name, all && std::string(model) == "NR22A",
                 [&run](Keyboard &, int r) { run = r; },
                 [&run](Keyboard &k) {
                     return run % 2 ? k.setRtModeCommand(QStringLiteral("0.40"), QStringLiteral("0.50"), QStringLiteral("0.20"))
                                    : k.setRtModeCommand(QStringLiteral("0.30"), QStringLiteral("0.30"), QStringLiteral("0.10"));
                 });
}

void BM_multiCodeCommand(benchmark::State &state, const char *model)
{
    Bench b(model);
    b.mark(1, QStringLiteral("2.00"));
    const QVariantMap maps[2] = {
        {{"aimKey", 41}, {"key1", "A"}, {"key2", "B"}, {"key3", "Escape"}, {"key4", "WWW Favorites"}, {"key5", "→"}, {"key6", "0"}},
        {{"aimKey", 41}, {"key1", "C"}, {"key2", "0"}, {"key3", "Tab"}, {"key4", "0"}, {"key5", "←"}, {"key6", "Z"}},
    };
    int run = 0;
    beyondPauses(state, b, std::string("multiCodeCommand, one key, ") + model, false,
                 [&run](Keyboard &, int r) { run = r; },
                 [&run, &maps](Keyboard &k) { return k.multiCodeCommand(maps[run % 2]); });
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
    SimulatedBoard other(QStringLiteral("NR22A"), b.board.flashPath());
    for (auto _ : state)
        benchmark::DoNotOptimize(other.state());
}

void BM_simulatedFlashWrite(benchmark::State &state)
{
    Bench b("NR22A");
    SimulatedBoard::State st = b.board.state();
    int run = 0;
    for (auto _ : state) {
        st.current.travels[0] = quint16(100 + (run++ % 2));
        b.board.setState(st);
    }
}

constexpr int kRuns = 15;

} // namespace

BENCHMARK_CAPTURE(BM_triggleDepthCommand, TX11A_68keys, "TX11A")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK_CAPTURE(BM_triggleDepthCommand, NR22A_104keys, "NR22A")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK_CAPTURE(BM_setRtModeCommand, TX11A_1key, "TX11A", 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK_CAPTURE(BM_setRtModeCommand, NR22A_1key, "NR22A", 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK_CAPTURE(BM_setRtModeCommand, TX11A_68keys, "TX11A", 0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK_CAPTURE(BM_setRtModeCommand, NR22A_104keys, "NR22A", 0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK_CAPTURE(BM_multiCodeCommand, TX11A, "TX11A")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK_CAPTURE(BM_multiCodeCommand, NR22A, "NR22A")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_getConfigurationInfo)->ArgName("multiCodeKeys")->Arg(0)->Arg(10)->Arg(104)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_keyNameToCode)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_keyCodeToName)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_simulatedFlashRead)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_simulatedFlashWrite)->UseRealTime()->Unit(benchmark::kMicrosecond);
