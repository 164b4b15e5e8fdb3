// Pages in the main window at 1280 x 800 against the local operator service: their boxes and
// cards take the sizes and outlines they are drawn with, in the longer languages too.
#include "shell/ShellFixture.h"

#include "components/Buttons.h"
#include "components/InseeSelector.h"
#include "components/Kit.h"
#include "components/OrvoIntegerField.h"
#include "components/OrvoTextField.h"
#include "constants/Theme.h"
#include "controllers/LanguageController.h"
#include "controllers/company/TreeDataController.h"
#include "controllers/selection/admin/TreeSelectionController.h"
#include "controllers/selection/site/UsersSelectionController.h"
#include "controllers/site/users/UsersController.h"
#include "models/Language.h"
#include "pages/UpdatePage.h"
#include "pages/abstract/ChainPageView.h"
#include "pages/company/TreeDetail.h"
#include "pages/route/CodesBox.h"
#include "pages/users/UserDetailPanel.h"
#include "pages/users/UserInformationsFields.h"

#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace halix::test {
namespace {

// Runs the shell at a fixed window size and measures what it lays out and paints. Most tests sign
// in, open a page through the menu, look a widget up by object name or by class, then compare its
// geometry or read pixels from a grab of it. The update card and the codes box with a floating
// button are built directly instead, without signing in. Layout and paint follow the event loop,
// so events are processed, or a condition waited for, before a measure that depends on them.
constexpr QSize kScreen(1280, 800);

// Whether two colours are within a few steps of each other on every channel.
bool near(QColor a, QColor b, int tolerance = 24)
{
    // Alpha is not compared, and a difference equal to the tolerance still counts as near: with 8,
    // reds of 240 and 248 match, 240 and 249 do not.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

int lightness(QColor c)
{
    // The weights add up to 1000, so the result stays within 0 (black) to 255 (white). Green
    // counts most: pure green gives 149, pure red 76, pure blue 29.
    return (c.red() * 299 + c.green() * 587 + c.blue() * 114) / 1000;
}

class PageSizes : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal failure inside start() only returns from start(), so it is checked here before
        // `app` is used.
        ASSERT_NO_FATAL_FAILURE(start());
        app->resize(kScreen);
        processEvents();
    }
    bool openPage(const QString& title)
    {
        // Gives false rather than failing the test itself, so callers assert it. The title alone
        // is not enough: shown() and shownOfType() find nothing until there is a page widget.
        return tapMenuLine(title) && waitUntil([&] { return shownTitle() == title && app->pageWidget(); });
    }
    template <class W> W* shown(const QString& name) const
    {
        return app->pageWidget() ? app->pageWidget()->findChild<W*>(name) : nullptr;
    }
    // The first widget of class W on the page (not every class declares itself to qobject_cast).
    template <class W> W* shownOfType() const
    {
        if (!app->pageWidget())
            return nullptr;
        // Takes the first match in findChildren order, hidden widgets included.
        for (QWidget* child : app->pageWidget()->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<W*>(child))
                return found;
        return nullptr;
    }

    // Signs in as the sample company and shows the tree node of `sandbox`.
    void showTreeNode(const QString& sandbox)
    {
        // `sandbox` has to be one of the steps below. "sbx-provider-nord" stops after the first
        // step, "sbx-site-paris" walks all four; a name not in the list would walk to the last
        // node without failing.
        ASSERT_NO_FATAL_FAILURE(signInAsCompany());
        ASSERT_TRUE(openPage(QStringLiteral("shared.company")));
        auto* view = shownOfType<ui::ChainPageView>();
        ASSERT_NE(view, nullptr);
        // Down the chain of the sample tree to the node.
        for (const char* step : {"sbx-provider-nord", "sbx-reseller-seine", "sbx-client-atelier", "sbx-site-paris"}) {
            const QString stepSandbox = QString::fromLatin1(step);
            // The items of the next level can come some time after the tap, so the row is looked
            // up only once the step is in the list.
            ASSERT_TRUE(waitUntil([&] {
                for (const auto& item : view->items())
                    if (item.sandbox == stepSandbox)
                        return true;
                return false;
            })) << step;
            for (int row = 0; row < view->items().size(); ++row)
                if (view->items()[row].sandbox == stepSandbox) {
                    view->tapRow(row);
                    // The tap can change the very items this loop runs over, so the loop ends with
                    // it.
                    break;
                }
            // All three are needed: a detail may still be there from the step before, and a node
            // can be selected before its data has come.
            ASSERT_TRUE(waitUntil([&] {
                return shownOfType<ui::TreeDetail>() &&
                       container.get(treeSelectionControllerProvider).get() == stepSandbox &&
                       container.get(treeDataControllerProvider).dataFor(stepSandbox);
            })) << step;
            if (stepSandbox == sandbox)
                break;
        }
        processEvents(5);
    }
    QTabWidget* treeTabs() const
    {
        auto* detail = shownOfType<ui::TreeDetail>();
        return detail ? detail->tabs() : nullptr;
    }
    void showTreeTab(const QString& objectName)
    {
        QTabWidget* tabs = treeTabs();
        ASSERT_NE(tabs, nullptr);
        // An unknown name leaves the current tab as it is, which the assertion after the loop
        // reports.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->objectName() == objectName)
                tabs->setCurrentIndex(i);
        ASSERT_EQ(tabs->currentWidget()->objectName(), objectName);
        processEvents(5);
    }
};

