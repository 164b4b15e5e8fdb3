// The picker's entries and search, and the library dialog's table, buttons and removal.
#include "FakeAudioPlayer.h"
#include "MusicFixture.h"

#include "components/Buttons.h"
#include "components/ElidedLabel.h"
#include "components/MessageLabel.h"
#include "components/music/MusicManager.h"
#include "components/music/MusicPicker.h"
#include "components/music/OrvoMusicPlayer.h"
#include "components/music/WidgetMusicDialogs.h"
#include "constants/Theme.h"
#include "controllers/music/MusicSelectionController.h"
#include "i18n/Translation.h"
#include "support/EnglishTable.h"
#include "support/HeadingPixels.h"
#include "support/ScopedTheme.h"
#include "support/WrappedLines.h"
#include "utils/music/MusicUtils.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

namespace halix::test {
namespace {

using models::OrvoMusic;

class MusicWidgetsTest : public MusicServiceTest
{
protected:
    void SetUp() override
    {
        MusicServiceTest::SetUp();
        site().musics = {FakeMusic{1, QStringLiteral("my abc tune.mp3"), 65,
                                   readFixture(QStringLiteral("sample-site/music/welcome.mp3"))},
                         FakeMusic{2, QStringLiteral("intro.mp3"), 3725,
                                   readFixture(QStringLiteral("sample-site/music/hold-tune.mp3"))}};
        signInToSite();
    }

    QStringList visibleTexts(ui::MusicPicker& picker)
    {
        QStringList texts;
        auto* popup = picker.combobox()->popup();
        for (int index : popup->visibleIndices())
            texts.append(popup->list()->item(index) ? entryText(popup, index) : QString());
        return texts;
    }

    static QString entryText(ui::ComboboxPopup* popup, int index)
    {
        QWidget* holder = popup->list()->itemWidget(popup->list()->item(index));
        auto* label = holder ? holder->findChild<QLabel*>() : nullptr;
        return label ? label->text() : QString();
    }

    std::unique_ptr<ui::MusicManager> openManager()
    {
        auto fake = std::make_unique<FakeAudioPlayer>();
        audio = fake.get();
        auto manager = std::make_unique<ui::MusicManager>(container, nullptr, dialogs, std::move(fake));
        manager->show();
        return manager;
    }

    static QStringList column(QTableWidget* table, int column)
    {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts.append(table->item(row, column) ? table->item(row, column)->text() : QString());
        return texts;
    }

