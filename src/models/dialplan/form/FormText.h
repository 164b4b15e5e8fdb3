#pragma once

#include <QString>

namespace halix {

// A text of a form, kept free of the interface language: ready text, a translation key (with
// ready text after it), or a number of seconds written as a duration. The view and the form
// printer resolve it in the language in effect.
struct FormText
{
    enum class Kind { Plain, Key, Duration };

    Kind kind = Kind::Plain;
    // Plain: the text; Key: the translation key.
    QString text;
    // Key: ready text put after the translation (" - Sales", " 3").
    QString suffix;
    // Duration: the seconds and the unit form.
    qint64 seconds = 0;
    bool shortForm = false;

    static FormText plain(QString text) { return {Kind::Plain, std::move(text), {}, 0, false}; }
    static FormText key(QString key, QString suffix = {})
    {
        return {Kind::Key, std::move(key), std::move(suffix), 0, false};
    }
    static FormText duration(qint64 seconds, bool shortForm) { return {Kind::Duration, {}, {}, seconds, shortForm}; }

    friend bool operator==(const FormText&, const FormText&) = default;
};

} // namespace halix
