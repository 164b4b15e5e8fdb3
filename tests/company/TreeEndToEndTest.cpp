// The company tree through the real main window: sign in as the sample company, open the tree
// page from the menu and rename a site by hand, with the unsaved-changes guard on the way.
#include "shell/ShellFixture.h"

#include "components/Buttons.h"
#include "components/ComboboxPopup.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoContainer.h"
#include "components/OrvoSwitch.h"
#include "components/OrvoTextField.h"
#include "components/OutlinedField.h"
#include "controllers/company/TreeController.h"
#include "controllers/company/TreeDataController.h"
#include "controllers/selection/admin/TreeSelectionController.h"
#include "models/UserRights.h"
#include "pages/abstract/ChainPageView.h"
#include "pages/abstract/TableModels.h"
#include "pages/company/AddCompanyDialog.h"
#include "pages/company/TreeDetail.h"
#include "pages/company/TreePage.h"
#include "pages/company/tabs/TreeExternalPbxTab.h"
#include "pages/company/tabs/TreeGeneralTab.h"
#include "pages/company/tabs/TreeOutgoingLineTab.h"
#include "pages/company/tabs/TreeRightsTab.h"
#include "support/FakeOperatorRoutes.h"
#include "support/FakeOperatorTree.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>

namespace halix::test {
namespace {

using ui::translate;

class TreeEndToEndTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(signInAsCompany());
        ASSERT_TRUE(tapMenuLine(QStringLiteral("shared.company")));
        ASSERT_TRUE(waitUntil([&] { return shownPageId() == ui::TreePage::kPageId; }));
        view = app->pageWidget()->findChild<ui::ChainPageView*>();
        ASSERT_TRUE(view);
        // First display: the origin becomes selected and its details load.
        ASSERT_TRUE(waitUntil([&] { return selected() == QStringLiteral("sbx-admin") && detail(); }));
    }

    std::optional<QString> selected() { return container.get(treeSelectionControllerProvider).get(); }
    ui::TreeDetail* detail() const { return view->findChild<ui::TreeDetail*>(); }
    TreeController& tree() { return container.get(treeControllerProvider); }

    // The labels the list shows, top to bottom.
    QStringList shownRows() const
    {
        QStringList rows;
        QAbstractItemModel* model = view->list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->index(row, 0).data(Qt::DisplayRole).toString());
        return rows;
    }
    QStringList shownChain() const
    {
        QStringList labels;
        for (const ui::LabeledActionButton* button : view->chainButtons())
            labels.append(button->text());
        return labels;
    }
    // Clicks the list row that shows `label`.
    void clickRow(const QString& label)
    {
        QTableView* list = view->list();
        const int row = shownRows().indexOf(label);
        ASSERT_GE(row, 0) << label.toStdString() << " is not listed";
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }
    // Clicks a row and waits until its node is selected with its details shown.
    void open(const QString& label, const QString& sandbox)
    {
        ASSERT_NO_FATAL_FAILURE(clickRow(label));
        ASSERT_TRUE(waitUntil([&] {
            auto* shown = detail();
            return shown && selected() == sandbox && shown->findChild<ui::TreeGeneralTab*>() &&
                   container.get(treeDataControllerProvider).dataFor(sandbox);
        })) << sandbox.toStdString();
        processEvents();
    }
    QWidget* guard() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("unsavedGuardDialog") && w->isVisible())
                return w;
        return nullptr;
    }

    ui::ChainPageView* view = nullptr;
};