    EnglishTable english;
    FakeAudioPlayer* audio = nullptr;
};

TEST_F(MusicWidgetsTest, PickerEntriesAndSearch)
{
    std::optional<OrvoMusic> chosen = OrvoMusic{};
    ui::MusicPicker picker(container, QStringLiteral("global.hold_music"), std::nullopt);
    QObject::connect(&picker, &ui::MusicPicker::changed, &picker, [&] { chosen = picker.value(); });
    ASSERT_TRUE(waitUntil([&] { return picker.combobox()->popup()->list()->count() == 3; }));
    EXPECT_EQ(picker.combobox()->shownText(), QStringLiteral("None"));
    EXPECT_EQ(visibleTexts(picker), (QStringList{"None", "my abc tune.mp3", "intro.mp3"}));

    struct Case
    {
        const char* typed;
        QStringList visible;
    };
    const QList<Case> cases{
        {"ABC", {"my abc tune.mp3"}},
        {"mp3", {"my abc tune.mp3", "intro.mp3"}},
        {"NO", {"None"}},
        {"zzz", {}},
    };
    picker.combobox()->openPopup();
    for (const Case& c : cases) {
        picker.combobox()->popup()->searchField()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(visibleTexts(picker), c.visible) << c.typed;
    }
    picker.combobox()->popup()->hide();
    picker.combobox()->openPopup();
    EXPECT_TRUE(picker.combobox()->popup()->searchField()->text().isEmpty());
    EXPECT_EQ(visibleTexts(picker).size(), 3);

    picker.combobox()->popup()->choose(2);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->musicId, 2);
    picker.combobox()->openPopup();
    picker.combobox()->popup()->choose(0);
    EXPECT_FALSE(chosen);
}

TEST_F(MusicWidgetsTest, PickerShowsNoneForAnUnknownNameAndOpensTheLibrary)
{
    const auto stored = MusicController::getMusicFromName(container, QStringLiteral("gone.mp3"));
    ui::MusicPicker picker(container, QStringLiteral("global.hold_music"), stored);
    EXPECT_EQ(picker.combobox()->shownText(), QStringLiteral("None"));
    int opened = 0;
    picker.setOpenManager([&](ui::MusicPicker&) { ++opened; });
    picker.playlistButton()->click();
    EXPECT_EQ(opened, 1);
}

TEST_F(MusicWidgetsTest, ManagerListsSelectsAndPlays)
{
    observeMusics();
    ASSERT_TRUE(waitUntil([&] { return shownNames().size() == 2; }));
    container.get(musicSelectionControllerProvider).set(OrvoMusic{2, QStringLiteral("intro.mp3"), 3725});
    auto manager = openManager();

    EXPECT_FALSE(container.get(musicSelectionControllerProvider).get()); // each opening starts empty
    EXPECT_FALSE(manager->deleteButton()->isEnabled());
    EXPECT_EQ(column(manager->table(), 0), (QStringList{"my abc tune.mp3", "intro.mp3"}));
    EXPECT_EQ(column(manager->table(), 1), (QStringList{"00:01:05", "01:02:05"}));
    EXPECT_EQ(manager->table()->item(0, 0)->toolTip(), QStringLiteral("my abc tune.mp3"));
    EXPECT_EQ(manager->player()->titleLabel()->text(), QStringLiteral("Select a music"));
    EXPECT_FALSE(manager->player()->playButton()->isEnabled());

    manager->tapRow(1);
    EXPECT_TRUE(manager->deleteButton()->isEnabled());
    EXPECT_EQ(manager->player()->titleLabel()->text(), QStringLiteral("intro.mp3"));
    ASSERT_TRUE(waitUntil([&] { return audio->sources.size() == 1; }));
    EXPECT_EQ(audio->sources[0], readFixture(QStringLiteral("sample-site/music/hold-tune.mp3")));
    audio->reportDuration(65000);
    EXPECT_EQ(manager->player()->durationLabel()->text(), QStringLiteral("0:01:05"));
    EXPECT_TRUE(manager->player()->pauseButton()->isEnabled());
    EXPECT_FALSE(manager->player()->playButton()->isEnabled());
}

// With the console's theme: the play icon stands out of the dark heading, and the table's grey
// border keeps its rounded top corners (the square heading does not cover them).
TEST_F(MusicWidgetsTest, ManagerHeadingShowsItsIconInsideTheRoundedBorder)
{
    ScopedTheme theme;
    observeMusics();
    ASSERT_TRUE(waitUntil([&] { return shownNames().size() == 2; }));
    auto manager = openManager();
    QTableWidget* table = manager->table();
    QHeaderView* header = table->horizontalHeader();
    ASSERT_TRUE(waitUntil([&] { return header->isVisible() && header->height() > 0; }));
    const QRgb heading = headingColour(header, 0);
    EXPECT_TRUE(clearlyDifferent(heading, table->palette().color(QPalette::Base).rgb())) << "a dark heading";
    EXPECT_GT(pixelsStandingOut(header, 0), 0) << "the name heading's text";
    EXPECT_GE(pixelsStandingOut(header, 2), 20) << "the play icon";

    const QImage shown = table->parentWidget()->grab().toImage();
    const QRect r = table->geometry();
    const QRgb border = QColor::fromRgba(kColorOutline).rgb();
    EXPECT_FALSE(clearlyDifferent(shown.pixel(r.left(), r.center().y()), border)) << "grey border, left";
    EXPECT_FALSE(clearlyDifferent(shown.pixel(r.center().x(), r.top()), border)) << "grey border, top";
    for (bool right : {false, true})
        EXPECT_TRUE(clearlyDifferent(topCorner(table, right), heading))
            << (right ? "top right" : "top left") << " corner left rounded";
}

// A tapped row, once the pointer has left it, is drawn as it was before the tap: no row is drawn
// as selected, and no focus frame stays on the tapped cell.
TEST_F(MusicWidgetsTest, ATappedRowIsDrawnAsBeforeOnceThePointerLeaves)
{
    ScopedTheme theme;
    observeMusics();
    ASSERT_TRUE(waitUntil([&] { return shownNames().size() == 2; }));
    auto manager = openManager();
    QTableWidget* table = manager->table();
    ASSERT_TRUE(waitUntil([&] { return table->isVisible() && table->rowCount() == 2; }));
    manager->activateWindow();
    QWidget* viewport = table->viewport();
    const QRect row = table->visualRect(table->model()->index(1, 0))
                          .united(table->visualRect(table->model()->index(1, table->columnCount() - 1)));
    processEvents();
    const QImage before = viewport->grab(row).toImage();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 0)).center());
    EXPECT_TRUE(container.get(musicSelectionControllerProvider).get()) << "the tap selects the file";
    QTest::mouseMove(manager->addButton());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    processEvents();
    const QImage after = viewport->grab(row).toImage();
    int differing = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            differing += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_EQ(differing, 0) << "pixels of the tapped row drawn otherwise after the tap";
}

