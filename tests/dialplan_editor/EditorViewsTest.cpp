// The editor in its own window at 1280 x 800, clicked and scrolled through that window: the
// outputs of the module card in the details panel, the card's scroll when another module opens,
// the module's context menu and the version banner.
#include "EditorStatesText.h"
#include "EditorTestModules.h"

#include "components/Buttons.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoDialog.h"
#include "components/OrvoTextField.h"
#include "components/dialplan/ActionMenu.h"
#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/DialplanEditor.h"
#include "components/dialplan/DialplanEditorDetailsContainer.h"
#include "components/dialplan/DialplanEditorOpener.h"
#include "components/dialplan/DialplanTilePainter.h"
#include "components/dialplan/ModuleConfigView.h"
#include "components/dialplan/ModuleFormSlot.h"
#include "components/dialplan/ModuleOutputView.h"
#include "components/dialplan/ModuleView.h"
#include "components/dialplan/ModulesDrawer.h"
#include "constants/DialplanEditorTheme.h"
#include "constants/Theme.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/site/DialplansController.h"
#include "models/dialplan/module/conditional/personal_status/PersonalStatusModule.h"
#include "models/dialplan/module/conditional/read_keys/ReadKeysModule.h"
#include "models/dialplan/module/conditional/simple_queue/SimpleQueueModule.h"
#include "models/dialplan/module/conditional/smart_rai/SmartRAIModule.h"
#include "support/ConsoleCapture.h"
#include "support/EnglishTable.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace halix {
namespace {

using namespace test;

ModulePtr voiceMenu(const char* name, double x, double y, int choices, qint64 timeout)
{
    auto m = std::make_shared<RAIModule>(QString::fromLatin1(name), x, y);
    m->timeout = timeout;
    for (int i = 1; i <= choices; ++i)
        m->allChoices.append({QString(), QString::number(i), QString()});
    return m;
}

ModulePtr aiMenu(const char* name, double x, double y, int choices)
{
    auto m = std::make_shared<SmartRAIModule>(QStringLiteral("Acme"), QString::fromLatin1(name), x, y);
    for (int i = 1; i <= choices; ++i) {
        SmartRAIChoice choice;
        choice.key = QString::number(i);
        m->choices.append(choice);
    }
    return m;
}

ModulePtr personalStatus(const char* name, double x, double y)
{
    return std::make_shared<PersonalStatusModule>(QString::fromLatin1(name), x, y);
}

ModulePtr readKeys(const char* name, double x, double y)
{
    auto m = std::make_shared<ReadKeysModule>(QString::fromLatin1(name), x, y);
    m->timeout = 10;
    return m;
}

ModulePtr simpleQueue(const char* name, double x, double y)
{
    auto m = std::make_shared<SimpleQueueModule>(QString::fromLatin1(name), x, y);
    m->maxTime = 60;
    return m;
}

void processEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The editor of one dialplan alone in a window of 1280 x 800, in a language, panned so that
// the modules stand between the details panel and the drawer.
struct EditorWindow
{
    EditorWindow(const char* language, QList<ModulePtr> modules) : table(language)
    {
        setDocument(container, {dialplan("DialPlan1", std::move(modules))});
        selection.selectDialplan(container.get(dialplansControllerProvider).getDialplan(QStringLiteral("DialPlan1")));
        editor.resize(1280, 800);
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
        canvas().flushLayout();
        QRectF drawn;
        for (const auto& item : canvas().layout().modules())
            drawn |= item.tile;
        const QRectF shown(canvas().toWidget(drawn.topLeft()), canvas().toWidget(drawn.bottomRight()));
        const double left = panel()->geometry().right();
        const double right = editor.drawer()->geometry().left();
        const QPointF shift(QPointF((left + right) / 2, 300) - shown.center());
        canvas().setViewTransform(canvas().viewTransform() * QTransform::fromTranslate(shift.x(), shift.y()));
        processEvents();
    }

    ui::DialplanCanvas& canvas() { return *editor.canvas(); }
    ui::DialplanEditorDetailsContainer* panel() { return editor.details(); }
    ui::ModuleView* card() { return panel()->moduleView(); }

