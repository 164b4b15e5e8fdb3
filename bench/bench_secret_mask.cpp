// The look for secrets in an answer body a console line may show (SecretMask::body) on large
// hostile bodies that repeat no secret: Base64 text in one run, JSON with an escape every few
// characters, backslashes nested eight levels deep, and text in the other forms a secret is
// looked for in (hex and Base32 in one run, percent-encoding, HTML character references). The
// time must grow with the size of the body, not faster ("BigO" of each family).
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

// `unit` over and over, `size` bytes.
QByteArray repeated(const QByteArray& unit, qsizetype size)
{
    return unit.repeated(size / unit.size() + 1).left(size);
}

// The units below hold none of the mask's secrets in any form, at any alignment, so every form
// is searched to the end.
QByteArray hexText(qsizetype size)
{
    return repeated("73697465207472756e6b20686f6c64", size);
}

QByteArray base32Text(qsizetype size)
{
    return repeated("ONUXIZJAORZHK3TLEBUG63DE", size);
}

QByteArray percentText(qsizetype size)
{
    return repeated("name%3Dcaf%C3%A9+cr%C3%A8me%26", size);
}

QByteArray htmlReferencesText(qsizetype size)
{
    return repeated("caf&#233; cr&#232;me &#x20AC; ", size);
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

// A body that repeats no secret, searched in every form.
void runShown(benchmark::State& state, QByteArray (*make)(qsizetype))
{
    if (mask().body(make(64 << 10)).contains(QLatin1String("withheld"))) {
        state.SkipWithError("the body repeats a secret: its search ends early");
        return;
    }
    run(state, make);
}

void BM_HexRun(benchmark::State& state)
{
    runShown(state, hexText);
}
void BM_Base32Run(benchmark::State& state)
{
    runShown(state, base32Text);
}
void BM_PercentEncoded(benchmark::State& state)
{
    runShown(state, percentText);
}
void BM_HtmlReferences(benchmark::State& state)
{
    runShown(state, htmlReferencesText);
}

} // namespace

BENCHMARK(BM_Base64Run)->RangeMultiplier(4)->Range(256 << 10, 16 << 20)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_EscapedJson)->RangeMultiplier(4)->Range(256 << 10, 16 << 20)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_NestedBackslashes)
    ->RangeMultiplier(4)
    ->Range(256 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_HexRun)->RangeMultiplier(4)->Range(256 << 10, 16 << 20)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Base32Run)->RangeMultiplier(4)->Range(256 << 10, 16 << 20)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PercentEncoded)
    ->RangeMultiplier(4)
    ->Range(256 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_HtmlReferences)
    ->RangeMultiplier(4)
    ->Range(256 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