TEST_F(MusicWidgetsTest, ManagerWithAnEmptyLibrary)
{
    site().musics.clear();
    observeMusics();
    auto manager = openManager();
    ASSERT_TRUE(waitUntil([&] { return column(manager->table(), 0) == QStringList{"No data"}; }));
    manager->tapRow(0);
    EXPECT_FALSE(manager->deleteButton()->isEnabled());
    EXPECT_FALSE(container.get(musicSelectionControllerProvider).get());
}

TEST_F(MusicWidgetsTest, ManagerDeletesThePlayingFile)
{
    observeMusics();
    ASSERT_TRUE(waitUntil([&] { return shownNames().size() == 2; }));
    setDocument(readFixture(QStringLiteral("sample-site/pbx-config.json")));
    auto manager = openManager();
    manager->tapRow(0);
    ASSERT_TRUE(waitUntil([&] { return manager->playerState().isPlaying(); }));

    const int stopsBefore = *audio->stops;
    manager->deleteButton()->click();
    EXPECT_EQ(*audio->stops, stopsBefore + 1);
    EXPECT_FALSE(manager->deleteButton()->isEnabled());
    EXPECT_EQ(manager->player()->titleLabel()->text(), QStringLiteral("Select a music"));

    const QString deletePath = FakeOperator::apiPath(QStringLiteral("pbx/deleteMusic/1"));
    ASSERT_TRUE(server.waitForRequests(deletePath));
    EXPECT_EQ(server.lastRequestTo(deletePath)->method, "DELETE");
    ASSERT_TRUE(waitUntil([&] { return column(manager->table(), 0) == QStringList{"intro.mp3"}; }));
    ASSERT_EQ(dialogs->prompts.size(), 1);
    EXPECT_EQ(dialogs->prompts[0].music.name, QStringLiteral("my abc tune.mp3"));
}

