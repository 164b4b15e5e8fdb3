#pragma once

#include <QString>

namespace halix {

// The console lines of the application ("Erreur lors de login() ..."). They go to standard
// error through the "halix" logging category (Qt's message handler, which tests replace to
// read them). Never pass a secret (password, token, voicemail code) to it.
class Console
{
public:
    // The name of the logging category of the lines.
    static constexpr const char* kCategory = "halix";

    static void write(const QString& line);
};

} // namespace halix
