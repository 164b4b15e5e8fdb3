// Every translation key the forms use exists in the six languages.

#include "FormFixture.h"

#include "models/dialplan/ModuleTypeTable.h"
#include "models/dialplan/form/ModuleFormAction.h"
#include "support/LocaleKeys.h"

#include <QSet>

namespace halix::test {
namespace {

// Walks the controls and their children. The set drops repeats, so a key used by many forms is
// checked once.
void collect(const QList<ModuleControl>& controls, QSet<QString>& keys)
{
    for (const auto& control : controls) {
        // With translateLabel off the label is literal text, not a key.
        if (control.translateLabel && !control.label.isEmpty())
            keys.insert(control.label);
        for (const auto& entry : control.entries)
            if (entry.text.kind == FormText::Kind::Key)
                keys.insert(entry.text.text);
        if (control.ownText && control.ownText->kind == FormText::Kind::Key)
            keys.insert(control.ownText->text);
        if (const auto& action = control.action) {
            for (const FormText* text :
                 {&action->confirmation.title, &action->confirmation.message, &action->fileTitle})
                if (text->kind == FormText::Kind::Key)
                    keys.insert(text->text);
            // These are plain strings without a kind; an empty one means that the action has none.
            for (const QString& key : {action->confirmation.actionKey, action->successKey, action->failureKey})
                if (!key.isEmpty())
                    keys.insert(key);
        }
        collect(control.children, keys);
    }
}

TEST(ModuleFormKeys, EveryKeyInEveryLanguage)
{
    const auto context = fixtureContext();
    QList<ModulePtr> modules;
    // Templates bring in each type of the table; the fixture modules below add forms for saved
    // content, which may show controls a new module lacks.
    for (const auto& type : moduleTypeTable())
        modules.append(type.makeTemplate());
    for (const auto& object : formsFixture("modules.json"))
        modules.append(DialplanModule::fromJson(object));
    QSet<QString> keys;
    for (const auto& module : modules) {
        const ModuleConfig form = module->getConfig(context);
        for (const auto& page : form.pages) {
            if (page.translate)
                keys.insert(page.title);
            collect(page.controls, keys);
        }
    }
    // Guards against passing on nothing: with no keys collected, the language check would have
    // nothing to fail on.
    EXPECT_GT(keys.size(), 40);
    QStringList list(keys.begin(), keys.end());
    // The order of a QSet can change between runs; sorting keeps failure reports comparable.
    list.sort();
    expectInEveryLanguage(list);
}

} // namespace
} // namespace halix::test
