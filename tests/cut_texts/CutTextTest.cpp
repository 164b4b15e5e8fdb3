// Every screen of the console in each interface language at 1280 x 800: no visible label,
// button, tab or painted caption shows a text that does not fit its room, unless the text
// ends in "…".
#include "shell/ShellFixture.h"

#include "components/Buttons.h"
#include "components/OrvoAppBar.h"
#include "components/OrvoRadialGauge.h"
#include "components/OutlinedField.h"
#include "components/PaintedCaptions.h"
#include "components/dialplan/ModuleFormSlot.h"
#include "components/dialplan/ModuleView.h"
#include "controllers/LanguageController.h"
#include "controllers/selection/site/CallLogSelectionController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/site/DialplansController.h"
#include "models/Language.h"
#include "pages/abstract/TablePage.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

namespace halix::test {
namespace {

const QChar kEllipsis(0x2026);

// A text that does not fit where it is shown.
struct Cut
{
    QString widgetClass;
    QString path;
    QString text;
    int needed;
    int given;
};

// Protected members of Qt's widgets, reached as their own subclasses reach them.
struct TabBarAccess : QTabBar
{
    using QTabBar::tabSizeHint;
};
struct PushButtonAccess : QPushButton
{
    using QPushButton::initStyleOption;
};
struct CheckBoxAccess : QCheckBox
{
    using QCheckBox::initStyleOption;
};
struct RadioButtonAccess : QRadioButton
{
    using QRadioButton::initStyleOption;
};

// The widget's object names from its window down ("class" where a widget has none).
QString pathOf(const QWidget* widget)
{
    QStringList parts;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            parts.prepend(name);
        if (w->isWindow())
            break;
    }
    parts.append(QString::fromLatin1(widget->metaObject()->className()));
    return parts.join(QLatin1Char('/'));
}

// The part of `room` (in the widget's coordinates) that its parents leave in sight; a
// scrolling area's content may be scrolled to, so the climb stops at its viewport.
QRect inSight(const QWidget* widget, QRect room)
{
    QPoint offset;
    for (const QWidget* child = widget; !child->isWindow() && child->parentWidget(); child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (area && area->viewport() == parent)
            break;
        offset += child->pos();
        room &= parent->rect().translated(-offset);
    }
    return room;
}

QString plain(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
    return text;
}

QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

bool endsElided(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.trimmed().endsWith(kEllipsis))
            return true;
    return false;
}

// The cut of a one-line or wrapped text of `needed` size aligned in `room`, or none.
std::optional<Cut> cutOf(const QWidget* widget, const QString& text, QSize needed, QRect room, Qt::Alignment align)
{
    if (text.trimmed().isEmpty() || endsElided(text))
        return std::nullopt;
    const QRect drawn = QStyle::alignedRect(Qt::LeftToRight, align, needed, room);
    const QRect seen = inSight(widget, widget->rect());
    const bool fits = needed.width() <= room.width() + 1 && needed.height() <= room.height() + 2 &&
                      drawn.left() >= seen.left() - 1 && drawn.right() <= seen.right() + 1;
    if (fits)
        return std::nullopt;
    return Cut{QString::fromLatin1(widget->metaObject()->className()), pathOf(widget), text, needed.width(),
               std::min(room.width(), seen.width())};
}

void checkLabel(const QLabel* label, QList<Cut>& cuts)
{
    if (!label->pixmap().isNull() || label->movie())
        return;
    const QString text = plain(label->text(), label->textFormat());
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QFontMetrics fm = label->fontMetrics();
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect needed = fm.boundingRect(QRect(room.left(), room.top(), room.width(), 100000), flags, text);
    if (auto cut = cutOf(label, text, needed.size(), room, label->alignment()))
        cuts.append(*cut);
}

void checkButton(QAbstractButton* button, QList<Cut>& cuts)
{
    const QString text = withoutMnemonic(button->text());
    if (text.trimmed().isEmpty())
        return;
    QStyleOptionButton option;
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        (push->*(&PushButtonAccess::initStyleOption))(&option);
    } else if (auto* check = qobject_cast<QCheckBox*>(button)) {
        (check->*(&CheckBoxAccess::initStyleOption))(&option);
        contents = QStyle::SE_CheckBoxContents;
    } else if (auto* radio = qobject_cast<QRadioButton*>(button)) {
        (radio->*(&RadioButtonAccess::initStyleOption))(&option);
        contents = QStyle::SE_RadioButtonContents;
    } else {
        auto* tool = qobject_cast<QToolButton*>(button);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        const QSize hint = button->sizeHint();
        if (auto cut = cutOf(button, text, QSize(hint.width(), 0), button->rect(), Qt::AlignCenter))
            cuts.append(*cut);
        return;
    }
    QRect room = button->style()->subElementRect(contents, &option, button);
    if (!option.icon.isNull())
        room.setLeft(room.left() + option.iconSize.width() + 4);
    const QSize needed(button->fontMetrics().horizontalAdvance(text), button->fontMetrics().height());
    if (auto cut = cutOf(button, text, QSize(needed.width(), 0), room, Qt::AlignCenter))
        cuts.append(*cut);
}

