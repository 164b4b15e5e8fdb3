// The picker's entries and search, and the library dialog's table, buttons and removal.
#include "FakeAudioPlayer.h"
#include "MusicFixture.h"

#include "components/AppTheme.h"
#include "components/Buttons.h"
#include "components/ElidedLabel.h"
#include "components/MessageLabel.h"
#include "components/OrvoDialog.h"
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
#include "utils/music/MusicUsage.h"
#include "utils/music/MusicUtils.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

namespace halix::test {
namespace {

using models::OrvoMusic;

// Checks the music widgets against a local operator service that holds two known files. The
// fixture fills the site and signs in. Tests of the dialog then call observeMusics, wait for the
// names to arrive, and open the dialog with a fake audio player whose record they read back. The
// selected file lives in a selection controller of the shared container, so a test can set it
// there or read what a tap did. The usage rows are checked apart from that: helpers build rows
// with records of many lengths, lay them out at widths measured in a real confirmation, and
// examine where the lines break.
class MusicWidgetsTest : public MusicServiceTest
{
protected:
    // The base set-up comes first because it provides the site filled here, and the files go in
    // before signing in, so that a list loaded afterwards holds both.
    void SetUp() override
    {
        MusicServiceTest::SetUp();
        // The durations are in seconds: 65 is 1 min 5 s, and 3725 is 3600 + 120 + 5, or 1 h 2 min
        // 5 s, so the table's times cover a carry into minutes and one into hours. Each entry has
        // its own fixture file, which a test can compare with the bytes the player receives.
        site().musics = {FakeMusic{1, QStringLiteral("my abc tune.mp3"), 65,
                                   readFixture(QStringLiteral("sample-site/music/welcome.mp3"))},
                         FakeMusic{2, QStringLiteral("intro.mp3"), 3725,
                                   readFixture(QStringLiteral("sample-site/music/hold-tune.mp3"))}};
        signInToSite();
    }

    // Goes by the popup's visible indices, so entries the search has hidden are left out. An index
    // without an item gives an empty string, which makes the comparison fail with a readable list
    // instead of a crash.
    QStringList visibleTexts(ui::MusicPicker& picker)
    {
        QStringList texts;
        auto* popup = picker.combobox()->popup();
        for (int index : popup->visibleIndices())
            texts.append(popup->list()->item(index) ? entryText(popup, index) : QString());
        return texts;
    }

    // An entry's text is read from the label inside the widget set on the item, not from the item
    // itself. No widget or no label gives an empty string.
    static QString entryText(ui::ComboboxPopup* popup, int index)
    {
        QWidget* holder = popup->list()->itemWidget(popup->list()->item(index));
        auto* label = holder ? holder->findChild<QLabel*>() : nullptr;
        return label ? label->text() : QString();
    }

    // The player is handed over to the dialog, so `audio` is to be used while the returned dialog
    // lives. The caller must keep the returned pointer, as dropping it destroys the dialog.
    std::unique_ptr<ui::MusicManager> openManager()
    {
        auto fake = std::make_unique<FakeAudioPlayer>();
        // Taken before the move below, which leaves `fake` empty.
        audio = fake.get();
        auto manager = std::make_unique<ui::MusicManager>(container, nullptr, dialogs, std::move(fake));
        manager->show();
        return manager;
    }

    // A missing cell gives an empty string, so the list has one text for each row and positions
    // still match the table's rows.
    static QStringList column(QTableWidget* table, int column)
    {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts.append(table->item(row, column) ? table->item(row, column)->text() : QString());
        return texts;
    }

