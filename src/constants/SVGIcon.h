#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace halix {

// The console's vector icons. Nothing stores an icon by its position.
enum class SVGIcon {
#define HALIX_ICON(enumerator, name, source) enumerator,
#include "constants/IconTable.h"
#undef HALIX_ICON
};

// Every icon, in alphabetical order of name.
const QList<SVGIcon>& allIcons();

// The icon's name, with underscores ("cloud_check").
QString iconName(SVGIcon icon);

// The file name stem: the name with every "_" replaced by "-" ("cloud-check").
QString iconFileName(SVGIcon icon);

// The icon's file in the resources: ":/resources/icons/" + file name stem + ".svg".
QString iconResourcePath(SVGIcon icon);

// The icon whose name (with underscores) is `name`.
std::optional<SVGIcon> iconFromName(const QString& name);

} // namespace halix