void checkTabs(QTabBar* bar, QList<Cut>& cuts)
{
    if (bar->elideMode() != Qt::ElideNone)
        return; // the bar cuts its texts with "…" itself
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        if (!bar->isTabVisible(i) || !bar->rect().contains(tab))
            continue;
        const int needed = (bar->*(&TabBarAccess::tabSizeHint))(i).width();
        if (needed > tab.width() + 1 && !endsElided(bar->tabText(i)))
            cuts.append(Cut{QStringLiteral("QTabBar"), pathOf(bar) + QStringLiteral("[%1]").arg(i), bar->tabText(i),
                            needed, tab.width()});
    }
}

void checkCaptions(const QWidget* widget, const ui::PaintedCaptions& painted, QList<Cut>& cuts)
{
    const QRect seen = inSight(widget, widget->rect());
    for (const ui::PaintedCaptions::Caption& caption : painted.paintedCaptions()) {
        if (caption.text.trimmed().isEmpty() || endsElided(caption.text))
            continue;
        // A wrapped caption breaks between words only: a word split across lines is cut too.
        const bool wraps = caption.option.wrapMode() != QTextOption::NoWrap;
        QTextOption option = caption.option;
        if (wraps)
            option.setWrapMode(QTextOption::WordWrap);
        QTextLayout layout(caption.text, caption.font);
        layout.setTextOption(option);
        layout.beginLayout();
        double width = 0;
        double height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            if (wraps)
                line.setLineWidth(caption.room.width());
            width = std::max(width, line.naturalTextWidth());
            height += line.height();
        }
        layout.endLayout();
        const QRectF room = caption.room;
        const bool fits = width <= room.width() + 0.5 && height <= room.height() + 0.5 &&
                          seen.contains(room.adjusted(0.5, 0.5, -0.5, -0.5).toRect());
        if (!fits)
            cuts.append(Cut{QString::fromLatin1(widget->metaObject()->className()), pathOf(widget), caption.text,
                            int(std::ceil(width)), std::min(int(room.width()), seen.width())});
    }
}

// The cut texts of every widget in sight in the console's visible windows.
QList<Cut> cutTexts()
{
    QList<Cut> cuts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* widget : widgets) {
            if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0 ||
                inSight(widget, widget->rect()).isEmpty())
                continue;
            if (auto* painted = dynamic_cast<const ui::PaintedCaptions*>(widget))
                checkCaptions(widget, *painted, cuts);
            if (auto* label = qobject_cast<QLabel*>(widget))
                checkLabel(label, cuts);
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                checkButton(button, cuts);
            else if (auto* bar = qobject_cast<QTabBar*>(widget))
                checkTabs(bar, cuts);
        }
    }
    return cuts;
}

// The labels of the visible fields under `root` that are cut with "…" to fit their frame.
QStringList elidedFieldLabels(const QWidget* root)
{
    QStringList elided;
    for (const ui::OutlinedField* field : root->findChildren<ui::OutlinedField*>()) {
        const auto* painted = dynamic_cast<const ui::PaintedCaptions*>(field->box());
        if (!field->isVisible() || !painted)
            continue;
        for (const ui::PaintedCaptions::Caption& caption : painted->paintedCaptions())
            if (endsElided(caption.text))
                elided.append(QStringLiteral("%1 \"%2\": needs %3 px, has %4 px")
                                  .arg(pathOf(field), field->label())
                                  .arg(field->widthForWholeLabel())
                                  .arg(field->box()->width()));
    }
    return elided;
}

int visibleGauges(const QWidget* root)
{
    const QList<ui::OrvoRadialGauge*> gauges = root->findChildren<ui::OrvoRadialGauge*>();
    return int(std::count_if(gauges.begin(), gauges.end(), [](const QWidget* g) { return g->isVisible(); }));
}

// An extended queue module with long field values, for the editor's form pages.
constexpr const char* kQueueModule =
    R"({"ModuleType":"ExtendedQueue","name":"CutTextQueue","label":"Queue","xPos":0.0,"yPos":0.0,)"
    R"("shared":false,"note":"","strategy":"fewestcalls","Predec":"","MaxTime":0,"MaxCall":0,)"
    R"("RingAgentTime":0,"Pause":0,"PauseAfterAgentHangup":0,"AnnounceFrequency":0,"Agents":[]})";

