/*
 * Builds the catalogue of module templates, grouped under translated category titles, and narrows
 * it to a search text. Each template is a default-constructed module held by a shared const
 * pointer. The search goes by the translated type name that displayName gives, so its results
 * depend on the language in use.
 */
#include "utils/dialplan/editor/ModuleCategory.h"

#include "i18n/Translation.h"
#include "models/dialplan/module/ClassicAndTerminalModules.h"
#include "models/dialplan/module/conditional/ConditionalModules.h"

namespace halix {

namespace {

template <class T> ModulePtr templ()
{
    return std::make_shared<const T>();
}

} // namespace

// Makes new template objects on each call, so pointers from two calls do not compare equal. The
// advanced list is built step by step because the record module, present only with `callRecord`,
// belongs in third place: seven entries with it, six without.
QList<ModuleCategory> ModuleCategory::all(bool callRecord)
{
    QList<ModulePtr> advanced{templ<AnonymousCallModule>(), templ<ConferenceModule>()};
    if (callRecord)
        advanced.append(templ<RecordModule>());
    advanced << templ<SimpleQueueModule>() << templ<ExtendedQueueModule>() << templ<GroupModule>()
             << templ<RAIModule>();
    return {
        {QStringLiteral("dialplans.module_categories.basics"),
         {templ<ExternalCallModule>(), templ<UserCallModule>(), templ<WaitModule>(), templ<VoicemailModule>(),
          templ<PickUpModule>(), templ<ReadSoundFileModule>(), templ<ReadNumberModule>(), templ<CallBackModule>(),
          templ<AlterCIDModule>(), templ<HangupModule>()}},
        {QStringLiteral("dialplans.module_categories.advanced"), advanced},
        {QStringLiteral("dialplans.module_categories.conditionals"),
         {templ<OriginModule>(), templ<OfficeHoursModule>(), templ<DayNightModule>(), templ<HolidaysModule>(),
          templ<TestStatusModule>()}},
        {QStringLiteral("dialplans.module_categories.personal"),
         {templ<PersonalDeviceModule>(), templ<PersonalVoicemailModule>(), templ<PersonalForkingModule>(),
          templ<PersonalStatusModule>()}},
        {QStringLiteral("dialplans.module_categories.programming"),
         {templ<OutboundAPIModule>(), templ<DialplanCallModule>(), templ<MacroCallModule>(),
          templ<VariableCallModule>(), templ<SetVarModule>(), templ<VarConditionModule>(), templ<UsersGroupModule>(),
          templ<ReadKeysModule>(), templ<MacroReturnModule>()}},
    };
}

// Uses the default label, not the module's own label or name, so renaming a module does not affect
// it. A default label of `wait` would look up `dialplans.modules.wait`.
QString ModuleCategory::displayName(const DialplanModule& module)
{
    return getTranslation(QStringLiteral("dialplans.modules.") + module.defaultLabel());
}

QList<ModuleCategory> ModuleCategory::filtered(const QList<ModuleCategory>& categories, const QString& filter)
{
    // Both sides are lowered, so `QUEUE` finds a name containing `Queue`. An empty filter is
    // contained in every name and keeps all modules.
    const QString needle = filter.toLower();
    QList<ModuleCategory> out;
    for (const ModuleCategory& category : categories) {
        ModuleCategory kept{category.title, {}};
        for (const ModulePtr& module : category.modules)
            if (displayName(*module).toLower().contains(needle))
                kept.modules.append(module);
        // Categories left without a match are dropped, so no bare title remains; the order of the
        // others is kept.
        if (!kept.modules.isEmpty())
            out.append(std::move(kept));
    }
    return out;
}

} // namespace halix
