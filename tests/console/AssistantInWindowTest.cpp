// The assistant panel in the real main window at 1280 x 800, beside the details panel, the hint
// overlay and the drawer: its controls are the widgets the window finds under the pointer, and
// closing it leaves the canvas as it was.
#include "shell/ShellFixture.h"

#include "components/OrvoTextField.h"
#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/DialplanEditor.h"
#include "components/dialplan/DialplanEditorDetailsContainer.h"
#include "components/dialplan/DialplanEditorHelperUI.h"
#include "components/dialplan/ModulesDrawer.h"
#include "components/dialplan/ModulesDrawerLine.h"
#include "components/velmira/VelmiraBubble.h"
#include "components/velmira/VelmiraContainer.h"
#include "constants/Velmira.h"
#include "controllers/LanguageController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/velmira/VelmiraController.h"
#include "i18n/Translation.h"
#include "models/Language.h"

#include <QAbstractButton>
#include <QScreen>

namespace halix::test {
namespace {

// Opens the Support dialplan in a signed-in window and keeps the widgets the tests aim at. Tests
// change state through the controllers or by clicks, let the events run, and then ask the window
// what lies under a point or which pixels it shows. The widget pointers are borrowed; nothing here
// deletes them.
class AssistantInWindow : public ShellTest, public testing::WithParamInterface<Language>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
        // The size and the language are set before the editor opens, so it is laid out for both
        // from the start. A fatal failure in a helper returns from that helper alone, hence the
        // wrappers that stop SetUp too.
        app->resize(1280, 800);
        ASSERT_NO_FATAL_FAILURE(signInAsSite());
        container.get(languageControllerProvider).setLanguage(language());
        processEvents(5);
        editor = openEditorFromDialplansPage(QStringLiteral("Support"));
        ASSERT_TRUE(editor);
        canvas = editor->canvas();
        ASSERT_TRUE(waitUntil([&] { return canvas->isVisible() && canvas->width() > 0; }));
        window = canvas->window();
        ASSERT_EQ(window->width(), 1280);
        assistant = editor->findChild<ui::VelmiraContainer*>();
        ASSERT_TRUE(assistant);
        processEvents(5);
    }

    // Virtual because SetUp also runs for the TEST_F fixtures below, and GetParam may be called
    // only inside a TEST_P. Those fixtures override it with a fixed language.
    virtual Language language() const { return GetParam(); }

    QPoint inWindow(const QWidget* w, QPoint local) const { return w->mapTo(window, local); }

    // Whether the window gives the pointer at `at` to `w` or one of its children.
    ::testing::AssertionResult takes(const QWidget* w, QPoint at) const
    {
        // childAt gives the topmost child at the point and passes over hidden ones, so a widget
        // covered by another fails here. Where the window has no child it gives null; isAncestorOf
        // then returns false and the message says "nothing".
        QWidget* shown = window->childAt(at);
        if (shown == w || w->isAncestorOf(shown))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << qPrintable(w->objectName()) << " at " << at.x() << "," << at.y()
                                             << " is under " << (shown ? shown->metaObject()->className() : "nothing")
                                             << " " << (shown ? qPrintable(shown->objectName()) : "");
    }

    // Selects the first module that is not Start by applying the tap to the editor's state, with
    // no pointer involved, and so brings up its card in the details panel. It uses fatal asserts,
    // so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void openCard()
    {
        auto& states = container.get(dialplanEditorControllerProvider);
        auto& selection = container.get(dialplansSelectionControllerProvider);
        const auto dialplan = selection.selectedDialplan();
        ModulePtr module;
        for (const ModulePtr& m : dialplan->modules)
            if (m->moduleType() != QLatin1String("Start") && !module)
                module = m;
        ASSERT_TRUE(module);
        states.apply(DialplanEditorReducer::tapModule(states.get(), dialplan, module), selection);
        processEvents(5);
        ASSERT_EQ(editor->details()->kind(), ui::DialplanEditorDetailsContainer::Kind::Module);
    }