    EnglishTable english;
    // Not owned; null until openManager has run.
    FakeAudioPlayer* audio = nullptr;
};

TEST_F(MusicWidgetsTest, PickerEntriesAndSearch)
{
    // Starts with a value, so that finding it empty at the end proves that `changed` was emitted
    // and that the picker's value was then empty.
    std::optional<OrvoMusic> chosen = OrvoMusic{};
    ui::MusicPicker picker(container, QStringLiteral("global.hold_music"), std::nullopt);
    QObject::connect(&picker, &ui::MusicPicker::changed, &picker, [&] { chosen = picker.value(); });
    // Three entries are "None" and the two files. The files come from the service, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return picker.combobox()->popup()->list()->count() == 3; }));
    EXPECT_EQ(picker.combobox()->shownText(), QStringLiteral("None"));
    EXPECT_EQ(visibleTexts(picker), (QStringList{"None", "my abc tune.mp3", "intro.mp3"}));

    struct Case
    {
        const char* typed;
        QStringList visible;
    };
    // "ABC" finds "my abc tune.mp3", so case is ignored and a match may lie inside the name. "mp3"
    // hides "None", which is searched by its text like a file: "NO" finds it and neither file.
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
    // The last search, "zzz", left no entry visible. Closing and opening again must empty the
    // field and bring the three entries back.
    picker.combobox()->popup()->hide();
    picker.combobox()->openPopup();
    EXPECT_TRUE(picker.combobox()->popup()->searchField()->text().isEmpty());
    EXPECT_EQ(visibleTexts(picker).size(), 3);

    // The index counts the whole list: 0 is "None", 1 the first file and 2 the second, whose id is
    // 2 as well.
    picker.combobox()->popup()->choose(2);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->musicId, 2);
    picker.combobox()->openPopup();
    // Choosing "None" must be announced too, with no value, as that is how a music is taken away.
    picker.combobox()->popup()->choose(0);
    EXPECT_FALSE(chosen);
}

TEST_F(MusicWidgetsTest, PickerShowsNoneForAnUnknownNameAndOpensTheLibrary)
{
    // The name is that of neither file on the site, so whatever the lookup returns, the picker
    // must fall back to "None" instead of showing a file that is not there.
    const auto stored = MusicController::getMusicFromName(container, QStringLiteral("gone.mp3"));
    ui::MusicPicker picker(container, QStringLiteral("global.hold_music"), stored);
    EXPECT_EQ(picker.combobox()->shownText(), QStringLiteral("None"));
    int opened = 0;
    // The handler just counts, so one click must reach it exactly once.
    picker.setOpenManager([&](ui::MusicPicker&) { ++opened; });
    picker.playlistButton()->click();
    EXPECT_EQ(opened, 1);
}

TEST_F(MusicWidgetsTest, ManagerListsSelectsAndPlays)
{
    observeMusics();
    ASSERT_TRUE(waitUntil([&] { return shownNames().size() == 2; }));
    // Selected before the dialog opens, so that the empty selection checked below is the work of
    // the opening and not simply the initial state.
    container.get(musicSelectionControllerProvider).set(OrvoMusic{2, QStringLiteral("intro.mp3"), 3725});
    auto manager = openManager();

    EXPECT_FALSE(container.get(musicSelectionControllerProvider).get()); // each opening starts empty
    EXPECT_FALSE(manager->deleteButton()->isEnabled());
    EXPECT_EQ(column(manager->table(), 0), (QStringList{"my abc tune.mp3", "intro.mp3"}));
    EXPECT_EQ(column(manager->table(), 1), (QStringList{"00:01:05", "01:02:05"}));
    EXPECT_EQ(manager->table()->item(0, 0)->toolTip(), QStringLiteral("my abc tune.mp3"));
    EXPECT_EQ(manager->player()->titleLabel()->text(), QStringLiteral("Select a music"));
    EXPECT_FALSE(manager->player()->playButton()->isEnabled());

    // Row 1 is the second file. The tap alone must enable removal, put the name in the title and
    // start loading the sound.
    manager->tapRow(1);
    EXPECT_TRUE(manager->deleteButton()->isEnabled());
    EXPECT_EQ(manager->player()->titleLabel()->text(), QStringLiteral("intro.mp3"));
    // The sound is fetched from the service, so it reaches the player later. Exactly one source
    // means that the other file was not loaded as well.
    ASSERT_TRUE(waitUntil([&] { return audio->sources.size() == 1; }));
    EXPECT_EQ(audio->sources[0], readFixture(QStringLiteral("sample-site/music/hold-tune.mp3")));
    // 65000 ms is 65 s, shown as 0:01:05. It differs on purpose from the 3725 s listed for this
    // file: the label must follow what the player reports, not the library's entry.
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
    // The heading's pixels mean something once it is laid out, so the test waits for it to be
    // visible with a height above zero.
    ASSERT_TRUE(waitUntil([&] { return header->isVisible() && header->height() > 0; }));
    const QRgb heading = headingColour(header, 0);
    EXPECT_TRUE(clearlyDifferent(heading, table->palette().color(QPalette::Base).rgb())) << "a dark heading";
    EXPECT_GT(pixelsStandingOut(header, 0), 0) << "the name heading's text";
    // Column 2 holds an icon and no text. Asking for 20 pixels rather than one keeps a few stray
    // ones from passing as an icon.
    EXPECT_GE(pixelsStandingOut(header, 2), 20) << "the play icon";

    // The table's geometry is in its parent's coordinates, so grabbing the parent lets the
    // rectangle's points be used directly as pixels of the image, given one image pixel per widget
    // unit.
    const QImage shown = table->parentWidget()->grab().toImage();
    const QRect r = table->geometry();
    const QRgb border = QColor::fromRgba(kColorOutline).rgb();
    // Both border points are taken at the middle of an edge, away from the rounded corners.
    EXPECT_FALSE(clearlyDifferent(shown.pixel(r.left(), r.center().y()), border)) << "grey border, left";
    EXPECT_FALSE(clearlyDifferent(shown.pixel(r.center().x(), r.top()), border)) << "grey border, top";
    // Were the square heading drawn over a corner, that corner would have the heading's colour, so
    // differing from it shows that the rounding is still there.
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
    // A widget has the keyboard focus only in the active window. Without this, a focus frame left
    // on the cell might not be drawn and the comparison would prove nothing.
    manager->activateWindow();
    QWidget* viewport = table->viewport();
    // Joins the first and last cells of row 1 into the rectangle of the whole row, in the
    // viewport's coordinates, which are also those of the grabs.
    const QRect row = table->visualRect(table->model()->index(1, 0))
                          .united(table->visualRect(table->model()->index(1, table->columnCount() - 1)));
    processEvents();
    const QImage before = viewport->grab(row).toImage();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 0)).center());
    EXPECT_TRUE(container.get(musicSelectionControllerProvider).get()) << "the tap selects the file";
    QTest::mouseMove(manager->addButton());
    // The leave event is sent by hand, so the viewport learns that the pointer has gone whatever
    // the platform delivers for the simulated move.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    processEvents();
    const QImage after = viewport->grab(row).toImage();
    int differing = 0;
    // Each differing pixel adds one, so a failure tells how much of the row has changed. Both
    // images cover the same rectangle, hence the same size.
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            differing += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_EQ(differing, 0) << "pixels of the tapped row drawn otherwise after the tap";
}

