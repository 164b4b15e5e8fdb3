// The main window on a 1280 x 800 screen, in every language: no page, selection or tab makes it
// wider than the screen.
#include "shell/ShellFixture.h"

#include "controllers/LanguageController.h"
#include "i18n/Translation.h"
#include "models/Language.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTableView>

namespace halix::test {
namespace {

constexpr int kScreenWidth = 1280;

struct WidthCase
{
    const char* name;
    Language language;
    bool company;
};

class WindowWidth : public ShellTest, public testing::WithParamInterface<WidthCase>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
        app->resize(kScreenWidth, 800);
    }
    // Notes a window that grew past the screen, then puts it back to the screen's width.
    void check(const QString& where)
    {
        processEvents();
        EXPECT_LE(app->width(), kScreenWidth) << qPrintable(where);
        EXPECT_LE(app->minimumSizeHint().width(), kScreenWidth) << qPrintable(where);
        app->resize(kScreenWidth, 800);
    }

    // Shows each tab of the tab bars the page holds.
    void visitTabs(const QString& where)
    {
        for (QTabBar* bar : app->pageWidget()->findChildren<QTabBar*>()) {
            for (int i = 0; i < bar->count(); ++i) {
                bar->setCurrentIndex(i);
                check(where + QStringLiteral(" tab ") + bar->tabText(i));
            }
        }
    }

    // Signs in as the case's company or site user, in the case's language.
    void signInInTheCaseLanguage()
    {
        const WidthCase& c = GetParam();
        container.get(languageControllerProvider).setLanguage(c.language);
        processEvents();
        if (c.company) {
            ASSERT_NO_FATAL_FAILURE(signInAsCompany());
        } else {
            ASSERT_NO_FATAL_FAILURE(signInAsSite());
        }
    }
};

TEST_P(WindowWidth, NoPageSelectionOrTabPassesTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(signInInTheCaseLanguage());
    QStringList titles;
    for (ui::MenuPageLine* line : menu()->lines())
        titles.append(line->page()->title());
    ASSERT_FALSE(titles.isEmpty());
    for (const QString& title : titles) {
        ASSERT_TRUE(tapMenuLine(title)) << qPrintable(title);
        ASSERT_TRUE(waitUntil([&] { return shownTitle() == title && app->pageWidget(); })) << qPrintable(title);
        ASSERT_TRUE(waitForSettled("the records of " + title.toStdString()));
        check(title);
        visitTabs(title);
        // The first record selected, with its detail.
        auto* table = app->pageWidget()->findChild<QTableView*>();
        if (!table || table->model()->rowCount() == 0)
            continue;
        const QModelIndex first = table->model()->index(0, 0);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(first).center());
        ASSERT_TRUE(waitForSettled("the first record of " + title.toStdString()));
        check(title + QStringLiteral(" with a selection"));
        visitTabs(title + QStringLiteral(" with a selection"));
    }
}

// On a 1280 x 800 screen the site home's lines wrap in the longer languages: each shows all its
// lines (two at most where the home asks so), none cut through.
TEST_P(WindowWidth, TheHomeLinesShowTheirWrappedLinesWhole)
{
    ASSERT_NO_FATAL_FAILURE(signInInTheCaseLanguage());
    processEvents(5);
    const auto lines = app->pageWidget()->findChildren<QLabel*>(QStringLiteral("homeLineText"));
    ASSERT_FALSE(lines.isEmpty());
    for (const QLabel* line : lines) {
        const int whole = line->heightForWidth(line->width());
        EXPECT_GE(line->height(), std::min(whole, line->maximumHeight())) << line->text().toStdString();
        EXPECT_GE(line->maximumHeight(), std::min(whole, 2 * line->fontMetrics().lineSpacing()))
            << line->text().toStdString();
    }
}

const WidthCase kCases[] = {
    {"site_fr", Language::fr, false},   {"site_en", Language::en, false},   {"site_de", Language::de, false},
    {"site_es", Language::es, false},   {"site_nl", Language::nl, false},   {"site_it", Language::it, false},
    {"company_fr", Language::fr, true}, {"company_de", Language::de, true},
};

INSTANTIATE_TEST_SUITE_P(Console, WindowWidth, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The window opens at its preferred size only where the screen has room for it.
TEST_F(ShellTest, TheWindowOpensWithinTheScreen)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    ASSERT_TRUE(screen.width() < 1400 || screen.height() < 860) << "a screen smaller than the preferred size";
    ui::MyApp window(container);
    EXPECT_LE(window.width(), screen.width());
    EXPECT_LE(window.height(), screen.height());
}

} // namespace
} // namespace halix::test
