#pragma once

namespace halix {

// The kind of one event of the assistant's stream.
enum class VelmiraDialplanResponseType {
    SendToLLM,
    ReceivingResponse,
    CreateOrEditModule,
    DialplanCreationDone,
    TimeoutChangingLLM,
    DialplanGenerationRetry,
    AllLLMsOutOfOrder,
};

class VelmiraDialplanResponseTypeExtension
{
public:
    // 1-4, 10 and 11 name their type; every other code is AllLLMsOutOfOrder.
    static VelmiraDialplanResponseType fromCode(int code);
};

} // namespace halix