TEST_F(MusicWidgetsTest, ManagerWithAnEmptyLibrary)
{
    // Emptied before the list is first asked for, so the dialog never has a file to show.
    site().musics.clear();
    observeMusics();
    auto manager = openManager();
    ASSERT_TRUE(waitUntil([&] { return column(manager->table(), 0) == QStringList{"No data"}; }));
    // The "No data" line is a row of the table like another, so a tap can land on it. It must
    // neither select anything nor enable removal.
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
    // The file must really be playing before it is removed, else there would be nothing to stop.
    ASSERT_TRUE(waitUntil([&] { return manager->playerState().isPlaying(); }));

    // Counted from here because starting a file may already have stopped the player. The removal
    // must add exactly one.
    const int stopsBefore = *audio->stops;
    manager->deleteButton()->click();
    EXPECT_EQ(*audio->stops, stopsBefore + 1);
    EXPECT_FALSE(manager->deleteButton()->isEnabled());
    EXPECT_EQ(manager->player()->titleLabel()->text(), QStringLiteral("Select a music"));

    const QString deletePath = FakeOperator::apiPath(QStringLiteral("pbx/deleteMusic/1"));
    // The request and the new list are waited for after the checks above, so the player's stop and
    // the cleared selection do not depend on them. The path ends in 1, the id of the first row's
    // file.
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
    // Cutting depends on real widths, which the title has once the window is shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(manager.get()));
    // Selected through the controller and not by a tap: the dialog must follow a selection made
    // elsewhere.
    container.get(musicSelectionControllerProvider).set(OrvoMusic{3, longName, 65});
    processEvents();
    const ui::ElidedLabel* title = manager->player()->titleLabel();
    EXPECT_TRUE(title->text().startsWith(longName.left(20))) << title->text().toStdString();
    EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
    // The cut text must also fit: an ellipsis alone would not show that enough was taken off.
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
    // Entry 3 is the long name, after "None" and the two shorter files.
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
    // findChildren returns the labels in the order they were added, so the texts compare as read:
    // each heading, then its rows, each begun with "- ".
    for (auto* label : list->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_EQ(texts, (QStringList{getTranslation(QStringLiteral("global")), "- Hold music",
                                  getTranslation(QStringLiteral("users")), "- Martin Alice - Busy message", "- B"}));
}

// The rows of the usage list of the document that names a music in every place, in the language
// in effect, that name a record (users, groups, dialplans): every field a record's row names.
MusicUsage recordRows()
{
    const auto document = models::AccountConfig::fromBytes(readFixture(QStringLiteral("music/music-everywhere.json")));
    MusicUsage usage;
    // The section is taken by value, since its rows are thinned out below.
    for (MusicUsageSection section : MusicUsageUtils::scan(document, QStringLiteral("Jingle.mp3")).sections) {
        // A row stays when its first part is a record. The test for no parts comes first, as
        // first() must not be called on an empty list.
        section.rows.removeIf([](const Message& row) { return row.parts.isEmpty() || !row.parts.first().record; });
        if (!section.rows.isEmpty())
            usage.sections.append(section);
    }
    return usage;
}

// `row` naming `record`.
Message naming(Message row, const QString& record)
{
    // The row needs at least one part, and the record must still be its first. A row is therefore
    // named before "- " is put in front of it.
    row.parts.first().text = record;
    return row;
}

// Words of a record: with hyphens and a comma to break at.
const QStringList kRecordWords = {QStringLiteral("Accueil"), QStringLiteral("standard-direction"),
                                  QStringLiteral("bureau"),  QStringLiteral("week-end"),
                                  QStringLiteral("du"),      QStringLiteral("soir,"),
                                  QStringLiteral("équipe")};

// Records of 1 to 60 words, each beginning elsewhere in the list so that their lines break and
// their cuts fall at other places; and the same words with no blank or hyphen to break at.
QStringList recordTexts()
{
    QStringList texts;
    for (int length = 1; length <= 60; ++length) {
        QStringList picked;
        // The start moves with the length: one word gives "standard-direction" (index 1), two give
        // "bureau week-end" (indices 2 and 3), and seven words begin at index 0 again.
        for (int i = 0; i < length; ++i)
            picked.append(kRecordWords[(length + i) % kRecordWords.size()]);
        texts.append(picked.join(QLatin1Char(' ')));
        texts.append(picked.join(QString()).remove(QLatin1Char('-')).remove(QLatin1Char(',')));
    }
    return texts;
}

// A group label of about 550 characters, as an administrator may write one.
QString longLabel()
{
    QStringList words;
    // Counts one blank after each word and stops at the first total of 550 or more. The joined
    // text has no blank at its end, so it is one character shorter than that total.
    for (qsizetype length = 0; length < 550; length += words.last().size() + 1)
        words.append(kRecordWords[words.size() % kRecordWords.size()]);
    return words.join(QLatin1Char(' '));
}

// The labels of the rows that name a record, top to bottom.
QList<const ui::MessageLabel*> recordRowLabels(const QWidget* root)
{
    QList<const ui::MessageLabel*> labels;
    // Part 0 is the "- ", part 1 the record, and the field follows. The size is tested first, so
    // at(1) exists when it is read.
    for (const ui::MessageLabel* label : root->findChildren<const ui::MessageLabel*>())
        if (label->message().parts.size() > 2 && label->message().parts.at(1).record)
            labels.append(label);
    // The order of the children need not be that on screen. y() is relative to the parent, so this
    // sorts labels that share one.
    std::sort(labels.begin(), labels.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    return labels;
}

// `text` as read: blanks that do not break are blanks; line ends and word joiners show nothing.
QString plain(QString text)
{
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.remove(QChar::LineSeparator);
    text.remove(QChar(0x2060));
    return text;
}

// `row` ("- ", a record, its field) shown as `shown` in a label `width` wide in `font` reads as
// one row: no line but the first starts with "-", which would read as another row; the field
// follows the record's end (or the "…" where it is cut) on the record's last line, whole when it
// takes at most half a line, else by its first word.
void expectReadsAsOne(const Message& row, const QString& shown, const QFont& font, int width, const char* language)
{
    const QString record = row.parts.at(1).text;
    // The field may be made of several parts; joined, they give the text that must follow the
    // record.
    QString field;
    for (const Message::Part& part : row.parts.mid(2))
        field += part.text;
    const std::string where = std::string(language) + " at " + std::to_string(width) + " px, record of " +
                              std::to_string(record.size()) + ", field \"" + field.toStdString() + "\"";
    QStringList lines;
    QString read;
    QList<qsizetype> lineEnds;
    for (const WrappedLine& line : wrappedLines(shown, font, width)) {
        lines.append(plain(line.text));
        read += lines.last();
        lineEnds.append(read.size());
    }
    const auto lineOf = [&](qsizetype at) {
        return int(std::upper_bound(lineEnds.begin(), lineEnds.end(), at) - lineEnds.begin());
    };
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].trimmed().startsWith(QLatin1Char('-')))
            << where << ": line " << i << " reads \"" << lines[i].toStdString() << "\"";
    // The offsets below are counted back from the end of the text, so they hold only if the field
    // is there whole. Otherwise the function returns here.
    ASSERT_TRUE(read.endsWith(field)) << where << ": reads \"" << read.toStdString() << "\"";
    const qsizetype fieldStart = read.size() - field.size();
    if (!read.contains(record)) {
        EXPECT_EQ(read.at(fieldStart - 1), QChar(0x2026)) << where << ": the cut record ends in \"…\"";
    }
    qsizetype kept = read.size();
    // At a width of 300 the limit is 148: a field up to that must stay whole beside the record's
    // end, a wider one may break after its first word.
    if (QFontMetricsF(font).horizontalAdvance(field) > width / 2 - 2) {
        const qsizetype blank =
            field.indexOf(QLatin1Char(' '), field.indexOf(QRegularExpression(QStringLiteral("\\w"))));
        // For a field reading " - Busy message" the first word character is at 3 and the next
        // blank at 7, so " - Busy" must stay with the record. A field of a single word has no such
        // blank and is kept whole.
        kept = fieldStart + (blank < 0 ? field.size() : blank);
    }
    EXPECT_EQ(lineOf(kept - 1), lineOf(fieldStart - 1))
        << where << ": the record ends on \"" << lines[lineOf(fieldStart - 1)].toStdString()
        << "\", its field goes on to \"" << lines[lineOf(kept - 1)].toStdString() << "\"";
}