    // The centre of a module's tile, in the window.
    QPoint tileCentre(const QString& name)
    {
        for (const auto& item : canvas().layout().modules())
            if (item.module->name == name)
                return canvas().mapTo(&editor, canvas().toWidget(item.tile.center()).toPoint());
        ADD_FAILURE() << "no tile " << name.toStdString();
        return {};
    }

    // A click as the window routes it: to whatever widget it has at that point.
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(editor.windowHandle(), button, {}, at);
        processEvents();
    }

    // A wheel turn as the window routes it: to the widget it has at that point, then up its
    // parents until one takes it. (Qt passes only the system's own wheel events up; a test's
    // event is not one, so the passing up is done here.)
    void wheel(QPoint at, QPoint angle)
    {
        for (QWidget* target = editor.childAt(at); target; target = target->parentWidget()) {
            const QPointF local = target->mapFrom(&editor, at);
            QWheelEvent event(local, editor.mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            event.setAccepted(false);
            QApplication::sendEvent(target, &event);
            if (event.isAccepted() || target == &editor)
                break;
        }
        processEvents();
    }

    LanguageTable table;
    ConsoleCapture quiet; // keeps the console lines off standard error
    state::Container container;
    DialplansSelectionController& selection = container.get(dialplansSelectionControllerProvider);
    DialplanEditorController& states = container.get(dialplanEditorControllerProvider);
    ui::DialplanEditor editor{container};
};

// The columns of a caption's ink in a picture of its output view: the pixels of the caption's
// colour in the strip above the badge.
std::pair<int, int> captionInk(ui::ModuleOutputView* view)
{
    const QImage image = view->grab().toImage();
    const QColor ink = QColor::fromRgba(kColorMidGreyTranslucent);
    const int bottom = int(view->height() - view->output().height);
    int first = image.width();
    int last = -1;
    for (int y = std::max(0, bottom - 24); y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ink.red()) < 40 && std::abs(c.green() - ink.green()) < 40 &&
                std::abs(c.blue() - ink.blue()) < 40 && c.alpha() > 100) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    return {first, last};
}

struct OutputsCase
{
    const char* name;
    const char* language;
    std::function<ModulePtr()> module;
    int outputs;
};

class CardOutputs : public ::testing::TestWithParam<OutputsCase>
{
};

// Each output of the card opened by a click on the module's tile can be brought into sight
// with the wheel over the row (up to four stand in sight at once, their 65-pixel boxes 16
// apart), is the widget the window finds under its exit tile, and shows its caption whole or
// ending in an ellipsis with the whole caption as its tooltip, never cut by the view's edges
// or by the row's.
TEST_P(CardOutputs, EveryOutputIsSeenAndReachedWithItsCaption)
{
    const OutputsCase& c = GetParam();
    const ModulePtr module = c.module();
    EditorWindow w(c.language, {startAt(60, 1, "Module1"), module});
    w.click(w.tileCentre(module->name));
    ASSERT_TRUE(w.card() && w.card()->isVisible());
    const QList<ui::ModuleOutputView*> outputs = w.card()->outputViews();
    ASSERT_EQ(outputs.size(), c.outputs);

    // Only the card's own outputs are drawn in the panel.
    int shownViews = 0;
    for (auto* view : w.panel()->findChildren<ui::ModuleOutputView*>())
        shownViews += view->isVisible() ? 1 : 0;
    EXPECT_EQ(shownViews, c.outputs);

    const auto exitCentre = [&](ui::ModuleOutputView* view) {
        return view->mapTo(&w.editor, view->exitBox().center().toPoint());
    };
    if (w.card()->outputsScroll()) {
        for (int i = 1; i < outputs.size(); ++i) {
            EXPECT_EQ(exitCentre(outputs[i]).x() - exitCentre(outputs[i - 1]).x(), 65 + 16) << "output " << i;
        }
    }

    const QRect panel = w.panel()->geometry();
    for (int i = 0; i < outputs.size(); ++i) {
        ui::ModuleOutputView* view = outputs[i];
        const QString what = QStringLiteral("output %1 (%2)").arg(i).arg(view->caption());
        // The row's visible part, in the window.
        QWidget* row = view->parentWidget();
        QWidget* viewport = w.card()->outputsScroll() ? w.card()->outputScroller()->viewport() : row;
        const QRect seen = QRect(viewport->mapTo(&w.editor, QPoint(0, 0)), viewport->size()).intersected(panel);
        int turns = 0;
        for (; turns < 30 && !seen.contains(exitCentre(view)); ++turns)
            w.wheel(seen.center(), QPoint(0, exitCentre(view).x() > seen.center().x() ? -120 : 120));
        if (c.outputs <= 4) {
            EXPECT_EQ(turns, 0) << qPrintable(what) << " is in sight without the wheel";
        }
        const QPoint centre = exitCentre(view);
        ASSERT_TRUE(seen.contains(centre))
            << qPrintable(what) << " at " << centre.x() << " not in " << seen.left() << ".." << seen.right();
        QWidget* found = w.editor.childAt(centre);
        EXPECT_TRUE(found == view || view->isAncestorOf(found))
            << qPrintable(what) << ": the window has " << (found ? found->metaObject()->className() : "nothing");

        const QString caption = view->caption();
        if (caption.isEmpty())
            continue;
        const QString shown = view->shownCaption();
        EXPECT_TRUE(shown == caption || shown.endsWith(QChar(0x2026))) << qPrintable(what) << ": " << qPrintable(shown);
        EXPECT_EQ(view->toolTip(), shown == caption ? QString() : caption) << qPrintable(what);
        const auto [first, last] = captionInk(view);
        ASSERT_LE(first, last) << qPrintable(what) << " is drawn";
        EXPECT_GT(first, 0) << qPrintable(what) << " is not cut on the left";
        EXPECT_LT(last, view->width() - 1) << qPrintable(what) << " is not cut on the right";
        const int left = view->mapTo(&w.editor, QPoint(first, 0)).x();
        const int right = view->mapTo(&w.editor, QPoint(last, 0)).x();
        EXPECT_TRUE(left > seen.left() && right < seen.right())
            << qPrintable(what) << " drawn at " << left << ".." << right << ", the row shows " << seen.left() << ".."
            << seen.right();
    }
}

