// The look for secrets in an answer body a console line may show (SecretMask::body) on large
// hostile bodies that repeat no secret: Base64 text in one run, JSON with an escape every few
// characters, backslashes nested eight levels deep, and text in the other forms a secret is
// looked for in (hex and Base32 in one run, hex bytes apart and 0x lists, percent-encoding and
// percent-encoding of it, quoted-printable, \x and octal escapes, HTML references numeric and
// named, Base64 in lines of 76), each decoded text searched again in every form; text the search
// folds (fullwidth letters, zero-width spaces, soft hyphens, line breaks, letters spaced out);
// and units that each decode in several forms, past the decoding budget. The time must grow with
// the size of the body, not faster ("BigO" of each family). Besides, the forms of a session's
// secrets computed anew.
#include "utils/SecretMask.h"
#include "utils/SecretPatterns.h"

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

// The same without the one-letter secret, which nearly any decoded text holds somewhere: a search
// for these goes through every form of a harmless text to the end.
const SecretMask& longerSecretsMask()
{
    static const SecretMask shared(QStringList{QStringLiteral("Zq7"), QStringLiteral("W7k%"), QStringLiteral("pässé"),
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

QByteArray hexApartText(qsizetype size)
{
    return repeated("73 69 74 65 20 74 72 75 6e 6b 3a 68 6f 6c 64 3a ", size);
}

QByteArray hexListText(qsizetype size)
{
    return repeated("0x73,0x69,0x74,0x65, 0x20, 0x74,0x72,0x75,0x6e,0x6b, ", size);
}

QByteArray percentOfPercentText(qsizetype size)
{
    return repeated("name%253Dcaf%25C3%25A9+cr%25C3%25A8me%2526", size);
}

QByteArray quotedPrintableText(qsizetype size)
{
    return repeated("caf=C3=A9 cr=C3=A8me br=C3=BBl=C3=A9e=\r\n", size);
}

QByteArray backslashEscapesText(qsizetype size)
{
    return repeated("b'caf\\xc3\\xa9 cr\\303\\250me' ", size);
}

QByteArray htmlNamedText(qsizetype size)
{
    return repeated("caf&eacute; &amp; cr&egrave;me &lt;b&gt; &amp;#233; ", size);
}

// Base64 of random bytes in lines of 76 characters.
QByteArray base64LinesText(qsizetype size)
{
    const QByteArray text = base64Text(size);
    QByteArray lines;
    for (qsizetype at = 0; at < text.size() && lines.size() < size; at += 76)
        lines += text.mid(at, 76) + "\r\n";
    return lines.left(size);
}

// Text read folded: in NFKC without format characters, without line breaks, as a skeleton.
QByteArray foldedText(qsizetype size)
{
    return repeated("R\xc3\xa9ponse \xef\xbd\x86\xef\xbd\x95\xef\xbd\x8c\xef\xbd\x8c zero\xe2\x80\x8bwidth "
                    "soft\xc2\xadhyphen line\r\n  break ",
                    size);
}

QByteArray spacedLetters(qsizetype size)
{
    return repeated("a b c 7 k p - q 2 x . ", size);
}

// Units that each decode in five forms and more: a text of them is withheld once their readings
// pass the budget.
QByteArray decodingHeavyText(qsizetype size)
{
    return repeated(QByteArray(1000, 'V') + "%41=41\\x41&amp;\\n+", size);
}

void run(benchmark::State& state, QByteArray (*make)(qsizetype), const SecretMask& secrets = mask())
{
    const QByteArray body = make(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(secrets.body(body));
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
    if (longerSecretsMask().body(make(64 << 10)).contains(QLatin1String("withheld"))) {
        state.SkipWithError("the body repeats a secret: its search ends early");
        return;
    }
    run(state, make, longerSecretsMask());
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

void BM_HexApart(benchmark::State& state)
{
    runShown(state, hexApartText);
}
void BM_HexList(benchmark::State& state)
{
    runShown(state, hexListText);
}
void BM_PercentOfPercent(benchmark::State& state)
{
    runShown(state, percentOfPercentText);
}
void BM_QuotedPrintable(benchmark::State& state)
{
    runShown(state, quotedPrintableText);
}
void BM_BackslashEscapes(benchmark::State& state)
{
    runShown(state, backslashEscapesText);
}
void BM_HtmlNamed(benchmark::State& state)
{
    runShown(state, htmlNamedText);
}
void BM_Base64Lines(benchmark::State& state)
{
    run(state, base64LinesText);
}
void BM_FoldedText(benchmark::State& state)
{
    runShown(state, foldedText);
}
void BM_SpacedLetters(benchmark::State& state)
{
    runShown(state, spacedLetters);
}
void BM_DecodingHeavy(benchmark::State& state)
{
    run(state, decodingHeavyText, longerSecretsMask());
}

// The forms of a session's secrets (two tokens and a password), computed when the secrets change.
void BM_SecretFormsBuilt(benchmark::State& state)
{
    const QStringList secrets{QStringLiteral("Qm9vdHN0cmFw-tOkEn_8f3a91c2d4e5f60718293a4b5c6d7e"),
                              QStringLiteral("2497fb0be64a464ef94d1850bb2a1de96fa1ec2bce98267c"),
                              QStringLiteral("p\u00e4ssw\u00f6rd!")};
    for (auto _ : state)
        benchmark::DoNotOptimize(SecretPatterns(secrets));
}

// Bodies from 256 KiB to 16 MiB.
void sized(benchmark::internal::Benchmark* bench)
{
    bench->RangeMultiplier(4)->Range(256 << 10, 16 << 20)->Unit(benchmark::kMillisecond)->Complexity();
}

} // namespace

BENCHMARK(BM_Base64Run)->Apply(sized);
BENCHMARK(BM_EscapedJson)->Apply(sized);
BENCHMARK(BM_NestedBackslashes)->Apply(sized);
BENCHMARK(BM_HexRun)->Apply(sized);
BENCHMARK(BM_Base32Run)->Apply(sized);
BENCHMARK(BM_PercentEncoded)->Apply(sized);
BENCHMARK(BM_HtmlReferences)->Apply(sized);
BENCHMARK(BM_HexApart)->Apply(sized);
BENCHMARK(BM_HexList)->Apply(sized);
BENCHMARK(BM_PercentOfPercent)->Apply(sized);
BENCHMARK(BM_QuotedPrintable)->Apply(sized);
BENCHMARK(BM_BackslashEscapes)->Apply(sized);
BENCHMARK(BM_HtmlNamed)->Apply(sized);
BENCHMARK(BM_Base64Lines)->Apply(sized);
BENCHMARK(BM_FoldedText)->Apply(sized);
BENCHMARK(BM_SpacedLetters)->Apply(sized);
BENCHMARK(BM_DecodingHeavy)->Apply(sized);
BENCHMARK(BM_SecretFormsBuilt)->Unit(benchmark::kMillisecond);
