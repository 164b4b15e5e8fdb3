/*
 * Collects the shared modules of the dialplans as favourites, and gives each favourite its key,
 * order, JSON form and display text. A favourite without a module is accepted by each of these
 * methods.
 */
#include "models/Favourite.h"

#include "i18n/Translation.h"

namespace halix::models {

QString Favourite::toString() const
{
    return dialplanName + QStringLiteral(" - ") + (module ? module->name : QString());
}

namespace {
QString orderText(const ModulePtr& module)
{
    // A missing module yields a null text, which sorts before any label that is not empty.
    if (!module)
        return {};
    // A label that is set but empty is used as it is, whereas displayLabel falls back to the
    // default label.
    return module->label.value_or(module->defaultLabel());
}
} // namespace

int Favourite::compareTo(const Favourite& other) const
{
    return QString::compare(orderText(module), orderText(other.module), Qt::CaseSensitive);
}

json::Json Favourite::toJson() const
{
    json::Json object = json::Json::object();
    object["dialplanName"] = dialplanName.toStdString();
    // Without a module the key is still written, with null as its value.
    object["module"] = module ? module->toJson() : json::Json(nullptr);
    return object;
}

QString Favourite::displayLabel() const
{
    if (!module)
        return {};
    if (module->label && !module->label->isEmpty())
        return *module->label;
    return getTranslation(QStringLiteral("dialplans.modules.") + module->defaultLabel());
}

QList<Favourite> Favourite::fromDialplans(const QList<Dialplan>& dialplans)
{
    QList<Favourite> favourites;
    for (const Dialplan& dialplan : dialplans)
        for (const ModulePtr& module : dialplan.modules)
            if (module && module->shared)
                favourites.append({dialplan.name, module});
    return favourites;
}

} // namespace halix::models