INSTANTIATE_TEST_SUITE_P(
    DetailsPanel, CardOutputs,
    ::testing::Values(OutputsCase{"GermanVoiceMenu", "de", [] { return voiceMenu("Module1", 60, 4, 3, 10); }, 4},
                      OutputsCase{"EnglishVoiceMenuOfFive", "en", [] { return voiceMenu("Module1", 60, 4, 5, 10); }, 6},
                      OutputsCase{"GermanPersonalStatus", "de", [] { return personalStatus("Module1", 60, 4); }, 4},
                      OutputsCase{"FrenchPersonalStatus", "fr", [] { return personalStatus("Module1", 60, 4); }, 4},
                      OutputsCase{"DutchPersonalStatus", "nl", [] { return personalStatus("Module1", 60, 4); }, 4},
                      OutputsCase{"EnglishPersonalStatus", "en", [] { return personalStatus("Module1", 60, 4); }, 4},
                      OutputsCase{"GermanReadKeys", "de", [] { return readKeys("Module1", 60, 4); }, 2},
                      OutputsCase{"GermanSimpleQueue", "de", [] { return simpleQueue("Module1", 60, 4); }, 2}),
    [](const ::testing::TestParamInfo<OutputsCase>& info) { return std::string(info.param.name); });

// A card scrolled to its bottom does not pass its scroll on to the next module's card.
TEST(ModuleCard, ANewlyOpenedCardStartsAtItsTop)
{
    EditorWindow w("de", {startAt(60, 1, "Module1"), aiMenu("Module1", 60, 4, 6), readKeys("Module2", 66, 4)});
    w.click(w.tileCentre(QStringLiteral("Module1")));
    ASSERT_TRUE(w.card() && w.card()->isVisible());
    const auto scroller = [&] { return w.card()->form()->view()->findChild<QScrollArea*>(); };
    ASSERT_TRUE(scroller());
    QScrollBar* bar = scroller()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the first card is taller than the panel";
    const QPoint formCentre = scroller()->viewport()->mapTo(&w.editor, scroller()->viewport()->rect().center());
    for (int turn = 0; turn < 40 && bar->value() < bar->maximum(); ++turn)
        w.wheel(formCentre, QPoint(0, -120));
    ASSERT_EQ(bar->value(), bar->maximum());

    w.click(w.tileCentre(QStringLiteral("Module2")));
    ASSERT_EQ(w.card()->moduleName(), QStringLiteral("Module2"));
    processEvents();
    EXPECT_EQ(scroller()->verticalScrollBar()->value(), 0);

    // Back on the first module: its card starts at the top too.
    w.click(w.tileCentre(QStringLiteral("Module1")));
    ASSERT_EQ(w.card()->moduleName(), QStringLiteral("Module1"));
    processEvents();
    EXPECT_EQ(scroller()->verticalScrollBar()->value(), 0);
}

