#pragma once

#include "models/Device.h"
#include "models/Group.h"
#include "models/IncomingRoute.h"
#include "models/Room.h"
#include "models/User.h"
#include "models/dialplan/Dialplan.h"

#include <QList>
#include <QString>

#include <functional>

namespace halix {

// What the configuration summary prints.
struct ConfigSummarySources
{
    QList<models::User> users;
    QList<models::Device> devices;
    QList<models::Room> rooms;
    QList<models::Group> groups;
    QList<models::IncomingRoute> routes;
    QList<Dialplan> dialplans;
};

class ConfigSummaryUtils
{
public:
    using Translator = std::function<QString(const QString& key)>;

    // What a hidden secret shows.
    static const QString kMask;

    // The summary text: lines joined with "\n". Passwords and voicemail codes show as kMask
    // unless `reveal`.
    static QString buildText(const ConfigSummarySources& sources, const Translator& tr, bool reveal);
};

} // namespace halix