    // Changes one flag in a copy of the status and hands the whole copy back, so the other fields,
    // such as isOpened, go in as they were. It does not open the panel: tests do that with
    // toggleOpen.
    void setProposal(bool shown)
    {
        auto& velmira = container.get(velmiraControllerProvider);
        VelmiraStatus s = velmira.get();
        s.dialplanPropositionMode = shown;
        velmira.updateState(std::move(s));
        processEvents(5);
    }

    // The pixels the window shows (its backing store), not a fresh rendering of its widgets.
    QImage shownPixels() const
    {
        // Pending repaints have to run first, or the grab could still hold the former picture. One
        // fixed format lets the pixels of two grabs be compared as plain numbers.
        processEvents(5);
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    ui::DialplanEditor* editor = nullptr;
    ui::DialplanCanvas* canvas = nullptr;
    ui::VelmiraContainer* assistant = nullptr;
    QWidget* window = nullptr;
};

// Goes through the panel's three states in turn: open with the request field, open with a
// proposal, and closed. Points near the left ends are tested because the card stands on that side,
// so an overlap would show there first.
TEST_P(AssistantInWindow, BesideACardItsControlsAndTheCardsTakeThePointer)
{
    ASSERT_NO_FATAL_FAILURE(openCard());
    auto& velmira = container.get(velmiraControllerProvider);
    velmira.toggleOpen(true);
    processEvents(5);

    QWidget* field = assistant->requestField();
    ASSERT_TRUE(field->isVisible());
    EXPECT_TRUE(takes(field, inWindow(field, QPoint(6, field->height() / 2)))) << "the request field's left end";
    EXPECT_TRUE(
        takes(assistant->sendButton(), inWindow(assistant->sendButton(), assistant->sendButton()->rect().center())));

    setProposal(true);
    for (QAbstractButton* button : {assistant->cancelButton(), assistant->editButton(), assistant->validateButton()}) {
        ASSERT_TRUE(button->isVisible());
        EXPECT_TRUE(takes(button, inWindow(button, button->rect().center())));
        EXPECT_TRUE(takes(button, inWindow(button, QPoint(2, button->height() / 2)))) << "its left end";
    }
    setProposal(false);

    // Closed: the card's close button, and the whole speech box beside it (the longest, in German).
    velmira.toggleOpen(false);
    processEvents(5);
    QAbstractButton* close = editor->details()->closeButton();
    ASSERT_TRUE(close->isVisible());
    EXPECT_TRUE(takes(close, inWindow(close, close->rect().center())));
    ui::VelmiraBubble* bubble = assistant->bubble();
    const QRect speech = bubble->shownRegion().boundingRect();
    EXPECT_TRUE(takes(bubble, inWindow(bubble, QPoint(speech.left() + 2, bubble->avatar()->geometry().center().y()))))
        << "the speech box's left end";
}

TEST_P(AssistantInWindow, WhileTheHintShowsTheAvatarTakesThePointer)
{
    auto& states = container.get(dialplanEditorControllerProvider);
    auto& selection = container.get(dialplansSelectionControllerProvider);
    // The longest hint: a new module of the longest name the drawer offers.
    ModulePtr templ;
    QString longest;
    // Names are compared as translated in the language under test, so the chosen template can
    // differ from one language to the next. On equal lengths the first one stays.
    for (ui::ModulesDrawerLine* line : editor->drawer()->lines()) {
        if (line->isTitle())
            continue;
        const QString name = getTranslation(QStringLiteral("dialplans.modules.") + line->templ()->defaultLabel());
        if (name.size() > longest.size()) {
            longest = name;
            templ = line->templ();
        }
    }
    ASSERT_TRUE(templ);
    auto& velmira = container.get(velmiraControllerProvider);
    for (const bool opened : {false, true}) {
        velmira.toggleOpen(opened);
        for (const char* hint : {"new module", "link"}) {
            // Dropping the former hint's state first lets each hint start alone, whatever the pass
            // before it left.
            states.apply(DialplanEditorReducer::reset(states.get()), selection);
            if (QLatin1String(hint) == QLatin1String("link")) {
                canvas->flushLayout();
                ASSERT_FALSE(canvas->layout().addTiles().isEmpty());
                // Copied out of the layout, so the tile does not depend on a list that may change
                // with the state. The assert guards front, which needs a list with at least one
                // entry.
                const DialplanAddModuleTile tile = canvas->layout().addTiles().front().tile;
                states.apply(DialplanEditorReducer::startLink(states.get(), tile.moduleName, tile.outputKey),
                             selection);
            } else {
                states.apply(DialplanEditorReducer::clickTemplate(states.get(), selection.selectedDialplan(), templ),
                             selection);
            }
            processEvents(5);
            ASSERT_TRUE(editor->helper()->isVisible());
            const QString where =
                QStringLiteral("%1, assistant %2")
                    .arg(QLatin1String(hint), opened ? QStringLiteral("open") : QStringLiteral("closed"));
            QWidget* avatar = assistant->bubble()->avatar();
            EXPECT_TRUE(takes(avatar, inWindow(avatar, avatar->rect().center()))) << qPrintable(where);
            EXPECT_TRUE(takes(avatar, inWindow(avatar, QPoint(2, 2)))) << qPrintable(where) << ": its top left";
            QWidget* cancel = editor->helper()->cancelButton();
            EXPECT_TRUE(takes(cancel, inWindow(cancel, cancel->rect().center()))) << qPrintable(where);
            if (opened) {
                QWidget* field = assistant->requestField();
                EXPECT_TRUE(takes(field, inWindow(field, QPoint(6, field->height() / 2)))) << qPrintable(where);
            }
        }
    }
    // With the hint gone the closed bubble speaks again.
    velmira.toggleOpen(false);
    states.apply(DialplanEditorReducer::reset(states.get()), selection);
    processEvents(5);
    // The avatar alone would not be this wide, so the speech box has to be there again.
    EXPECT_GT(assistant->bubble()->shownRegion().boundingRect().width(), assistant->bubble()->avatar()->width() + 8);
}

INSTANTIATE_TEST_SUITE_P(Languages, AssistantInWindow, testing::Values(Language::en, Language::fr, Language::de),
                         [](const testing::TestParamInfo<Language>& info) {
                             // Any language but the first two is named German, so one added to the
                             // values above needs its own branch: GoogleTest refuses two instances
                             // of the same name.
                             return std::string(info.param == Language::en   ? "English"
                                                : info.param == Language::fr ? "French"
                                                                             : "German");
                         });

// The proposal's cancel, edit and validate read whole in every language: each button has the
// width its text and icon need, lies inside the panel and clear of its neighbours, and takes the
// pointer from end to end; beside the card the panel stays between the card and the drawer.
class AssistantProposal : public AssistantInWindow
{
};

// Each pass sizes the window, opens the card, the panel and the proposal, then measures in window
// coordinates, so that rectangles of widgets with different parents can be compared.
TEST_P(AssistantProposal, ItsThreeActionsReadWholeBesideTheCardAndWide)
{
    auto& velmira = container.get(velmiraControllerProvider);
    auto& languages = container.get(languageControllerProvider);
    // At 1280 the assistant narrows to the room beside the details panel; at 1920 it has its own
    // width. Last, the proposal shown in English while the language changes in place.
    struct Pass
    {
        const char* where;
        QSize window;
        bool languageChanged;
    };
    for (const Pass& pass : {Pass{"beside the card", {1280, 800}, false}, Pass{"wide", {1920, 1080}, false},
                             Pass{"after a language change", {1280, 800}, true}}) {
        const char* where = pass.where;
        const bool besideCard = pass.window.width() == 1280;
        app->resize(pass.window);
        // English comes first, and the tested language only once the proposal is on screen, so the
        // buttons have to take their new widths while visible. For English itself the second call
        // asks for the language already set.
        if (pass.languageChanged)
            languages.setLanguage(Language::en);
        processEvents(5);
        ASSERT_NO_FATAL_FAILURE(openCard());
        velmira.toggleOpen(true);
        setProposal(true);
        if (pass.languageChanged) {
            languages.setLanguage(GetParam());
            processEvents(5);
        }
        const QRect panel(inWindow(assistant, QPoint(0, 0)), assistant->size());
        if (besideCard) {
            const QWidget* card = editor->details();
            // The panel's own padding may reach under the card's edge; what starts one padding
            // further in may not. The point at x = width is the first column past the card.
            EXPECT_GT(panel.left() + int(kVelmiraPadding), card->mapTo(window, QPoint(card->width(), 0)).x()) << where;
        }
        EXPECT_LE(panel.right(), editor->drawer()->mapTo(window, QPoint(0, 0)).x()) << where;
        // The first three must stay the action buttons, as the loop casts them to QAbstractButton
        // by position. The last two serve only as neighbours that must not be overlapped.
        const QList<QWidget*> row{assistant->cancelButton(), assistant->editButton(), assistant->validateButton(),
                                  assistant->microphoneButton(), assistant->sendButton()};
        for (int i = 0; i < 3; ++i) {
            QAbstractButton* button = static_cast<QAbstractButton*>(row[i]);
            const QString what = QStringLiteral("%1 %2").arg(QLatin1String(where), button->text());
            ASSERT_TRUE(button->isVisible()) << qPrintable(what);
            EXPECT_GE(button->width(), button->sizeHint().width()) << qPrintable(what);
            EXPECT_GE(button->height(), button->sizeHint().height()) << qPrintable(what);
            const QRect shown(inWindow(button, QPoint(0, 0)), button->size());
            // Every ancestor up to the panel shows the whole button.
            for (QWidget* up = button->parentWidget(); up != assistant->parentWidget(); up = up->parentWidget()) {
                // Child widgets are clipped to their parents, so a button can have its full size
                // and still be cut off by one of them. The loop ends after the assistant itself.
                EXPECT_TRUE(QRect(inWindow(up, QPoint(0, 0)), up->size()).contains(shown))
                    << qPrintable(what) << " inside " << up->metaObject()->className() << " "
                    << qPrintable(up->objectName());
            }
            for (QWidget* other : row) {
                if (other != button) {
                    EXPECT_FALSE(shown.intersects(QRect(inWindow(other, QPoint(0, 0)), other->size())))
                        << qPrintable(what) << " meets " << qPrintable(other->objectName());
                }
            }
            EXPECT_TRUE(takes(button, inWindow(button, QPoint(2, button->height() / 2)))) << qPrintable(what);
            // Both ends are tried at the same depth: 2 is the third column from the left and width
            // - 3 the third from the right, so 2 and 97 for a button 100 wide.
            EXPECT_TRUE(takes(button, inWindow(button, QPoint(button->width() - 3, button->height() / 2))))
                << qPrintable(what);
        }
        setProposal(false);
        velmira.toggleOpen(false);
        processEvents(5);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, AssistantProposal, testing::ValuesIn(interfaceLanguages()),
                         [](const testing::TestParamInfo<Language>& info) {
                             // GoogleTest builds test names from these, so they must be unique and
                             // hold only letters, digits and underscores.
                             return languageName(info.param).toStdString();
                         });

enum class CloseBy { Avatar, Validate };

class AssistantClosing : public AssistantInWindow
{
protected:
    Language language() const override { return Language::en; }
};

// Compares three pictures of the window: before opening, open, and after closing. Outside the
// bubble the last must equal the first pixel by pixel.
TEST_F(AssistantClosing, ItsFrameLeavesTheCanvasAsItWasByTheAvatarAndByValidate)
{
    auto& velmira = container.get(velmiraControllerProvider);
    // Taken once for both passes, so anything the first closing left behind also counts in the
    // second.
    const QImage before = shownPixels();
    for (const CloseBy by : {CloseBy::Avatar, CloseBy::Validate}) {
        const char* how = by == CloseBy::Avatar ? "by the avatar" : "by validate";
        QWidget* avatar = assistant->bubble()->avatar();
        // The click goes to the native window and not to the avatar, so Qt itself has to find the
        // widget under the point, as with a real pointer.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow(avatar, avatar->rect().center()));
        processEvents(5);
        ASSERT_TRUE(velmira.get().isOpened) << how;
        // Measured while the panel is open, since this is the area to search once it has closed.
        const QRect open(inWindow(assistant, QPoint(0, 0)), assistant->size());
        const QImage opened = shownPixels();
        QWidget* target = avatar;
        if (by == CloseBy::Validate) {
            setProposal(true);
            target = assistant->validateButton();
        }
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow(target, target->rect().center()));
        processEvents(5);
        ASSERT_FALSE(velmira.get().isOpened) << how;
        const QImage after = shownPixels();
        // The closed assistant still shows its bubble, whose pixels may rightly differ, so that
        // region is left out. It comes in the assistant's coordinates and is moved to the
        // window's.
        const QRegion bubble = assistant->shownRegion().translated(inWindow(assistant, QPoint(0, 0)));
        int framed = 0;
        int stale = 0;
        for (int y = open.top(); y <= open.bottom(); ++y)
            for (int x = open.left(); x <= open.right(); ++x) {
                if (bubble.contains(QPoint(x, y)))
                    continue;
                framed += opened.pixel(x, y) != before.pixel(x, y);
                stale += after.pixel(x, y) != before.pixel(x, y);
            }
        // Without this a panel that was not drawn at all would pass, as it leaves no stale pixels
        // either.
        EXPECT_GT(framed, 1000) << how << ": the open panel was drawn";
        EXPECT_EQ(stale, 0) << how << ": pixels of the closed panel's frame stay on the canvas";
    }
}

// The hint overlay in the same window: where its drag panel goes, the window shows the canvas
// again, not the panel's old pixels.
class HintOverlayFrame : public AssistantInWindow
{
protected:
    Language language() const override { return Language::en; }
};

// Switches from the new-module hint to the link hint and looks at the area that only the first
// covered. There the window must match the canvas drawn on its own.
TEST_F(HintOverlayFrame, WhereItsPanelGoesTheCanvasShowsAgain)
{
    auto& states = container.get(dialplanEditorControllerProvider);
    auto& selection = container.get(dialplansSelectionControllerProvider);
    ModulePtr templ;
    for (ui::ModulesDrawerLine* line : editor->drawer()->lines())
        if (!line->isTitle() && !templ)
            templ = line->templ();
    ASSERT_TRUE(templ);
    canvas->flushLayout();
    ASSERT_FALSE(canvas->layout().addTiles().isEmpty());
    const DialplanAddModuleTile tile = canvas->layout().addTiles().front().tile;
    ui::DialplanEditorHelperUI* helper = editor->helper();
    // Evaluated anew at each call: first it gives the region with the drag panel, later the one
    // with the bar alone.
    const auto shownInWindow = [&] { return helper->shownRegion().translated(inWindow(helper, QPoint(0, 0))); };

    states.apply(DialplanEditorReducer::clickTemplate(states.get(), selection.selectedDialplan(), templ), selection);
    const QImage withPanel = shownPixels();
    const QRegion panel = shownInWindow();
    ASSERT_EQ(helper->shownKind(), QStringLiteral("new"));
    // Waiting for a link instead: the bar alone.
    states.apply(DialplanEditorReducer::startLink(states.get(), tile.moduleName, tile.outputKey), selection);
    const QImage after = shownPixels();
    ASSERT_EQ(helper->shownKind(), QStringLiteral("bound"));
    // Drawn afresh by the canvas after the change of hint, not read from the window, so it holds
    // no leftovers.
    const QImage alone = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint offset = inWindow(canvas, QPoint(0, 0));
    int framed = 0;
    int stale = 0;
    // The difference leaves the area the panel gave up, without the bar that still stands. The
    // rectangles of a QRegion do not overlap, so no pixel counts twice.
    for (const QRect& r : panel - shownInWindow())
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                // Where another widget lies over the canvas, the pixels would differ for good
                // reason. The check also keeps the point inside the canvas picture, which the
                // lookup below needs.
                if (window->childAt(QPoint(x, y)) != canvas)
                    continue;
                const QRgb canvasPixel = alone.pixel(QPoint(x, y) - offset);
                framed += withPanel.pixel(x, y) != canvasPixel;
                stale += after.pixel(x, y) != canvasPixel;
            }
    EXPECT_GT(framed, 1000) << "the drag panel was drawn";
    EXPECT_EQ(stale, 0) << "pixels of the drag panel stay on the canvas";
}

} // namespace
} // namespace halix::test