// The pointer rests on a module (its preview opens in the panel), then goes on into the panel
// over a field of the preview, which leaving the grid empties, and back, twice: the window goes
// on delivering its moves and the field it entered is let go once they are done.
TEST(ModuleCard, ThePointerLeavesTheGridOverThePreviewsField)
{
    EditorWindow w("en", {startAt(60, 1, "Module1"), readKeys("Module1", 60, 4)});
    const auto move = [&](QPoint at) {
        QTest::mouseMove(w.editor.windowHandle(), at);
        processEvents();
    };
    for (int round = 0; round < 2; ++round) {
        move(w.tileCentre(QStringLiteral("Module1")));
        ASSERT_TRUE(w.card() && w.card()->isVisible()) << "round " << round;
        ui::ModuleConfigView* form = w.card()->form()->view();
        QWidget* field = nullptr;
        for (QWidget* candidate : form->findChildren<QWidget*>())
            if ((qobject_cast<ui::OrvoFieldBase*>(candidate) || qobject_cast<ui::ComboboxField*>(candidate)) &&
                candidate->isVisible()) {
                field = candidate;
                break;
            }
        ASSERT_TRUE(field) << "the preview shows a field";
        const QPoint over = field->mapTo(&w.editor, field->rect().center());
        ASSERT_TRUE(field->isAncestorOf(w.editor.childAt(over)) || w.editor.childAt(over) == field);
        QPointer<QWidget> entered = w.editor.childAt(over);

        move(over);
        EXPECT_FALSE(w.states.getState<ModuleDetailDES>()) << "leaving the grid empties the preview";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(entered) << "the field is let go once the move is delivered";
        move(w.tileCentre(QStringLiteral("Module1")));
        EXPECT_TRUE(w.states.getState<ModuleDetailDES>()) << "round " << round;
    }
}

struct PlateCase
{
    const char* name;
    const char* language;
    std::function<QList<ModulePtr>()> modules;
};

class LabelPlates : public ::testing::TestWithParam<PlateCase>
{
};

