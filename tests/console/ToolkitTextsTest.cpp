// The toolkit's own texts (the folder dialog's labels and buttons) read in the console's language:
// Qt's translations are installed and loaded with the language.
#include "shell/ShellFixture.h"

#include "controllers/LanguageController.h"
#include "models/Language.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace halix::test {
namespace {

class ToolkitTexts : public ShellTest
{
};

TEST_F(ToolkitTexts, TheFolderDialogReadsInTheConsolesLanguage)
{
    ASSERT_NO_FATAL_FAILURE(start());
    struct Case
    {
        Language language;
        const char* cancel;
        const char* lookIn;
    };
    const Case cases[] = {{Language::fr, "Annuler", "Voir dans :"}, {Language::de, "Abbrechen", "Suchen in:"}};
    ASSERT_NO_FATAL_FAILURE(signInAsSite());
    for (const Case& c : cases) {
        setLanguage(c.language);
        QFileDialog* dialog = openContactsExportDialog();
        ASSERT_TRUE(dialog) << c.cancel;
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(buttons);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text(), QString::fromUtf8(c.lookIn));
        dialog->reject();
        processEvents();
    }
}

} // namespace
} // namespace halix::test