TEST_F(TreeEndToEndTest, RenamingASiteByHandIsSavedFromTheGuardAndShownEverywhere)
{
    const QString lyon = QStringLiteral("sbx-site-lyon");
    const QString renamed = QStringLiteral("Atelier Martin Villeurbanne");
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Nord Telecom"), QStringLiteral("sbx-provider-nord")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Seine Reseau"), QStringLiteral("sbx-reseller-seine")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Atelier Martin"), QStringLiteral("sbx-client-atelier")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Atelier Martin Lyon"), lyon));
    ASSERT_EQ(detail()->tabs()->count(), 7);

    // The name typed in the general tab, and at once a click on a sibling: the guard asks.
    auto* tab = detail()->findChild<ui::TreeGeneralTab*>();
    QLineEdit* name = tab->nameField()->lineEdit();
    QTest::mouseClick(name, Qt::LeftButton);
    name->selectAll();
    QTest::keyClicks(name, renamed);
    ASSERT_NO_FATAL_FAILURE(clickRow(QStringLiteral("Atelier Martin Paris")));
    ASSERT_TRUE(waitUntil([&] { return guard() != nullptr; })) << "no unsaved-changes guard";
    EXPECT_EQ(selected(), lyon) << "the guard holds the selection";
    const qsizetype before = server.requests().size();

    auto* save = guard()->findChild<QAbstractButton*>(QStringLiteral("guardSaveButton"));
    ASSERT_TRUE(save);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return selected() == QStringLiteral("sbx-site-paris"); }));
    EXPECT_FALSE(guard());
    EXPECT_TRUE(notifications.keys().contains(QStringLiteral("notifications.success.update")));
    EXPECT_FALSE(notifications.keys().contains(QStringLiteral("notifications.error.update")));

    // The service got the site's parameters with the new name, once, and keeps it.
    int saves = 0;
    for (qsizetype i = before; i < server.requests().size(); ++i) {
        const auto& request = server.requests()[i];
        if (request.path != FakeOperator::apiPath(QStringLiteral("admin/setPbxParams/") + lyon))
            continue;
        ++saves;
        EXPECT_EQ(QString::fromLatin1(request.method), QStringLiteral("POST"));
        const json::Json body = request.jsonBody();
        EXPECT_EQ(body.value("label", std::string()), renamed.toStdString());
        EXPECT_EQ(body.value("pbx_type", -1), 3) << "the other parameters go with it";
    }
    EXPECT_EQ(saves, 1);
    const json::Json* stored = findNodeBelow(server.treeDocument()["tree"], lyon.toStdString());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value("label", std::string()), renamed.toStdString());
    EXPECT_EQ(fakeTreeStore(server).details.value(lyon).value("label", std::string()), renamed.toStdString());

    // The console's tree, list and chain show the new name.
    processEvents();
    EXPECT_EQ(tree().find(lyon)->label, renamed);
    EXPECT_TRUE(shownRows().contains(renamed)) << shownRows().join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(shownRows().contains(QStringLiteral("Atelier Martin Lyon")));
    ASSERT_NO_FATAL_FAILURE(open(renamed, lyon));
    EXPECT_FALSE(guard()) << "nothing is left unsaved";
    EXPECT_EQ(shownChain(), (QStringList{QStringLiteral("Demo Operator"), QStringLiteral("Nord Telecom"),
                                         QStringLiteral("Seine Reseau"), QStringLiteral("Atelier Martin"), renamed}));
    EXPECT_EQ(detail()->findChild<ui::TreeGeneralTab*>()->nameField()->text(), renamed);
    EXPECT_FALSE(container.get(treeDataControllerProvider).get()->hasChanged);
}

