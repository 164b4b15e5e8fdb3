/*
 * Holds a constant list of five codes, "*21" to "*25", numbered "1" to "5", filled in at
 * construction without reading the site document.
 */
#pragma once

#include "models/InternalCode.h"
#include "state/Container.h"
#include "state/Holder.h"

#include <QList>

namespace halix {

// The five fixed message recording codes; `dialplan` carries the number shown beside each.
class MessageRecordingCodeController : public state::Holder<QList<models::InternalCode>>
{
public:
    MessageRecordingCodeController()
        : Holder({{QStringLiteral("*21"), QStringLiteral("1")},
                  {QStringLiteral("*22"), QStringLiteral("2")},
                  {QStringLiteral("*23"), QStringLiteral("3")},
                  {QStringLiteral("*24"), QStringLiteral("4")},
                  {QStringLiteral("*25"), QStringLiteral("5")}})
    {}
};

// No `create` is given, unlike for the controllers that take the container: this constructor needs
// no argument.
inline const state::Provider<MessageRecordingCodeController> messageRecordingCodeControllerProvider{
    .name = "messageRecordingCodeController"};

} // namespace halix
