#pragma once

#include <QString>

namespace halix {

// The console lines of the application ("Erreur lors de login() ..."). They go to standard
// error through the "halix" logging category (Qt's message handler, which tests replace to
// read them). Never pass a secret (password, token, voicemail code) to it.
//
// Whatever a peer sent, a line stays short and keeps no secret: a line longer than
// kMaxLineChars keeps its head and says how much was cut, values under secret keys in the
// JSON it quotes are masked (SecretMask::maskedText), and so are the open sessions' tokens and
// typed password wherever they stand (SessionSecrets).
class Console
{
public:
    // The name of the logging category of the lines.
    static constexpr const char* kCategory = "halix";
    // The longest line written, in characters, before the note of what was cut.
    static constexpr qsizetype kMaxLineChars = 500;
    // The longest line shown, the note of what was cut included.
    static constexpr qsizetype kMaxShownChars = kMaxLineChars + 64;

    static void write(const QString& line);
    // Writes `head` followed by `text` as one line. The text is judged with the texts written
    // after the same head just before it (kWindowLines of them, kWindowChars at most): a line
    // that completes a secret cut across them is withheld. write(line) has the empty head.
    static void write(const QString& head, const QString& text);
    static constexpr qsizetype kWindowLines = 8;
    static constexpr qsizetype kWindowChars = 2048;
    // How many heads are followed at once; past that every window starts anew.
    static constexpr qsizetype kWindowSources = 64;

    // The line as write() shows it.
    static QString shown(const QString& line);
};

} // namespace halix