// The password reset asks the reset question naming the password field; validated, the new
// passwords come from the service and the data waits to be saved.
TEST_F(TreeEndToEndTest, APasswordResetAsksTheResetQuestionAndShowsTheNewPasswordMasked)
{
    const QString lyon = QStringLiteral("sbx-site-lyon");
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Nord Telecom"), QStringLiteral("sbx-provider-nord")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Seine Reseau"), QStringLiteral("sbx-reseller-seine")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Atelier Martin"), QStringLiteral("sbx-client-atelier")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Atelier Martin Lyon"), lyon));
    auto* tab = detail()->findChild<ui::TreeGeneralTab*>();
    auto* reset = tab->findChild<QWidget*>(QStringLiteral("resetPasswordButton"));
    ASSERT_TRUE(reset);
    QTest::mouseClick(reset, Qt::LeftButton, {}, reset->rect().center());
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = QApplication::activeModalWidget()) != nullptr; }));
    EXPECT_EQ(dialog->objectName(), QStringLiteral("confirmRefreshDialog"));
    const QStringList shownTexts = texts(dialog, QString());
    EXPECT_TRUE(shownTexts.contains(translate(QStringLiteral("shared.reset"))));
    EXPECT_TRUE(shownTexts.contains(translate(QStringLiteral("shared.confirm_reset")) + QStringLiteral(" \"") +
                                    translate(QStringLiteral("shared.password")) + QLatin1Char('"')))
        << shownTexts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(server.requestsTo(FakeOperator::apiPath(QStringLiteral("admin/resetPassword/") + lyon)).isEmpty());

    auto* validate = dialog->findChild<QAbstractButton*>(QStringLiteral("confirmRefreshButton"));
    ASSERT_TRUE(validate);
    QTest::mouseClick(validate, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return tab->passwordField()->text().startsWith(QStringLiteral("reset-user-")); }));
    EXPECT_EQ(server.requestsTo(FakeOperator::apiPath(QStringLiteral("admin/resetPassword/") + lyon)).size(), 1);
    EXPECT_TRUE(container.get(treeDataControllerProvider).get()->hasChanged);
    EXPECT_TRUE(notifications.keys().contains(QStringLiteral("notifications.success")));

    // The masked password has room for its dots beside the two buttons.
    QLineEdit* edit = tab->passwordField()->lineEdit();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    const QString dots(edit->text().size(), QChar(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter)));
    EXPECT_GE(edit->contentsRect().width(), edit->fontMetrics().horizontalAdvance(dots) + 8);
}

// Every node of the sample tree shows a picture above its edit button, not an empty box.
TEST_F(TreeEndToEndTest, EveryNodeShowsItsLogoPicture)
{
    const std::pair<const char*, const char*> nodes[] = {
        {"Nord Telecom", "sbx-provider-nord"},
        {"Seine Reseau", "sbx-reseller-seine"},
        {"Atelier Martin", "sbx-client-atelier"},
        {"Atelier Martin Paris", "sbx-site-paris"},
    };
    for (const auto& [label, sandbox] : nodes) {
        ASSERT_NO_FATAL_FAILURE(open(QString::fromUtf8(label), QString::fromLatin1(sandbox)));
        auto* logo = detail()->findChild<QLabel*>(QStringLiteral("treeLogo"));
        ASSERT_TRUE(logo) << sandbox;
        EXPECT_TRUE(waitUntil([&] { return !logo->pixmap().isNull(); })) << sandbox << ": an empty logo box";
    }
}

// The Paris site's tabs and the add dialog in the main window at 1280 x 800, in a language.
class TreeAt1280 : public TreeEndToEndTest, public testing::WithParamInterface<Language>
{
protected:
    void SetUp() override
    {
        TreeEndToEndTest::SetUp();
        if (HasFatalFailure())
            return;
        app->resize(1280, 800);
        setLanguage(GetParam());
    }

    void openParis()
    {
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Nord Telecom"), QStringLiteral("sbx-provider-nord")));
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Seine Reseau"), QStringLiteral("sbx-reseller-seine")));
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Atelier Martin"), QStringLiteral("sbx-client-atelier")));
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Atelier Martin Paris"), QStringLiteral("sbx-site-paris")));
    }

    // The tab of the detail that holds a widget of type T, shown.
    template <class T> T* showTab()
    {
        QTabWidget* tabs = detail()->tabs();
        for (int i = 0; i < tabs->count(); ++i) {
            if (T* tab = tabs->widget(i)->findChild<T*>(); tab || qobject_cast<T*>(tabs->widget(i))) {
                tabs->setCurrentIndex(i);
                processEvents(5);
                return tab ? tab : qobject_cast<T*>(tabs->widget(i));
            }
        }
        return nullptr;
    }
};

