/*
 * Turns the icon table into code by including it with different meanings of HALIX_ICON. Names and
 * list thus follow the order of the enumerators, and file names and resource paths are derived
 * from the names.
 */
#include "constants/SVGIcon.h"

namespace halix {

namespace {
const char* const kIconNames[] = {
#define HALIX_ICON(enumerator, name, source) name,
#include "constants/IconTable.h"
#undef HALIX_ICON
};
} // namespace

const QList<SVGIcon>& allIcons()
{
    static const QList<SVGIcon> icons = {
#define HALIX_ICON(enumerator, name, source) SVGIcon::enumerator,
#include "constants/IconTable.h"
#undef HALIX_ICON
    };
    return icons;
}

QString iconName(SVGIcon icon)
{
    // The enumerator's value is the index, which holds because both come from the same table.
    return QString::fromLatin1(kIconNames[static_cast<int>(icon)]);
}

QString iconFileName(SVGIcon icon)
{
    return iconName(icon).replace(QLatin1Char('_'), QLatin1Char('-'));
}

QString iconResourcePath(SVGIcon icon)
{
    return QStringLiteral(":/resources/icons/") + iconFileName(icon) + QStringLiteral(".svg");
}

std::optional<SVGIcon> iconFromName(const QString& name)
{
    // Compares with underscores: "cloud_check" can match, "cloud-check" cannot.
    for (SVGIcon icon : allIcons()) {
        if (iconName(icon) == name)
            return icon;
    }
    return std::nullopt;
}

} // namespace halix