// The start badges of the outputs stand above the label plates; no badge covers a letter of a
// plate's text, which is whole or ends in an ellipsis.
TEST_P(LabelPlates, NoStartBadgeCoversTheirText)
{
    const PlateCase& c = GetParam();
    EditorWindow w(c.language, c.modules());
    const auto& layout = w.canvas().layout();
    QList<QRectF> badges;
    for (const auto& cell : layout.pathCells())
        for (const DialplanLink& l : cell.links)
            if (l.startOutputIndicator)
                badges.append(DialplanEditorLayout::startBadgeBox(
                    QPointF(cell.cell.x() * DialplanEditorLayout::kCell, cell.cell.y() * DialplanEditorLayout::kCell),
                    l));
    ASSERT_GE(badges.size(), 2);
    int besideBadges = 0;
    for (const auto& item : layout.modules()) {
        if (!item.label || item.labelText.isEmpty())
            continue;
        const QString shown = ui::DialplanTilePainter::labelShownText(item.labelRoom, item.labelText, false);
        EXPECT_TRUE(shown == item.labelText || (shown.endsWith(QChar(0x2026)) && shown.size() > 1))
            << qPrintable(item.module->name) << ": " << qPrintable(shown);
        const QRectF text = ui::DialplanTilePainter::labelTextBox(item.labelRoom, item.labelText, false);
        for (const QRectF& badge : badges) {
            if (badge.top() < text.bottom() && badge.bottom() > text.top())
                ++besideBadges;
            EXPECT_FALSE(badge.intersects(text))
                << qPrintable(item.module->name) << " \"" << qPrintable(shown) << "\" " << text.left() << ".."
                << text.right() << " under the badge at " << badge.left() << ".." << badge.right();
        }
    }
    EXPECT_GE(besideBadges, 2) << "the plates stand between badges";
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, LabelPlates,
    ::testing::Values(
        PlateCase{"GermanVoiceMenu", "de",
                  [] {
                      return QList<ModulePtr>{startAt(60, 1, "Module1"), voiceMenu("Module1", 60, 4, 3, 10)};
                  }},
        // An odd number of outputs: the middle one's badge stands under the module's centre.
        PlateCase{"GermanVoiceMenuOfThree", "de",
                  [] {
                      return QList<ModulePtr>{startAt(60, 1, "Module1"), voiceMenu("Module1", 60, 4, 3, 0)};
                  }},
        PlateCase{"FrenchVoiceMenuOfThree", "fr",
                  [] {
                      return QList<ModulePtr>{startAt(60, 1, "Module1"), voiceMenu("Module1", 60, 4, 3, 0)};
                  }},
        PlateCase{"GermanAIMenuOfThree", "de",
                  [] {
                      return QList<ModulePtr>{startAt(60, 1, "Module1"), aiMenu("Module1", 60, 4, 3)};
                  }},
        PlateCase{"DutchAIMenuOfThree", "nl",
                  [] {
                      return QList<ModulePtr>{startAt(60, 1, "Module1"), aiMenu("Module1", 60, 4, 3)};
                  }},
        PlateCase{"FrenchReadKeys", "fr",
                  [] {
                      return QList<ModulePtr>{startAt(60, 1, "Module1"), readKeys("Module1", 60, 4)};
                  }},
        PlateCase{"GermanDayNight", "de",
                  [] {
                      return QList<ModulePtr>{startAt(60, 1, "Module1"), dayNight("Module1", 60, 4)};
                  }}),
    [](const ::testing::TestParamInfo<PlateCase>& info) { return std::string(info.param.name); });