// A long name: the player's title shows its start, cut at its end with "…", and the whole name in
// its tooltip; the picker's open list and its search box keep the picker's width.
TEST_F(MusicWidgetsTest, ALongNameIsCutAtItsEndAndLeavesThePickerItsWidth)
{
    const QString longName = QStringLiteral("a very long music file name for the reception hold queue of the main "
                                            "office building, final mix version two.mp3");
    site().musics.append(FakeMusic{3, longName, 65, readFixture(QStringLiteral("sample-site/music/welcome.mp3"))});
    observeMusics();
    ASSERT_TRUE(waitUntil([&] { return shownNames().size() == 3; }));
    auto manager = openManager();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(manager.get()));
    container.get(musicSelectionControllerProvider).set(OrvoMusic{3, longName, 65});
    processEvents();
    const ui::ElidedLabel* title = manager->player()->titleLabel();
    EXPECT_TRUE(title->text().startsWith(longName.left(20))) << title->text().toStdString();
    EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width());
    EXPECT_EQ(title->toolTip(), longName);

    ui::MusicPicker picker(container, QStringLiteral("global.hold_music"), OrvoMusic{3, longName, 65});
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    picker.combobox()->openPopup();
    processEvents();
    ui::ComboboxPopup* popup = picker.combobox()->popup();
    EXPECT_LE(popup->width(), picker.width());
    EXPECT_LE(popup->searchField()->width(), picker.width());
    auto* line = popup->list()->itemWidget(popup->list()->item(3))->findChild<ui::ElidedLabel*>();
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->text().endsWith(QChar(0x2026))) << line->text().toStdString();
    EXPECT_EQ(line->toolTip(), longName);
    popup->hide();
}

TEST_F(MusicWidgetsTest, UsageListShowsSectionsAndRows)
{
    MusicUsage usage;
    usage.sections = {{QStringLiteral("global"), {QStringLiteral("Hold music")}},
                      {QStringLiteral("users"), {QStringLiteral("Martin Alice - Busy message"), QStringLiteral("B")}}};
    std::unique_ptr<QWidget> list(ui::WidgetMusicDialogs::usageList(usage));
    QStringList texts;
    for (auto* label : list->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_EQ(texts, (QStringList{getTranslation(QStringLiteral("global")), "- Hold music",
                                  getTranslation(QStringLiteral("users")), "- Martin Alice - Busy message", "- B"}));
}

// A usage row names its record, then its field. Whatever the record's length, the row reads as
// one: the field's name follows the record's end on its line (right after the "…" where the
// record is cut), never at the start of a line that would read as another row.
TEST(MusicUsageRows, TheFieldStaysOnTheRecordsLastLineAtEveryLength)
{
    for (const char* language : {"en", "de", "fr"}) {
        LanguageTable table(language);
        const QString field = QStringLiteral(" - ") + getTranslation(QStringLiteral("groups.hold_music"));
        // Words, and one word with no blank to break at.
        for (const QString& separator : {QStringLiteral(" "), QString()}) {
            for (int length = 1; length <= 60; ++length) {
                const QString record = QStringList(length, QStringLiteral("Accueil")).join(separator);
                MusicUsage usage;
                Message row;
                row.parts = {{record, true}, {field, false}};
                usage.sections = {{QStringLiteral("groups"), {row}}};
                std::unique_ptr<QWidget> list(ui::WidgetMusicDialogs::usageList(usage));
                list->resize(420, 400);
                list->show();
                QApplication::processEvents();
                const ui::MessageLabel* label = nullptr;
                for (const ui::MessageLabel* l : list->findChildren<ui::MessageLabel*>())
                    if (l->message().parts.size() > 1)
                        label = l;
                ASSERT_TRUE(label);
                const std::string where = std::string(language) + " record of " + std::to_string(record.size());
                QStringList lines;
                for (const WrappedLine& line :
                     wrappedLines(label->text(), label->font(), label->contentsRect().width()))
                    lines.append(line.text);
                ASSERT_FALSE(lines.isEmpty()) << where;
                const auto plain = [](QString line) { return line.replace(QChar::Nbsp, QLatin1Char(' ')).trimmed(); };
                for (qsizetype i = 1; i < lines.size(); ++i)
                    EXPECT_FALSE(plain(lines[i]).startsWith(QLatin1Char('-')))
                        << where << ": line " << i << " reads \"" << plain(lines[i]).toStdString() << "\"";
                for (const QString& line : lines) {
                    if (line.contains(QChar(0x2026))) {
                        EXPECT_TRUE(plain(line).endsWith(QChar(0x2026) + field))
                            << where << ": the cut line reads \"" << plain(line).toStdString() << "\"";
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace halix::test
