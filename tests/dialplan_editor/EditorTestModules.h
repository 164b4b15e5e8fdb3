/*
 * Builds modules and dialplans from plain literals, puts them into a container as the account's
 * document, and renders positions and links back as text. The builders return shared pointers that
 * a dialplan's list holds on to, so a module changed through the test's own pointer changes in
 * that list too.
 */
#pragma once

// Real module types and a site document for the editor tests.

#include "controllers/AccountConfigController.h"
#include "models/dialplan/Dialplan.h"
#include "models/dialplan/StartModule.h"
#include "models/dialplan/module/classic/wait/WaitModule.h"
#include "models/dialplan/module/conditional/day_night/DayNightModule.h"
#include "models/dialplan/module/conditional/rai/RAIModule.h"
#include "models/dialplan/module/only_out/hangup/HangupModule.h"
#include "state/Container.h"
#include "support/QtPrinters.h"

#include <QStringList>

#include <memory>

namespace halix::test {

// Null means no link, while "" gives a set but empty target; linksText shows both as empty text.
inline std::optional<QString> target(const char* name)
{
    return name ? std::optional<QString>(QString::fromLatin1(name)) : std::nullopt;
}

// The link comes before the name, so an unlinked start with another name needs an explicit nullptr
// for next.
inline ModulePtr startAt(double x, double y, const char* next = nullptr, const char* name = "Module0")
{
    auto m = std::make_shared<StartModule>(QString::fromLatin1(name), x, y);
    m->next = target(next);
    return m;
}

inline ModulePtr wait(const char* name, double x, double y, const char* next = nullptr)
{
    auto m = std::make_shared<WaitModule>(QString::fromLatin1(name), x, y);
    m->next = target(next);
    return m;
}

inline ModulePtr dayNight(const char* name, double x, double y, const char* onTrue = nullptr,
                          const char* onFalse = nullptr)
{
    auto m = std::make_shared<DayNightModule>(QString::fromLatin1(name), x, y);
    m->onTrue = target(onTrue);
    m->onFalse = target(onFalse);
    return m;
}

inline ModulePtr hangup(const char* name, double x, double y)
{
    return std::make_shared<HangupModule>(QString::fromLatin1(name), x, y);
}

inline Dialplan dialplan(const char* name, QList<ModulePtr> modules, const char* label = "Main")
{
    Dialplan d;
    d.name = QString::fromLatin1(name);
    d.label = QString::fromLatin1(label);
    d.modules = std::move(modules);
    return d;
}

// Sets a document holding these dialplans.
inline void setDocument(state::Container& container, QList<Dialplan> dialplans)
{
    auto document = std::make_shared<models::AccountConfig>();
    // The dialplans go in before the controller receives the document, so whatever reacts to
    // setValue finds them complete.
    document->dialplans.allDialPlans = std::move(dialplans);
    container.get(accountConfigControllerProvider).setValue(document);
}

// "name x,y" per module, separated by " | ".
inline QString placesText(const QList<ModulePtr>& modules)
{
    // Two modules read "Module1 60,4 | Module2 60,8".
    QStringList parts;
    for (const ModulePtr& m : modules)
        parts << QStringLiteral("%1 %2,%3").arg(m->name).arg(m->xPos).arg(m->yPos);
    return parts.join(QStringLiteral(" | "));
}

// The target of the single output of a classic module, or of "onTrue/onFalse".
inline QString linksText(const ModulePtr& m)
{
    // The slash is always there, so "Module2/" means only onTrue is linked and "/Module2" only
    // onFalse. Links kept elsewhere, such as a voice menu's allChoices, do not appear.
    if (const auto* c = dynamic_cast<const ConditionalModule*>(m.get()))
        return c->onTrue.value_or(QString()) + QLatin1Char('/') + c->onFalse.value_or(QString());
    if (const auto* c = dynamic_cast<const ClassicModule*>(m.get()))
        return c->next.value_or(QString());
    return {};
}

} // namespace halix::test
