#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace halix::models {

// The built-in telephone features that have a function code, in the table's order.
enum class FunctionKeyEnum {
    intercept,
    groupIntercept,
    park,
    unPark,
    firmVM,
    personnalVM,
    remoteVm,
    removeAllTransfert,
    hideNumber,
    echoTest,
    transfert,
    removeTransfer,
    clock,
    ownNumber,
    intercom,
    wackUp,
    checkIn,
    checkOut,
    roomClean,
    cleaningOk,
    cleaningToDo,
    conferenceVideo,
    chanSpy,
    chanTrf,
    whisper,
};

class FunctionKey
{
public:
    static const QList<FunctionKeyEnum>& values();
    // The member's name: its key in the document's "functionKey" map.
    static QString name(FunctionKeyEnum key);
    static QString defaultCode(FunctionKeyEnum key);
    static QString labelKey(FunctionKeyEnum key);
    // The member whose name equals `name` exactly (case matters), or none.
    static std::optional<FunctionKeyEnum> getFromName(const QString& name);
};

} // namespace halix::models