// The two columns of rights stand side by side in the tab, and a label on two lines shows both
// of them whole.
TEST_P(TreeAt1280, TheRightsStandInTwoColumnsWithEveryLabelWhole)
{
    ASSERT_NO_FATAL_FAILURE(openParis());
    auto* tab = showTab<ui::TreeRightsTab>();
    ASSERT_TRUE(tab);
    const QList<ui::OrvoContainer*> columns = tab->findChildren<ui::OrvoContainer*>();
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0]->y(), columns[1]->y()) << "the columns are stacked";
    EXPECT_GT(columns[1]->x(), columns[0]->geometry().right());
    auto* scroll = tab->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    for (ui::OrvoContainer* column : columns) {
        EXPECT_EQ(column->width(), 300);
        const QRect shown(column->mapTo(scroll->viewport(), QPoint(0, 0)), column->size());
        EXPECT_LE(shown.right(), scroll->viewport()->width() - 1) << "a column runs past the tab";
    }
    for (ui::OrvoSwitch* toggle : tab->findChildren<ui::OrvoSwitch*>()) {
        auto* label = toggle->findChild<QLabel*>();
        ASSERT_TRUE(label);
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        EXPECT_GE(label->width(), std::min(label->sizeHint().width(), label->minimumSizeHint().width()))
            << label->text().toStdString();
    }
}

// The right edge, in `top`'s coordinates, of the part of `widget` its ancestors show.
int shownRightEdge(const QWidget* widget, const QWidget* top)
{
    int edge = widget->mapTo(top, QPoint(widget->width() - 1, 0)).x();
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        edge = std::min(edge, up->mapTo(top, QPoint(up->width() - 1, 0)).x());
        if (up == top)
            break;
    }
    return edge;
}

// The widgets below `root` that stand past the right edge of what their ancestors show. The
// content of an area that the user can scroll sideways is left to it.
void collectCutOnTheRight(const QWidget* root, const QWidget* top, QStringList& cut)
{
    for (QObject* object : root->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || !child->isVisible() || child->width() <= 0 || child->isWindow())
            continue;
        const int right = child->mapTo(top, QPoint(child->width() - 1, 0)).x();
        const int shown = shownRightEdge(child, top);
        if (right > shown) {
            cut.append(QStringLiteral("%1 \"%2\" by %3 px")
                           .arg(QString::fromLatin1(child->metaObject()->className()), child->objectName())
                           .arg(right - shown));
            continue; // what it holds is cut with it
        }
        auto* scroll = qobject_cast<QAbstractScrollArea*>(child);
        if (scroll && scroll->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            continue;
        collectCutOnTheRight(child, top, cut);
    }
}

// Every tab of a node of each level, providers to sites, at 1280 x 800: nothing in a tab stands
// past its right edge, where only a sideways wheel could bring it into view.
TEST_P(TreeAt1280, NoTabOfAnyLevelRunsPastItsRightEdge)
{
    const std::pair<const char*, const char*> nodes[] = {
        {"Nord Telecom", "sbx-provider-nord"},
        {"Seine Reseau", "sbx-reseller-seine"},
        {"Atelier Martin", "sbx-client-atelier"},
        {"Atelier Martin Paris", "sbx-site-paris"},
    };
    int tabsSeen = 0;
    auto checkTabs = [&](const char* sandbox) {
        QTabWidget* tabs = detail()->tabs();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            processEvents(5);
            QStringList cut;
            collectCutOnTheRight(tabs->widget(i), app.get(), cut);
            EXPECT_TRUE(cut.isEmpty()) << sandbox << " tab " << tabs->tabText(i).toStdString() << ": "
                                       << cut.join(QStringLiteral(", ")).toStdString();
            ++tabsSeen;
        }
    };
    checkTabs("sbx-admin");
    for (const auto& [label, sandbox] : nodes) {
        ASSERT_NO_FATAL_FAILURE(open(QString::fromUtf8(label), QString::fromLatin1(sandbox)));
        checkTabs(sandbox);
    }
    EXPECT_EQ(tabsSeen, 1 + 2 + 1 + 1 + 7);
}

// The outgoing line's two columns stand side by side where both fit, and one below the other in
// the narrowest window, where nothing of the tab stands past its edge either.
TEST_P(TreeAt1280, TheOutgoingLineColumnsStackWhereTwoDoNotFit)
{
    ASSERT_NO_FATAL_FAILURE(openParis());
    auto* tab = showTab<ui::TreeOutgoingLineTab>();
    ASSERT_TRUE(tab);
    auto* active = tab->findChild<QWidget*>(QStringLiteral("trunkActive"));
    auto* credentials = tab->findChild<QWidget*>(QStringLiteral("trunkUseCredentials"));
    ASSERT_TRUE(active && credentials);
    auto columnOf = [](QWidget* field) { return field->parentWidget(); };
    EXPECT_EQ(columnOf(active)->y(), columnOf(credentials)->y()) << "side by side at 1280";

    app->resize(app->minimumWidth(), 800);
    processEvents(5);
    EXPECT_GT(columnOf(credentials)->y(), columnOf(active)->geometry().bottom()) << "stacked";
    QStringList cut;
    collectCutOnTheRight(tab, app.get(), cut);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();
}