// Completes at once with false, without suspending.
QCoro::Task<bool> notConfirmed()
{
    co_return false;
}

// The usage confirmation of `usage` opened over `window`, once shown; `check` runs on it before
// it is closed.
void inConfirmation(QWidget* window, const MusicUsage& usage, const std::function<void(QDialog*)>& check)
{
    ui::WidgetMusicDialogs dialogs(window);
    auto outcome = std::make_shared<detail::TaskOutcome<void>>();
    // Not awaited: the task goes on while the dialog is open, and `outcome` tells when it has
    // ended.
    detail::capture(
        dialogs.confirmRemoval({OrvoMusic{1, QStringLiteral("attente.wav"), 2}, usage}, [] { return notConfirmed(); }),
        outcome);
    ui::ConfirmationDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = window->findChild<ui::ConfirmationDialog*>();
        return dialog && dialog->isVisible();
    }));
    processEvents();
    check(dialog);
    // The task must end before this function returns, as `dialogs` is local. A dialog left open
    // would also be found by the next call over the same window.
    dialog->closeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
}

// A usage row names its record, then its field. Whatever the record's length, the row reads as
// one (expectReadsAsOne): every field a row names in the six languages, switched in place, at the
// widths the confirmation gives its rows (a row alone, and rows beside the list's scroll bar).
TEST(MusicUsageRows, TheFieldStaysOnTheRecordsLastLineAtEveryLength)
{
    ScopedTheme theme;
    LanguageTable restored("en");
    ui::followInterfaceLanguage();
    QWidget window;
    window.resize(1280, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QStringList records = recordTexts();
    for (const char* language : {"fr", "en", "de", "es", "nl", "it"}) {
        // Each language is entered from English, with events processed after each switch, so that
        // every other language is reached by a change made while the program runs.
        ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("en")));
        processEvents();
        ASSERT_TRUE(Localization::instance().setLanguage(QString::fromLatin1(language)));
        processEvents();
        // Read after the switch, as the rows take the language in effect.
        const MusicUsage usage = recordRows();
        // Users, groups and dialplans. The groups must be at index 1, which is used just below.
        ASSERT_EQ(usage.sections.size(), 3) << language;
        ASSERT_EQ(usage.sections[1].key, QStringLiteral("groups"));

        // The group's row alone, then every row, as the confirmation shows them over a long label.
        MusicUsage alone;
        // A single row leaves the list without a scroll bar, while a long label in every row makes
        // it need one. That gives the two widths to test.
        alone.sections = {usage.sections[1]};
        alone.sections[0].rows = {naming(alone.sections[0].rows.first(), longLabel())};
        MusicUsage every = usage;
        for (MusicUsageSection& section : every.sections)
            for (Message& row : section.rows)
                row = naming(row, longLabel());
        QList<int> widths;
        QFont font;
        for (const MusicUsage* shown : {&alone, &every}) {
            inConfirmation(&window, *shown, [&](QDialog* dialog) {
                const QList<const ui::MessageLabel*> labels = recordRowLabels(dialog);
                ASSERT_FALSE(labels.isEmpty());
                for (const ui::MessageLabel* label : labels) {
                    const int width = label->contentsRect().width();
                    // The label must show exactly what messageLines gives for its width. This lets
                    // the loops below call messageLines directly instead of opening a dialog for
                    // each record.
                    EXPECT_EQ(label->text(), ui::messageLines(label->message(), label->font(), width))
                        << language << ": the row as laid out at its width";
                    expectReadsAsOne(label->message(), label->text(), label->font(), width, language);
                }
                widths.append(labels.first()->contentsRect().width());
                font = labels.first()->font();
            });
        }
        // An ASSERT inside the lambda above returns from the lambda alone, so a dialog without
        // labels shows up here as a missing width.
        ASSERT_EQ(widths.size(), 2) << language;
        EXPECT_LT(widths[1], widths[0]) << language << ": the rows beside the scroll bar are narrower";

        // The 120 records are tried in each row at both measured widths, with the font of the real
        // labels.
        for (int width : widths)
            for (const MusicUsageSection& section : usage.sections)
                for (const Message& row : section.rows)
                    for (const QString& record : records) {
                        const Message shown = naming(row, record).prefixed(QStringLiteral("- "));
                        expectReadsAsOne(shown, ui::messageLines(shown, font, width), font, width, language);
                    }
    }
}

} // namespace
} // namespace halix::test
