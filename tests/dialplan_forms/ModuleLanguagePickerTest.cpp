// The language control of a module form, offscreen through the form view: the smart voice
// menu picks its language with the compact picker, flags only.

#include "FormFixture.h"

#include "components/ComboboxPopup.h"
#include "components/LanguagePicker.h"
#include "components/dialplan/ModuleConfigView.h"
#include "models/dialplan/module/conditional/smart_rai/SmartRAIModule.h"
#include "support/EnglishTable.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

TEST(ModuleLanguagePicker, TheSmartMenuShowsFlagsOnlyAndStoresTheChosenCode)
{
    EnglishTable english;
    state::Container container;
    auto menu = std::make_shared<SmartRAIModule>(QStringLiteral("Acme"), QStringLiteral("S"), 1, 1);
    menu->language = QStringLiteral("de");
    auto& selection = selectOnlyDialplan(container, {menu});

    ui::ModuleConfigView view(container, selection, selection, QStringLiteral("S"));
    view.resize(900, 600);
    view.show();
    auto* picker = dynamic_cast<ui::LanguagePicker*>(view.controlWidget(QStringLiteral("language")));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->width(), 96);
    EXPECT_EQ(picker->language(), Language::de);
    EXPECT_EQ(picker->languages(),
              (QList<Language>{Language::fr, Language::en, Language::de, Language::es, Language::nl, Language::it}));
    // The closed field and every line show a flag and no name.
    QListWidget* list = picker->popup()->list();
    ASSERT_EQ(list->count(), 6);
    for (QWidget* shown : {static_cast<QWidget*>(picker), list->itemWidget(list->item(3))})
        for (const QLabel* label : shown->findChildren<QLabel*>())
            EXPECT_TRUE(label->text().isEmpty()) << label->text().toStdString();

    picker->popup()->choose(3);
    const auto stored = selection.selectedDialplan()->modules.first();
    EXPECT_EQ(dynamic_cast<const SmartRAIModule&>(*stored).language, QStringLiteral("es"));
}

} // namespace
} // namespace halix::test