struct Screen
{
    const char* name;
    enum class Kind { Login, Site, Company } kind;
    const char* menuTitle; // the page to open from the menu, if any
};

const QList<Screen> kScreens = {
    {"login", Screen::Kind::Login, nullptr},
    {"site_home", Screen::Kind::Site, nullptr},
    {"global", Screen::Kind::Site, "global"},
    {"devices", Screen::Kind::Site, "devices"},
    {"users", Screen::Kind::Site, "users"},
    {"groups", Screen::Kind::Site, "groups"},
    {"conferences", Screen::Kind::Site, "conferences"},
    {"contacts", Screen::Kind::Site, "contacts"},
    {"hotel", Screen::Kind::Site, "hotel"},
    {"dialplans", Screen::Kind::Site, "dialplans"},
    {"inbound_routes", Screen::Kind::Site, "inbound_routes"},
    {"internal_codes", Screen::Kind::Site, "internal_codes"},
    {"favourites", Screen::Kind::Site, "favourites"},
    {"config_summary", Screen::Kind::Site, "config_summary"},
    {"call_log", Screen::Kind::Site, "call_log"},
    {"preferences", Screen::Kind::Site, nullptr},
    {"extended_queue_form", Screen::Kind::Site, nullptr},
    {"company_home", Screen::Kind::Company, nullptr},
    {"tree", Screen::Kind::Company, "shared.company"},
};

struct CutTextCase
{
    Language language;
    Screen screen;
};

class CutTexts : public ShellTest, public testing::WithParamInterface<CutTextCase>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
        app->resize(1280, 800);
        container.get(languageControllerProvider).setLanguage(GetParam().language);
        processEvents(5);
    }
    void TearDown() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != app.get() && window->isVisible())
                window->close();
        m_queueView.reset();
        m_kept.clear();
        ShellTest::TearDown();
    }

    QString language() const { return languageName(GetParam().language); }
    QString screen() const { return QString::fromLatin1(GetParam().screen.name); }

    // Opens the page of a menu title and selects its table's first record, if it has one.
    void open(const QString& title)
    {
        ASSERT_TRUE(tapMenuLine(title)) << qPrintable(title);
        ASSERT_TRUE(waitUntil([&] { return shownTitle() == title && app->pageWidget(); })) << qPrintable(title);
        processEvents(5);
        auto* table = app->pageWidget()->findChild<QTableView*>();
        if (!table || !waitUntil([&] { return table->model()->rowCount() > 0; }, 1500))
            return;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(0, 0)).center());
        processEvents(5);
    }

    // The detail of the newest call, with its gauges.
    void showFirstCallDetail()
    {
        auto* view = app->pageWidget()->findChild<ui::TablePageView<models::CallLog>*>();
        ASSERT_TRUE(view);
        ASSERT_TRUE(waitUntil([&] { return !view->shownRows().isEmpty(); }));
        auto& selection = container.get(callLogSelectionControllerProvider);
        if (!selection.get())
            selection.selectCallLog(view->shownRows().first());
        ASSERT_TRUE(waitUntil([&] { return visibleGauges(app.get()) == 5; }));
        processEvents(5);
    }

    // The editor's module tablet showing an extended queue added to the first dialplan.
    void openQueueForm()
    {
        auto& dialplans = container.get(dialplansControllerProvider);
        ASSERT_TRUE(waitUntil([&] { return !dialplans.list().isEmpty(); }));
        auto& selection = container.get(dialplansSelectionControllerProvider);
        m_kept.push_back(selection.listen([] {}));
        m_kept.push_back(container.get(dialplanEditorControllerProvider).listen([] {}));
        selection.selectDialplan(dialplans.list().first());
        selection.addModule(DialplanModule::fromJson(json::Json::parse(kQueueModule)));
        processEvents(5);
        ASSERT_NO_FATAL_FAILURE(showQueuePage(0));
        m_queueView = std::make_unique<ui::ModuleView>(container, selection, QStringLiteral("CutTextQueue"));
        m_queueView->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_queueView.get()));
        processEvents(5);
    }

    void showQueuePage(int page)
    {
        const std::optional<Dialplan> dialplan = container.get(dialplansSelectionControllerProvider).selectedDialplan();
        ASSERT_TRUE(dialplan);
        ModulePtr queue;
        for (const ModulePtr& module : dialplan->modules)
            if (module->name == QLatin1String("CutTextQueue"))
                queue = module;
        ASSERT_TRUE(queue);
        auto& editor = container.get(dialplanEditorControllerProvider);
        editor.resetStates();
        editor.addState(std::make_shared<const ModuleDetailDES>(false, queue, page));
        processEvents(5);
    }

    // Checks the screen as it stands, then with each tab of its tab bars in turn.
    void checkEveryTab(QList<Cut>& cuts, const QString& state)
    {
        const auto note = [&](const QString& at) {
            saveShot(at);
            for (Cut cut : cutTexts()) {
                cut.path = at + QStringLiteral(": ") + cut.path;
                cuts.append(cut);
            }
        };
        note(state);
        QList<QPointer<QTabBar>> bars;
        for (QTabBar* bar : app->findChildren<QTabBar*>())
            if (bar->isVisible() && bar->count() > 1)
                bars.append(bar);
        for (const QPointer<QTabBar>& bar : bars)
            for (int i = 0; bar && bar->isVisible() && i < bar->count(); ++i) {
                if (i == bar->currentIndex() || !bar->isTabEnabled(i))
                    continue;
                bar->setCurrentIndex(i);
                processEvents(5);
                note(QStringLiteral("%1 tab %2").arg(state).arg(i));
            }
    }

    // A picture of the window when HALIX_CUT_TEXT_SHOTS names a folder.
    void saveShot(const QString& state) const
    {
        const QString folder = qEnvironmentVariable("HALIX_CUT_TEXT_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QWidget* window = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : app.get();
        if (m_queueView)
            window = m_queueView.get();
        QString name = QStringLiteral("%1-%2-%3.png").arg(language(), screen(), state);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        window->grab().save(QDir(folder).filePath(name));
    }

    std::vector<state::Subscription> m_kept;
    std::unique_ptr<ui::ModuleView> m_queueView;
};

