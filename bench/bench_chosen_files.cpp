// The check of a chosen file on hostile input, as the interface thread runs it before an import or
// an upload: a link to /dev/zero, a named pipe, a 1 GB file, a CSV of a million lines, and the
// largest picture a photo may be (4096 x 4096 pixels), which a worker thread decodes. The time is
// the whole check; "longest_stall_ms" the longest time the interface thread went without turning
// its event loop meanwhile; "peak_rss_mb" the process's peak resident memory after the case.
#include "utils/ChosenFileUtils.h"

#include "StallMeter.h"

#include <QCoroTask>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace halix;

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QString zeroLink()
{
    const QString path = folder().filePath(QStringLiteral("zero.csv"));
    QFile::link(QStringLiteral("/dev/zero"), path);
    return path;
}

QString pipe()
{
    const QString path = folder().filePath(QStringLiteral("pipe.csv"));
    ::mkfifo(QFile::encodeName(path).constData(), 0600);
    return path;
}

QString gigabyte()
{
    const QString path = folder().filePath(QStringLiteral("large.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.resize(1024ll * 1024 * 1024);
    return path;
}

QString millionLines()
{
    const QString path = folder().filePath(QStringLiteral("lines.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray text;
    for (int i = 0; i < 1000000; ++i)
        text += QByteArray::number(i) + ",v\n";
    file.write(text);
    return path;
}

// A megabyte of line feeds: within the size limit, over the row limit.
QString megabyteOfRows()
{
    const QString path = folder().filePath(QStringLiteral("rows.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(1024 * 1024, '\n'));
    return path;
}

QString largestPhoto()
{
    const QString path = folder().filePath(QStringLiteral("photo.png"));
    QImage picture(4096, 4096, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    picture.save(path, "PNG");
    return path;
}

void BM_Check(benchmark::State& state, QString (*make)(), ChosenFilePurpose purpose)
{
    static int argc = 1;
    static char name[] = "bench_chosen_files";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
    const QString path = make();
    bool refused = false;
    double longest = 0;
    for (auto _ : state) {
        // The check runs as an import or an upload runs it, and the meter tells how long the
        // interface thread was held.
        StallMeter meter;
        auto checking = [](QString file, ChosenFilePurpose use, bool* done, bool* refusedOut) -> QCoro::Task<> {
            try {
                co_await ChosenFileUtils::read(file, use);
            } catch (const ChosenFileError&) {
                *refusedOut = true;
            }
            *done = true;
        };
        bool done = false;
        QCoro::Task<> task = checking(path, purpose, &done, &refused);
        longest = std::max(longest, meter.runUntil([&] { return done; }));
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["refused"] = refused ? 1 : 0;
    state.counters["peak_rss_mb"] = peakMegabytes();
}

BENCHMARK_CAPTURE(BM_Check, DevZeroLink, zeroLink, ChosenFilePurpose::menuCsv)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Check, NamedPipe, pipe, ChosenFilePurpose::menuCsv)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Check, OneGigabyte, gigabyte, ChosenFilePurpose::menuCsv)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Check, MillionLines, millionLines, ChosenFilePurpose::menuCsv)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Check, MegabyteOfRows, megabyteOfRows, ChosenFilePurpose::menuCsv)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Check, PhotoOfAGigabyte, gigabyte, ChosenFilePurpose::photo)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Check, LargestPhoto, largestPhoto, ChosenFilePurpose::photo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