const Language kLongerLanguages[] = {Language::en, Language::fr, Language::de, Language::nl};

TEST_F(PageSizes, TheSiteHomeBoxIsFiveHundredWideInEveryLanguage)
{
    ASSERT_NO_FATAL_FAILURE(signInAsSite());
    for (Language language : kLongerLanguages) {
        setLanguage(language);
        // Looked up again after the language change, so the measure does not rely on a pointer
        // from the previous round.
        auto* box = shown<QWidget>(QStringLiteral("homeBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->width(), 500) << languageName(language).toStdString();
        // Centred in the page.
        const int left = box->x();
        // QRect::right() is the last column inside the box, hence the extra 1. A box 500 wide at x
        // 390 in a parent 1280 wide has right() 889, which leaves 1280 - 889 - 1 = 390 on the
        // right as well. An odd remainder cannot be split evenly, so the check below allows one
        // pixel.
        const int right = box->parentWidget()->width() - box->geometry().right() - 1;
        EXPECT_LE(std::abs(left - right), 1) << languageName(language).toStdString();
    }
}

TEST_F(PageSizes, TheCompanyHomeBoxIsFiveHundredWide)
{
    ASSERT_NO_FATAL_FAILURE(signInAsCompany());
    for (Language language : {Language::en, Language::fr}) {
        setLanguage(language);
        auto* box = shown<QWidget>(QStringLiteral("homeBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->width(), 500) << languageName(language).toStdString();
    }
}

TEST_F(PageSizes, TheUpdateCardIsFourHundredSquareInEveryLanguage)
{
    for (Language language : kLongerLanguages) {
        setLanguage(language);
        auto page = std::make_shared<ui::UpdatePage>();
        // Declared after `page`, so it is destroyed first and the widgets do not outlive the page
        // they came from.
        std::unique_ptr<QWidget> window(page->getContent(ui::PageContext{&container, app.get()}));
        window->resize(kScreen);
        window->show();
        processEvents(5);
        auto* card = window->findChild<QWidget*>(QStringLiteral("updateCard"));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->size(), QSize(400, 400)) << languageName(language).toStdString();
    }
}

TEST_F(PageSizes, TheInternalCodesBoxesShareTheWidthEqually)
{
    ASSERT_NO_FATAL_FAILURE(signInAsSite());
    ASSERT_TRUE(openPage(QStringLiteral("internal_codes")));
    processEvents(5);
    const auto boxes = app->pageWidget()->findChildren<QWidget*>(QStringLiteral("codesBox"));
    // Without the count, the loop below would pass on a page that has no boxes.
    ASSERT_EQ(boxes.size(), 4);
    // At a window width of 1280 this is (1280 - 348) / 2 = 466; the check allows one pixel for
    // rounding.
    const int expected = (app->width() - 348) / 2;
    for (const QWidget* box : boxes)
        EXPECT_NEAR(box->width(), expected, 1) << box->findChild<QLabel*>("codesBoxTitle")->text().toStdString();
}

// A floating button over a box's rows hides them: its own tint is see-through.
TEST_F(PageSizes, TheFloatingButtonOfACodesBoxHidesTheRowsUnderIt)
{
    ui::CodesBox box(ui::Icon::brackets, QStringLiteral("internal_codes.function_codes"));
    auto* dark = new QWidget;
    // A plain child widget does not fill itself with its palette's window colour unless told to,
    // and then nothing black would lie under the button.
    dark->setAutoFillBackground(true);
    QPalette palette = dark->palette();
    palette.setColor(QPalette::Window, Qt::black);
    dark->setPalette(palette);
    // Taller than the 300 pixels the box gets below, so the black rows reach down to where the
    // button floats.
    dark->setFixedHeight(600);
    box.rows()->addWidget(dark);
    auto* button = new ui::LabeledActionButton(QStringLiteral("shared.reset"), true, ui::Icon::refresh,
                                               ui::color(ui::colors::primary));
    box.setFloatingButton(button);
    box.resize(400, 300);
    box.show();
    processEvents(5);
    ASSERT_TRUE(button->isVisible());
    const QImage drawn = box.grab().toImage();
    // The button's left padding, level with its text: no text or icon there.
    const QPoint inPadding = button->mapTo(&box, QPoint(4, button->height() / 2));
    // The grab is in device pixels while widget positions are logical: at a ratio of 2, the point
    // (4, 20) is read at (8, 40).
    const QColor seen = drawn.pixelColor(inPadding * drawn.devicePixelRatio());
    // Black showing through would pull this down: even white at half opacity over black comes to
    // only about 128.
    EXPECT_GT(lightness(seen), 200) << seen.name().toStdString();
}

TEST_F(PageSizes, AFavouriteStandsOnItsRoundedCardWithTheModuleInTheMiddle)
{
    ASSERT_NO_FATAL_FAILURE(signInAsSite());
    ASSERT_TRUE(openPage(QStringLiteral("favourites")));
    auto* table = shownOfType<QTableView>();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(waitUntil([&] { return table->model()->rowCount() > 0; }));
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
    // table.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    ASSERT_TRUE(waitUntil([&] { return shown<QWidget>(QStringLiteral("favouriteCard")); }));
    processEvents(5);
    auto* card = shown<QWidget>(QStringLiteral("favouriteCard"));
    auto* module = card->findChild<QWidget*>(QStringLiteral("favouriteModule"));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(card->size(), QSize(512, 704));
    EXPECT_EQ(module->size(), QSize(384, 704));
    // The module leaves (512 - 384) / 2 = 64 pixels free on either side, so both samples below, at
    // x 2 and x 40, fall on the card itself. They are taken at half its height, 704 / 2 = 352.
    EXPECT_EQ(module->geometry().center().x(), card->rect().center().x());
    // Shaded at the edge, plain further in, where the module does not cover it.
    const QImage drawn = card->grab().toImage();
    const qreal ratio = drawn.devicePixelRatio();
    const QColor edge = drawn.pixelColor(QPoint(2, 352) * ratio);
    const QColor inside = drawn.pixelColor(QPoint(40, 352) * ratio);
    EXPECT_LT(lightness(edge) + 20, lightness(inside))
        << edge.name().toStdString() << " " << inside.name().toStdString();
}

// With few tabs the bar's gradient still runs across the whole width.
TEST_F(PageSizes, TheTreeTabBarIsDarkAcrossTheWholeWidth)
{
    ASSERT_NO_FATAL_FAILURE(showTreeNode(QStringLiteral("sbx-provider-nord")));
    QTabWidget* tabs = treeTabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_LE(tabs->count(), 3);
    // A precondition of the samples below: if the bar itself reached the middle, they would not
    // show what is painted beside it.
    ASSERT_LT(tabs->tabBar()->width(), tabs->width() / 2) << "a bar narrower than the tab widget";
    const QImage drawn = tabs->grab().toImage();
    const qreal ratio = drawn.devicePixelRatio();
    for (int x : {2, tabs->width() / 2, tabs->width() - 3}) {
        // Row 40 lies within the 48 pixels of the bar's height.
        const QColor seen = drawn.pixelColor(QPoint(x, 40) * ratio);
        EXPECT_LT(lightness(seen), 150) << "at " << x << ": " << seen.name().toStdString();
    }
    // The bar is 48 high and the content starts below it.
    EXPECT_EQ(tabs->tabBar()->height(), 48);
    EXPECT_GE(tabs->currentWidget()->mapTo(tabs, QPoint(0, 0)).y(), 48);
}

TEST_F(PageSizes, TheTreeSiteTabsKeepTheirFieldsSideBySideAndWhole)
{
    ASSERT_NO_FATAL_FAILURE(showTreeNode(QStringLiteral("sbx-site-paris")));
    QTabWidget* tabs = treeTabs();

    ASSERT_NO_FATAL_FAILURE(showTreeTab(QStringLiteral("treeInternalTab")));
    auto* from = tabs->currentWidget()->findChild<QWidget*>(QStringLiteral("plageMinField"));
    auto* to = tabs->currentWidget()->findChild<QWidget*>(QStringLiteral("plageMaxField"));
    ASSERT_TRUE(from && to);
    // Both fields are mapped to the tab widget, since positions relative to different parents
    // could not be compared.
    const QRect fromBox(from->mapTo(tabs, QPoint(0, 0)), from->size());
    const QRect toBox(to->mapTo(tabs, QPoint(0, 0)), to->size());
    EXPECT_EQ(fromBox.top(), toBox.top()) << "side by side";
    EXPECT_LT(fromBox.right(), toBox.left());

    ASSERT_NO_FATAL_FAILURE(showTreeTab(QStringLiteral("treeExternalPbxTab")));
    QWidget* tab = tabs->currentWidget();
    for (auto* field : tab->findChildren<ui::OrvoFieldBase*>()) {
        if (!field->isVisible())
            continue;
        const QRect where(field->mapTo(tabs, QPoint(0, 0)), field->size());
        // right() is the last column covered, so a field may reach width - 1 but not width.
        EXPECT_LE(where.right(), tabs->width() - 1) << field->objectName().toStdString() << " runs past the tab";
    }
    // A masked password shows all its dots.
    int masked = 0;
    for (auto* edit : tab->findChildren<QLineEdit*>()) {
        if (edit->echoMode() != QLineEdit::Password || !edit->isVisible())
            continue;
        ++masked;
        const QMargins margins = edit->textMargins();
        const int room = edit->contentsRect().width() - margins.left() - margins.right() - 4;
        // displayText() holds the mask characters, whose width differs from that of the password
        // in text().
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->displayText()), room);
    }
    // Keeps the check above from passing merely because no masked field was visible.
    EXPECT_GT(masked, 0);
}

TEST_F(PageSizes, TheSupervisionAddCardAndTheCommuneResultsAreOutlinedAndRounded)
{
    ASSERT_NO_FATAL_FAILURE(signInAsSite());
    ASSERT_TRUE(openPage(QStringLiteral("users")));
    const auto users = container.get(usersControllerProvider).users();
    ASSERT_FALSE(users.isEmpty());
    // Selected through the controller instead of a click on the table; the detail panel then
    // appears by itself, which is why it is waited for.
    container.get(usersSelectionControllerProvider).selectUser(users.first());
    ASSERT_TRUE(waitUntil([&] { return shownOfType<ui::UserDetailPanel>(); }));
    auto* panel = shownOfType<ui::UserDetailPanel>();
    panel->showTab(2);
    processEvents(5);
    const QColor page = app->palette().color(QPalette::Window);
    // A border runs along the top; the corner, outside the rounded border, stays the ground's.
    const auto checkOutlined = [&](QWidget* box, const char* what) {
        const QImage drawn = box->grab().toImage();
        const qreal ratio = drawn.devicePixelRatio();
        const auto at = [&](int x, int y) { return drawn.pixelColor(QPoint(x, y) * ratio); };
        int top = 0;
        // Goes down from the top edge, 40 pixels in from the right and so clear of the rounded
        // corner, to the first pixel at least 30 darker than the page. With a page lightness of
        // 250 it stops at 220 or less, and it gives up after 24 rows.
        while (top < 24 && lightness(at(box->width() - 40, top)) > lightness(page) - 30)
            ++top;
        // Inside the lambda a fatal failure leaves only the lambda, so the test still goes on to
        // its next box. In the corner check below, 2 pixels down a radius of 10 leaves 8 to the
        // arc's centre, and 10 - sqrt(100 - 64) = 4, so x 0 and 1 lie outside the border.
        ASSERT_LT(top, 24) << what << ": no border along the top";
        // Two pixels below the top border, a 10-pixel radius keeps the border 4 pixels in.
        for (int x : {0, 1})
            EXPECT_TRUE(near(at(x, top + 2), page, 8)) << what << ": " << at(x, top + 2).name().toStdString();
    };
    auto* card = shown<QWidget>(QStringLiteral("blfAddCard"));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->isVisible());
    checkOutlined(card, "add card");

    panel->showTab(0);
    // Opened from the fields of tab 0, so the panel is switched back to that tab first.
    panel->informations()->openInseeSelector();
    auto* selector = waitForModal<ui::InseeSelector>();
    ASSERT_NE(selector, nullptr);
    auto* results = selector->findChild<QWidget*>(QStringLiteral("inseeResults"));
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->height(), 320);
    checkOutlined(results, "results");
    // Closes the modal selector so that it is not left open when the fixture is torn down.
    selector->reject();
    processEvents();
}

} // namespace
} // namespace halix::test
