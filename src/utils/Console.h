#pragma once

#include <QString>
#include <QStringView>

namespace halix {

// The console lines of the application ("Erreur lors de login() ..."). They go to standard
// error through the "halix" logging category (Qt's message handler, which tests replace to
// read them). Never pass a secret (password, token, voicemail code) to it.
//
// Whatever a peer sent, a line stays short and keeps no secret: a line longer than
// kMaxLineChars keeps its head and says how much was cut, values under secret keys in the
// JSON it quotes are masked (SecretMask::maskedText), and so are the open sessions' tokens and
// typed password wherever they stand (SessionSecrets). A text is cut before it is judged: a
// line costs what it shows, whatever the size of the text it comes from.
//
// Lines are judged with what their source showed before them, as a person reads a stream: a
// source keeps at least twice the longest live secret of what it showed (kMinWindowChars at
// least), as one text and, for the JSON it quoted, field by field (the values of a key joined
// across lines, and the values at the same place of their lines joined). A line that completes a
// secret cut across them is withheld, and so are the lines that go on with it after.
class Console
{
public:
    // The name of the logging category of the lines.
    static constexpr const char* kCategory = "halix";
    // The longest line written, in characters, before the note of what was cut.
    static constexpr qsizetype kMaxLineChars = 500;
    // The longest line shown, the note of what was cut included.
    static constexpr qsizetype kMaxShownChars = kMaxLineChars + 64;

    // Sources read as one stream whatever their lines' heads say.
    // Every refused request, whatever its status.
    static inline const QString kHttpErrors = QStringLiteral("http errors");
    // The lines an event stream writes: its events and the lines it skipped.
    static inline const QString kEventStream = QStringLiteral("event stream");

    // Writes `line`; its source is that of every line written without a head.
    static void write(const QString& line);
    // Writes `head` followed by `text` as one line; the head names its source.
    static void write(const QString& head, QStringView text);
    // Writes `head` followed by `text` as one line of `source`.
    static void write(const QString& source, const QString& head, QStringView text);
    // Writes the line that reports a failure, `head` followed by `text`, as write() does, and
    // remembers it: a later line that repeats head + text shows `brief` in its place, so what a
    // failure brought (an answer's body) is printed once, and a withheld one never.
    static void writeFailure(const QString& source, const QString& head, QStringView text, const QString& brief);

    // What each source keeps of what it showed, in characters, when every live secret is shorter
    // than half of it.
    static constexpr qsizetype kMinWindowChars = 64;
    // How many sources, and fields of each, are followed at once; past that the one written
    // to longest ago is let go.
    static constexpr qsizetype kWindowSources = 64;
    static constexpr qsizetype kWindowFields = 64;
    // How many failures written are remembered (by length and hash).
    static constexpr qsizetype kRememberedFailures = 256;

    // The line as write() shows it, judged alone.
    static QString shown(const QString& line);
    // Forgets what every source showed and the failures written (a test starts so).
    static void startAnew();
};

} // namespace halix
