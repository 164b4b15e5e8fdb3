// Every text of the console in the theme's font, from the faces bundled in the resources: a plain
// label, a table heading, a dialog title and a module caption resolve to Nunito, and the bold
// ones to its bold face, never a face made bold by the font engine.
#include "ShellFixture.h"
#include "TestPages.h"

#include "components/ElidedLabel.h"
#include "components/OrvoDialog.h"
#include "components/dialplan/DialplanTilePainter.h"
#include "pages/abstract/TableModels.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QRawFont>

namespace halix::test {
namespace {

struct DrawnFont
{
    std::string what;
    QFont font;
    bool bold;
};

void expectTheThemesFace(const DrawnFont& drawn)
{
    const QFontInfo info(drawn.font);
    EXPECT_EQ(info.family(), QStringLiteral("Nunito")) << drawn.what;
    EXPECT_EQ(info.bold(), drawn.bold) << drawn.what;
    // The face the engine really draws with: the bundled file of that weight.
    const QRawFont raw = QRawFont::fromFont(drawn.font);
    EXPECT_EQ(raw.familyName(), QStringLiteral("Nunito")) << drawn.what;
    EXPECT_EQ(raw.styleName(), drawn.bold ? QStringLiteral("Bold") : QStringLiteral("Regular")) << drawn.what;
    EXPECT_EQ(raw.weight(), drawn.bold ? QFont::Bold : QFont::Normal) << drawn.what;
}

TEST_F(ShellTest, EveryTextIsDrawnWithTheBundledNunitoFaces)
{
    start();
    EXPECT_TRUE(QFontDatabase::styles(QStringLiteral("Nunito")).contains(QStringLiteral("Regular")));
    EXPECT_TRUE(QFontDatabase::styles(QStringLiteral("Nunito")).contains(QStringLiteral("Bold")));
    signInAsSite();
    QList<DrawnFont> drawn;

    QLabel* plain = app->pageWidget()->findChild<QLabel*>(QStringLiteral("homeLineText"));
    ASSERT_TRUE(plain);
    drawn.append({"a home page line", plain->font(), false});

    ASSERT_TRUE(tapMenuLine(QStringLiteral("users")));
    ui::PageHeaderView* heading = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        auto* view = app->pageWidget() ? findView<ui::ListPageView>(app->pageWidget()) : nullptr;
        heading = view ? dynamic_cast<ui::PageHeaderView*>(view->table()->horizontalHeader()) : nullptr;
        return heading != nullptr;
    }));
    drawn.append({"a table heading", ui::PageHeaderView::labelFont(), true});

    // The delete dialog's title.
    QWidget* remove = app->pageWidget()->findChild<QWidget*>(QStringLiteral("deleteButton"));
    ASSERT_TRUE(remove);
    auto* view = findView<ui::ListPageView>(app->pageWidget());
    QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {},
                      view->table()->visualRect(view->table()->model()->index(0, 0)).center());
    processEvents();
    ASSERT_TRUE(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    QPointer<ui::ConfirmationDialog> dialog = waitForModal<ui::ConfirmationDialog>();
    ASSERT_TRUE(dialog);
    ui::ElidedLabel* title = nullptr;
    for (ui::ElidedLabel* label : dialog->findChildren<ui::ElidedLabel*>())
        if (label->isVisible() && label->font().bold())
            title = label;
    ASSERT_TRUE(title) << "the dialog shows a bold title";
    drawn.append({"a dialog title", title->font(), true});
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));

    drawn.append({"a module caption", ui::DialplanTilePainter::labelFont(), true});
    for (const DrawnFont& d : drawn)
        expectTheThemesFace(d);
}

} // namespace
} // namespace halix::test
