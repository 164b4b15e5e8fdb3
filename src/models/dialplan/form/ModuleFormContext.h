#pragma once

// The site lists a module form reads, taken from the document and the holders by the caller,
// so that forms are pure functions of the module and this value.

#include "models/AccountConfig.h"
#include "models/AdminConfig.h"
#include "models/Group.h"
#include "models/InternalCode.h"
#include "models/Options.h"
#include "models/SDA.h"
#include "models/User.h"
#include "models/dialplan/Dialplan.h"
#include "models/music/OrvoMusic.h"

#include <QDate>
#include <QList>

namespace halix {

struct ModuleFormContext
{
    QList<models::User> users;
    QList<models::Group> groups;
    QList<Dialplan> dialplans;
    // The SDA numbers of the PBX parameters, in the order received.
    QList<models::SDA> sdas;
    Options options;
    // The loaded music list; empty while it loads or after it failed.
    QList<models::OrvoMusic> musics;
    // Today's date from the caller's clock (`clockProvider`).
    QDate today;
    // The day/night switch codes, in their fixed order (the caller takes them from their holder).
    QList<models::InternalCode> flipFlopCodes;

    // The lists of a site document, its PBX parameters (none before they load) and music, on
    // the day `today`.
    static ModuleFormContext fromSite(const models::AccountConfig& document,
                                      const std::optional<models::AdminConfig>& parameters,
                                      QList<models::OrvoMusic> musics, QDate today);
};

} // namespace halix