TEST_P(CutTexts, NoTextIsCutWithoutAnEllipsis)
{
    const Screen& shown = GetParam().screen;
    if (shown.kind == Screen::Kind::Site) {
        ASSERT_NO_FATAL_FAILURE(signInAsSite());
    } else if (shown.kind == Screen::Kind::Company) {
        signInByHand(sample::kCompanyUser, sample::kCompanyPassword);
        ASSERT_TRUE(waitUntil([&] { return shownPageId() == pages::kCompanyHomePageId; }, 30000));
    }
    processEvents(5);
    QList<Cut> cuts;
    if (shown.menuTitle) {
        ASSERT_NO_FATAL_FAILURE(open(QString::fromLatin1(shown.menuTitle)));
        if (screen() == QLatin1String("call_log")) {
            ASSERT_NO_FATAL_FAILURE(showFirstCallDetail());
        }
        checkEveryTab(cuts, QStringLiteral("page"));
    } else if (screen() == QLatin1String("preferences")) {
        QTest::mouseClick(app->appBar()->preferencesButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForModal<QDialog>());
        processEvents(5);
        checkEveryTab(cuts, QStringLiteral("dialog"));
    } else if (screen() == QLatin1String("extended_queue_form")) {
        ASSERT_NO_FATAL_FAILURE(openQueueForm());
        ASSERT_EQ(m_queueView->form()->pageCount(), 9);
        for (int page = 0; page < 9; ++page) {
            ASSERT_NO_FATAL_FAILURE(showQueuePage(page));
            ASSERT_EQ(m_queueView->form()->shownPage(), page);
            checkEveryTab(cuts, QStringLiteral("page %1").arg(page + 1));
            // The form's fields stack where their labels would not show whole side by side.
            const QStringList elided = elidedFieldLabels(m_queueView->form());
            EXPECT_TRUE(elided.isEmpty()) << "page " << page + 1 << " [" << language().toStdString() << "]\n"
                                          << elided.join(QLatin1Char('\n')).toStdString();
        }
    } else {
        checkEveryTab(cuts, QStringLiteral("screen"));
    }

    QStringList failures;
    for (const Cut& cut : cuts)
        failures.append(QStringLiteral("%1 %2 [%3] \"%4\": needs %5 px, has %6 px")
                            .arg(cut.widgetClass, cut.path, language(), cut.text)
                            .arg(cut.needed)
                            .arg(cut.given));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

std::vector<CutTextCase> allCases()
{
    std::vector<CutTextCase> cases;
    for (Language language : interfaceLanguages())
        for (const Screen& screen : kScreens)
            cases.push_back({language, screen});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Console, CutTexts, testing::ValuesIn(allCases()), [](const auto& info) {
    return languageName(info.param.language).toStdString() + "_" + info.param.screen.name;
});

} // namespace
} // namespace halix::test
