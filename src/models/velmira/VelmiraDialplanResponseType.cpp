/*
 * Maps the integer code of a stream event to its type. The codes are matched one by one because
 * they jump from 4 to 10 and differ from the enum's own values: code 1 gives SendToLLM, whose
 * value is 0.
 */
#include "models/velmira/VelmiraDialplanResponseType.h"

namespace halix {

VelmiraDialplanResponseType VelmiraDialplanResponseTypeExtension::fromCode(int code)
{
    switch (code) {
    case 1:
        return VelmiraDialplanResponseType::SendToLLM;
    case 2:
        return VelmiraDialplanResponseType::ReceivingResponse;
    case 3:
        return VelmiraDialplanResponseType::CreateOrEditModule;
    case 4:
        return VelmiraDialplanResponseType::DialplanCreationDone;
    case 10:
        return VelmiraDialplanResponseType::TimeoutChangingLLM;
    case 11:
        return VelmiraDialplanResponseType::DialplanGenerationRetry;
    default:
        return VelmiraDialplanResponseType::AllLLMsOutOfOrder;
    }
}

} // namespace halix
