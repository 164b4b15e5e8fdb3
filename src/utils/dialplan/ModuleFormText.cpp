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

} // namespace halix