// Modules side by side under a voice menu, two columns apart: their plates share the room
// between them, so that no plate stands on another and a text that does not fit ends in an
// ellipsis; a short label leaves its room to its neighbours, which show as much as alone.
TEST(LabelPlatesSideBySide, ShareTheRoomBetweenThem)
{
    const struct
    {
        const char* name;
        const char* labels[3];
        bool aloneWhereLong; // the long labels show as much as a plate alone
    } cases[] = {
        {"three long",
         {"Begrüßungsansage am Morgen", "Ansage außerhalb der Zeiten", "Warteschlange des Vertriebs"},
         false},
        {"a short one between", {"Begrüßungsansage am Morgen", "Ok", "Warteschlange des Vertriebs"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto menu = std::make_shared<RAIModule>(QStringLiteral("Module1"), 60, 4);
        QList<ModulePtr> modules{startAt(60, 1, "Module1"), menu};
        const char* names[] = {"Module2", "Module3", "Module4"};
        const double columns[] = {58, 60, 62};
        for (int i = 0; i < 3; ++i) {
            menu->allChoices.append({QString(), QString::number(i + 1), QString::fromLatin1(names[i])});
            auto waiting = std::make_shared<WaitModule>(QString::fromLatin1(names[i]), columns[i], 7);
            waiting->label = QString::fromUtf8(c.labels[i]);
            modules.append(waiting);
        }
        EditorWindow w("de", modules);
        QList<std::pair<QString, QRectF>> plates;
        for (const auto& item : w.canvas().layout().modules()) {
            if (!item.label || item.labelText.isEmpty() || item.module->name == QLatin1String("Module1"))
                continue;
            const QString shown = ui::DialplanTilePainter::labelShownText(item.labelRoom, item.labelText, false);
            EXPECT_TRUE(shown == item.labelText || (shown.endsWith(QChar(0x2026)) && shown.size() > 1))
                << qPrintable(item.module->name) << ": " << qPrintable(shown);
            if (c.aloneWhereLong && item.labelText.size() > 2) {
                EXPECT_EQ(shown, ui::DialplanTilePainter::labelShownText(*item.label, item.labelText, false));
            }
            const double width =
                std::min(item.labelRoom.width(), ui::DialplanTilePainter::labelPlateWidth(shown, false));
            plates.append({item.module->name, QRectF(item.labelRoom.center().x() - width / 2, item.labelRoom.top(),
                                                     width, item.labelRoom.height())});
        }
        ASSERT_EQ(plates.size(), 3);
        for (qsizetype i = 0; i < plates.size(); ++i) {
            for (qsizetype j = i + 1; j < plates.size(); ++j) {
                EXPECT_FALSE(plates[i].second.intersects(plates[j].second))
                    << qPrintable(plates[i].first) << " and " << qPrintable(plates[j].first);
            }
        }
    }
}

// The colour an icon is drawn in: the most common opaque colour of its picture.
QRgb iconColour(const QIcon& icon)
{
    const QImage image = icon.pixmap(QSize(24, 24)).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.alpha() > 120)
                ++counts[qRgb(c.red(), c.green(), c.blue())];
    QRgb best = 0;
    int most = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}

// The editor's two pop-up menus, opened by a secondary click where the window shows the tile or
// the output: labelled buttons in their colours on a panel whose centre stands 128 to the
// right of what was clicked, over a backdrop that dims the whole window and closes the menu.
struct MenuCase
{
    const char* name;
    const char* objectName;
    // Opens what the menu belongs to and gives its rectangle in the window.
    std::function<QRect(EditorWindow&)> anchor;
    std::vector<std::pair<const char*, QColor>> entries;
    const char* statesAfterFirst; // the editor states once the first entry is chosen
};

class EditorMenus : public ::testing::TestWithParam<MenuCase>
{
};

TEST_P(EditorMenus, ASecondaryClickOpensLabelledButtonsBesideWhatWasClicked)
{
    const MenuCase& c = GetParam();
    EditorWindow w("en", {startAt(60, 1, "Module1"), wait("Module1", 60, 4, "Module2"), hangup("Module2", 60, 8)});
    const QRect anchor = c.anchor(w);
    w.click(anchor.center(), Qt::RightButton);
    auto* menu = w.editor.findChild<ui::ActionMenu*>(QString::fromLatin1(c.objectName));
    ASSERT_TRUE(menu && menu->isVisible()) << "a menu opens";
    EXPECT_EQ(menu->geometry(), w.editor.rect()) << "the backdrop covers the window";

    const QRect panel = menu->panelRect();
    EXPECT_NEAR(panel.center().x(), anchor.center().x() + 128, 1);
    EXPECT_NEAR(panel.center().y(), anchor.center().y(), 1);
    const QList<ui::LabeledActionButton*> entries = menu->entries();
    ASSERT_EQ(entries.size(), qsizetype(c.entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto& [key, wanted] = c.entries[size_t(i)];
        EXPECT_EQ(entries[i]->text(), getTranslation(QString::fromLatin1(key)));
        EXPECT_TRUE(entries[i]->isEnabled()) << key;
        const QColor drawn = QColor::fromRgb(iconColour(entries[i]->icon()));
        EXPECT_LT(std::abs(drawn.red() - wanted.red()) + std::abs(drawn.green() - wanted.green()) +
                      std::abs(drawn.blue() - wanted.blue()),
                  30)
            << key << " drawn in " << qPrintable(drawn.name());
        const QPoint centre = entries[i]->mapTo(&w.editor, entries[i]->rect().center());
        EXPECT_EQ(w.editor.childAt(centre), entries[i]) << key << " takes its clicks";
    }
    if (!entries.isEmpty()) {
        for (qsizetype i = 1; i < entries.size(); ++i)
            EXPECT_EQ(entries[i]->y() - entries[i - 1]->geometry().bottom() - 1, 8) << "8 between the entries";
    }

    // The backdrop dims the window by dark slate at 0.1 and takes the clicks beside the panel.
    const QPoint beside(std::max(10, panel.left() - 200), 20);
    EXPECT_EQ(w.editor.childAt(beside), menu);
    const QColor dimmed = w.editor.grab().toImage().pixelColor(beside);

    // Choosing an entry closes the menu and does what it says.
    QPointer<ui::ActionMenu> alive(menu);
    w.click(entries[0]->mapTo(&w.editor, entries[0]->rect().center()));
    EXPECT_TRUE(!alive) << "a chosen entry closes and disposes of the menu";
    EXPECT_EQ(statesText(w.states.get()), QString::fromLatin1(c.statesAfterFirst));

    // A click on the backdrop closes it and does nothing else.
    w.click(c.anchor(w).center(), Qt::RightButton);
    alive = w.editor.findChild<ui::ActionMenu*>(QString::fromLatin1(c.objectName));
    ASSERT_TRUE(alive);
    const QString states = statesText(w.states.get());
    w.click(beside);
    EXPECT_TRUE(!alive);
    EXPECT_EQ(statesText(w.states.get()), states);

    const QColor bare = w.editor.grab().toImage().pixelColor(beside);
    const QColor slate = QColor::fromRgba(kMenuBackdrop);
    const auto over = [&](int below, int above) { return below + (above - below) * slate.alphaF(); };
    EXPECT_NEAR(dimmed.red(), over(bare.red(), slate.red()), 2);
    EXPECT_NEAR(dimmed.green(), over(bare.green(), slate.green()), 2);
    EXPECT_NEAR(dimmed.blue(), over(bare.blue(), slate.blue()), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, EditorMenus,
    ::testing::Values(MenuCase{"ModuleTile",
                               "moduleMenu",
                               [](EditorWindow& w) {
                                   const QPoint centre = w.tileCentre(QStringLiteral("Module1"));
                                   const int side = int(kDialplanCellSize * w.canvas().viewTransform().m11());
                                   return QRect(centre - QPoint(side / 2, side / 2), QSize(side, side));
                               },
                               {{"shared.details", QColor::fromRgba(kColorPrimary)},
                                {"shared.delete", QColor::fromRgba(kDeleteLinkColor)},
                                {"favourites", kColorPostalDark}},
                               "Module(Module1,click,0)"},
                      MenuCase{"LinkedOutput",
                               "outputMenu",
                               [](EditorWindow& w) {
                                   if (!w.card() || !w.card()->isVisible() ||
                                       w.card()->moduleName() != QStringLiteral("Module1"))
                                       w.click(w.tileCentre(QStringLiteral("Module1")));
                                   const ui::ModuleOutputView* view = w.card()->outputViews().value(0);
                                   return view ? QRect(view->mapTo(&w.editor, QPoint(0, 0)), view->size()) : QRect();
                               },
                               {{"dialplans.editor.display_module", QColor::fromRgba(kColorPrimary)},
                                {"dialplans.editor.change_link", kColorPostalDark},
                                {"dialplans.editor.delete_link", QColor::fromRgba(kDeleteLinkColor)}},
                               "Module(Module2,click,0)"}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// The editor's dialog shows the version banner in its bottom-right corner, above the editor.
TEST(EditorDialog, ShowsTheVersionBanner)
{
    EnglishTable english;
    ConsoleCapture quiet;
    state::Container container;
    setDocument(container, {dialplan("DialPlan1", {startAt(60, 1)})});
    QWidget window;
    window.resize(1280, 800);
    window.show();
    const auto dialplan = container.get(dialplansControllerProvider).getDialplan(QStringLiteral("DialPlan1"));
    QPointer<ui::OrvoDialog> dialog = ui::DialplanEditorOpener::openDialplanEditor(container, *dialplan, &window);
    ASSERT_TRUE(dialog);
    processEvents();
    auto* editor = dialog->findChild<ui::DialplanEditor*>();
    ASSERT_TRUE(editor);

    const QColor primary = QColor::fromRgba(kColorPrimary);
    const auto count = [&](const QImage& image, QPoint corner) {
        int n = 0;
        for (int y = corner.y() - 120; y < corner.y(); ++y)
            for (int x = corner.x() - 120; x < corner.x(); ++x)
                if (image.pixelColor(x, y).rgb() == primary.rgb())
                    ++n;
        return n;
    };
    const QRect shown(editor->mapTo(dialog, QPoint(0, 0)), editor->size());
    const int inDialog = count(dialog->grab().toImage(), shown.bottomRight());
    const int inEditor = count(editor->grab().toImage(), QPoint(editor->width() - 1, editor->height() - 1));
    EXPECT_GT(inDialog - inEditor, 500) << "the ribbon is painted over the editor's corner";
    dialog->close();
}

} // namespace
} // namespace halix