// Built in one language, the rights follow a change of language made in place.
TEST_P(TreeAt1280, TheRightsFollowALanguageChangedInPlace)
{
    ASSERT_NO_FATAL_FAILURE(openParis());
    auto* tab = showTab<ui::TreeRightsTab>();
    ASSERT_TRUE(tab);
    const Language next = GetParam() == Language::de ? Language::nl : Language::de;
    setLanguage(next);
    QStringList shown;
    for (ui::OrvoSwitch* toggle : tab->findChildren<ui::OrvoSwitch*>())
        shown.append(toggle->findChild<QLabel*>()->text());
    QStringList wanted;
    for (UserRights right : getUserRightsPages())
        wanted.append(translate(userRightLabelKey(right)));
    shown.sort();
    wanted.sort();
    EXPECT_EQ(shown, wanted) << "in " << languageName(next).toStdString();
}

TEST_P(TreeAt1280, TheExternalPbxDomainIs300Wide)
{
    ASSERT_NO_FATAL_FAILURE(openParis());
    auto* tab = showTab<ui::TreeExternalPbxTab>();
    ASSERT_TRUE(tab);
    auto* domain = tab->findChild<QWidget*>(QStringLiteral("externalDomainField"));
    ASSERT_TRUE(domain && domain->isVisible());
    EXPECT_EQ(domain->width(), 300);
}

// Switched to channels, the dialog loses the user limit and its hint and fits what is left:
// no field stretches, and a click on Validate reaches Validate.
TEST_P(TreeAt1280, AddingASiteByChannelsKeepsFieldHeightsAndTheDialogFitsThem)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Nord Telecom"), QStringLiteral("sbx-provider-nord")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Seine Reseau"), QStringLiteral("sbx-reseller-seine")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Atelier Martin"), QStringLiteral("sbx-client-atelier")));
    clickThroughWindow(view->addButton());
    auto* dialog = waitForModal<ui::AddCompanyDialog>();
    ASSERT_TRUE(dialog);
    processEvents(5);
    const QList<ui::ComboboxField*> choices = dialog->findChildren<ui::ComboboxField*>();
    ASSERT_EQ(choices.size(), 2);
    ui::ComboboxField* model = choices[0];

    // The user opens the sales model and picks channels.
    QTest::mouseClick(model->frame()->box(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return model->isOpen(); }));
    QListWidget* list = model->popup()->list();
    ASSERT_EQ(list->count(), 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(waitUntil([&] { return choices[1]->isVisible() && !model->isOpen(); }));
    processEvents(5);

    EXPECT_EQ(dialog->height(), dialog->sizeHint().height()) << "the dialog keeps its old height";
    for (QWidget* field : dialog->content()->findChildren<QWidget*>()) {
        if (!field->isVisible() ||
            !(qobject_cast<ui::ComboboxField*>(field) || qobject_cast<ui::OrvoFieldBase*>(field)))
            continue;
        EXPECT_EQ(field->height(), field->sizeHint().height()) << field->metaObject()->className();
    }
    auto* validate = dialog->findChild<QWidget*>(QStringLiteral("addValidateButton"));
    ASSERT_TRUE(validate);
    const QPoint centre = validate->mapTo(dialog, validate->rect().center());
    QWidget* hit = dialog->childAt(centre);
    EXPECT_TRUE(hit == validate || validate->isAncestorOf(hit))
        << (hit ? hit->metaObject()->className() : "nothing") << " under Validate";
    dialog->reject();
}

INSTANTIATE_TEST_SUITE_P(Languages, TreeAt1280, testing::Values(Language::en, Language::fr, Language::de, Language::nl),
                         [](const auto& info) { return languageName(info.param).toStdString(); });

} // namespace
} // namespace halix::test
