#pragma once

#include <QString>

#include <functional>

namespace halix {

// The console lines of the application ("Erreur lors de login() ..."). They go to standard
// error through the "halix" logging category; tests replace the sink to read them.
// Never pass a secret (password, token, voicemail code) to it.
class Console
{
public:
    using Sink = std::function<void(const QString& line)>;

    static void write(const QString& line);

    // Replaces the sink; returns the previous one. An empty sink restores the default.
    static Sink setSink(Sink sink);
};

} // namespace halix
