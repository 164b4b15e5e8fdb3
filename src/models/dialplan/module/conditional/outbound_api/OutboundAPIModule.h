#pragma once

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

#include <array>

namespace halix {

// One row of the variable table: a name given to a call variable.
struct APIVar
{
    // The administrator's name for the value; none for a new row.
    std::optional<QString> varName;
    // The call variable, a key of OutboundAPIModule::kApiVarTypes.
    QString content = QStringLiteral("${CALLERID(Name)}");

    static const json::Fields<APIVar>& jsonFields();
    friend bool operator==(const APIVar&, const APIVar&) = default;

    // A copy with another name; the content is never replaced.
    APIVar withVarName(std::optional<QString> value) const
    {
        APIVar copy = *this;
        copy.varName = std::move(value);
        return copy;
    }
};

// A call variable the form offers: its key and the stem of its label
// ("dialplans.modules.outbound_api.var." + stem).
struct ApiVarType
{
    const char* key;
    const char* labelName;
};

// Calls a web address during the call and branches on the result; the exits are stored
// under "OnSuccess" and "OnError".
class OutboundAPIModule final : public ModuleRecord<OutboundAPIModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"OutboundAPI", "outbound_api", ModuleIcons::chip};

    static constexpr std::array<ApiVarType, 31> kApiVarTypes{{
        {"${CALLERID(Name)}", "caller_id_name"},
        {"${CALLERID(number)}", "caller_id_number"},
        {"${EXTEN}", "dialed_number"},
        {"${LANGUAGE}", "user_language"},
        {"${Groupes}", "user_group"},
        {"${SdaOut}", "user_outbound_CID"},
        {"${TypeCall}", "type_of_call"},
        {"${MySDA}", "incoming_call_number"},
        {"${SipName}", "device"},
        {"${Entreprise}", "company_id"},
        {"${PhoneSda}", "user_ddi"},
        {"${OriginName}", "user_original_name"},
        {"${OriginNumber}", "user_original_number"},
        {"${LastGroupe}", "group_from_last_device"},
        {"${LastSdaOut}", "number_from_last_device"},
        {"${Forking}", "forking_type"},
        {"${DestN}", "recipient_type"},
        {"${CalledTrunk}", "called_trunk"},
        {"${SIPIP}", "sip_header_via"},
        {"${SIPFROM}", "sip_header_from"},
        {"${SIPTO}", "sip_header_to"},
        {"${SIPTRUNK}", "sip_trunk"},
        {"${CDR(start)}", "call_beginning"},
        {"${CDR(answer)}", "call_answer"},
        {"${CDR(duration)}", "call_duration"},
        {"${CDR(billsec)}", "call_billsec"},
        {"${CallerSIP}", "sip_caller"},
        {"${Last}", "last_component"},
        {"${DestT}", "recipient_type"},
        {"${AnswerT}", "call_duration_on_trunk"},
        {"${MChan}", "channel"},
    }};

    OutboundAPIModule() = default;
    OutboundAPIModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    std::optional<QString> url;
    QList<APIVar> allVars;
    // The call variable chosen in the form's variable box; read from "selectedTypeKey" but
    // never written, so it lasts only while the module is in memory.
    std::optional<QString> selectedTypeKey = QStringLiteral("${CALLERID(Name)}");

    static ModuleFieldList<OutboundAPIModule> ownFields();

    ModuleConfig getConfig(const ModuleFormContext& context) const override;
};

} // namespace halix
