/*
 * Turns a form text into a string according to its kind, or into a message that keeps a key's
 * suffix apart.
 */
#include "utils/dialplan/ModuleFormText.h"

#include "i18n/Translation.h"
#include "utils/DateTimeUtils.h"

namespace halix {

QString ModuleFormText::resolve(const FormText& text)
{
    switch (text.kind) {
    case FormText::Kind::Plain:
        return text.text;
    case FormText::Kind::Key:
        return getTranslation(text.text) + text.suffix;
    case FormText::Kind::Duration:
        return DateTimeUtils::secondsToString(text.seconds, text.shortForm);
    }
    return text.text;
}

Message ModuleFormText::message(const FormText& text)
{
    // Only a key with a suffix needs two parts; anything else becomes a message made from the
    // single resolved string.
    if (text.kind != FormText::Kind::Key || text.suffix.isEmpty())
        return resolve(text);
    Message message(getTranslation(text.text));
    message.parts.append({text.suffix, true});
    return message;
}

} // namespace halix
