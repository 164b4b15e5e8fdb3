#include "utils/dialplan/ModuleLayoutFields.h"

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ConditionalModule.h"

namespace halix {

ModuleLayoutFields moduleLayoutFields(const DialplanModule& module)
{
    ModuleLayoutFields f;
    switch (module.kind()) {
    case ModuleKind::Fallback:
        f.rule = LayoutRule::Fallback;
        break;
    case ModuleKind::OnlyOut:
        f.rule = LayoutRule::Terminal;
        break;
    case ModuleKind::Start:
    case ModuleKind::Classic:
        f.rule = LayoutRule::Classic;
        f.next = static_cast<const ClassicModule&>(module).next;
        break;
    case ModuleKind::Conditional: {
        const auto& c = static_cast<const ConditionalModule&>(module);
        f.rule = LayoutRule::Conditional;
        f.onTrue = c.onTrue;
        f.onFalse = c.onFalse;
        break;
    }
    }
    return f;
}

} // namespace halix
