// The look for secrets in an answer body a console line may show (SecretMask::body) on large
// hostile bodies that repeat no secret: Base64 text in one run, JSON with an escape every few
// characters, and backslashes nested eight levels deep. The time must grow with the size of the
// body, not faster ("BigO" of each family).
#include "utils/SecretMask.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

using namespace halix;

namespace {

const SecretMask& mask()
{
    static const SecretMask shared(QStringList{QStringLiteral("W"), QStringLiteral("Zq7"), QStringLiteral("W7k%"),
                                               QStringLiteral("pässé"),
                                               QStringLiteral("Qm9vdHN0cmFw-tOkEn_8f3a91c2d4e5f60718293a4b5c6d7e")});
    return shared;
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// Base64 of random bytes, without the secret's letters (a one-letter secret would withhold it).
QByteArray base64Text(qsizetype size)
{
    QByteArray text = randomBytes(size * 3 / 4 + 3).toBase64().left(size);
    text.replace('W', 'w');
    text.replace('Z', 'z');
    return text;
}

QByteArray escapedJson(qsizetype size)
{
    QByteArray text = "{\"message\": \"";
    while (text.size() < size)
        text += "ab\\u00e7d\\n\\\"";
    return text + "\"} trailing";
}

QByteArray nestedBackslashes(qsizetype size)
{
    QByteArray unit(128, '\\');
    unit += "u0041";
    QByteArray text;
    while (text.size() < size)
        text += unit;
    return text;
}

void run(benchmark::State& state, QByteArray (*make)(qsizetype))
{
    const QByteArray body = make(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(mask().body(body));
    state.SetBytesProcessed(state.iterations() * body.size());
    state.SetComplexityN(body.size());
}

void BM_Base64Run(benchmark::State& state)
{
    run(state, base64Text);
}
void BM_EscapedJson(benchmark::State& state)
{
    run(state, escapedJson);
}
void BM_NestedBackslashes(benchmark::State& state)
{
    run(state, nestedBackslashes);
}

} // namespace

BENCHMARK(BM_Base64Run)->RangeMultiplier(4)->Range(256 << 10, 16 << 20)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_EscapedJson)->RangeMultiplier(4)->Range(256 << 10, 16 << 20)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_NestedBackslashes)
    ->RangeMultiplier(4)
    ->Range(256 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
