// A record's text of megabytes in every view that shows it: each lays out only its bounded start
// and ends it with "…"; the value itself stays whole. A message that names it (a deletion, a
// notification, a save feedback line, a music usage row) keeps its own words whole and gives the
// record at most three lines; a combobox list keeps its control's width.
#include "WidgetTestSupport.h"

#include "components/ComboboxValue.h"
#include "components/ElidedLabel.h"
#include "components/MessageLabel.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoTextField.h"
#include "components/OutlinedField.h"
#include "components/SaveFeedbackManager.h"
#include "components/TableCellDelegate.h"
#include "components/Toasts.h"
#include "components/dialplan/DialplanTilePainter.h"
#include "components/music/WidgetMusicDialogs.h"
#include "i18n/Translation.h"
#include "pages/abstract/DataPage.h"
#include "pages/abstract/DetailTabs.h"
#include "support/NotificationRecorder.h"
#include "support/WrappedLines.h"

#include <QClipboard>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QToolTip>

#include <memory>

namespace halix::ui::test {
namespace {

// Counted in UTF-16 units, as QString does.
constexpr qsizetype kLong = 2'400'000;

// Adds whole pieces until the length is reached, so the text can run past kLong by less than one
// piece, which the reserve allows for. The 19 characters of the "Lines" piece, 126,316 times, give
// 2,400,004. The piece must not be empty, or the loop would not end.
QString repeated(const QString& start, const QString& piece)
{
    QString text = start;
    text.reserve(kLong + piece.size());
    while (text.size() < kLong)
        text += piece;
    return text;
}

struct LongText
{
    const char* name;
    QString text;
};

// One word; lines; letters of two UTF-8 bytes; pairs of UTF-16 units (four UTF-8 bytes) shifted by
// one so that every even cut falls inside a pair.
const LongText& longText(int i)
{
    // Built once, on the first call, and kept, so the references handed out stay valid and the
    // cases do not build megabytes again.
    static const LongText texts[] = {
        {"OneWord", QString(kLong, QLatin1Char('x'))},
        {"Lines", repeated({}, QStringLiteral("a line of the note\n"))},
        {"TwoByteLetters", repeated({}, QString::fromUtf8("\xC3\xA9"))},
        {"FourByteLetters", repeated(QStringLiteral("a"), QString::fromUtf8("\xF0\x9D\x90\x80"))},
    };
    return texts[i];
}

// The order is used: longTextCaseName takes the value as an index into its list of names, so a new
// entry must stand at the same place in both.
enum class Surface {
    TableCell,
    ComboboxValue,
    TabLabel,
    GridLabel,
    Tooltip,
    PasteOneLine,
    PasteLines,
    DeletionDialog,
    Notification,
    SaveFeedbackLine,
    UsageRow,
    ComboboxList
};

// A style that keeps the text it is asked to draw in an item view's cell.
class RecordingStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // Only for this element is the option a QStyleOptionViewItem, so the cast is valid only
        // behind this check.
        if (element == CE_ItemViewItem)
            drawn = static_cast<const QStyleOptionViewItem*>(option)->text;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // Mutable because drawControl is const in QStyle.
    mutable QString drawn;
};

// `shown` is a start of `whole`, bounded, cut with "…" and no character pair split; a one-line
// view shows line breaks as spaces.
void expectBoundedStart(const QString& shown, const QString& whole, qsizetype bound, bool oneLine)
{
    ASSERT_FALSE(shown.isEmpty());
    // The one character over the bound is the ellipsis.
    EXPECT_LE(shown.size(), bound + 1);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << "ends with " << shown.right(8).toStdString();
    const QString start = shown.chopped(1);
    ASSERT_LE(start.size(), whole.size());
    for (qsizetype i = 0; i < start.size(); ++i) {
        const QChar expected = oneLine && whole.at(i) == QLatin1Char('\n') ? QChar(QLatin1Char(' ')) : whole.at(i);
        // Stops at the first difference; a shifted text would otherwise report a failure for every
        // character.
        if (start.at(i) != expected) {
            ADD_FAILURE() << "character " << i << " differs from the text";
            break;
        }
    }
    if (!start.isEmpty()) {
        // A start that ends with the first half of a surrogate pair was cut inside a character.
        EXPECT_FALSE(start.back().isHighSurrogate()) << "a character pair is split";
    }
}

// Qt shows a tooltip in a top-level label with this object name. When none is visible the result
// is empty, which expectBoundedStart reports as a failure.
QString tooltipShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            return static_cast<QLabel*>(w)->text();
    return {};
}
// The lines of `text` as a label `width` wide that wraps between words draws them in `font`, each
// within the width.
QStringList linesWithinTheWidth(const QString& text, const QFont& font, int width)
{
    QStringList lines;
    for (const halix::test::WrappedLine& line : halix::test::wrappedLines(text, font, width)) {
        EXPECT_LE(line.width, width) << "a line past the width";
        lines.append(line.text);
    }
    return lines;
}

// `shown`, drawn in `font` by a label `width` wide, reads `before`, then a start of `whole` cut
// with "…" in at most three lines, then `after`: a message's own words whole, the record it names
// bounded.
void expectNamedInMessage(const QString& shown, const QString& before, const QString& whole, const QString& after,
                          const QFont& font, int width)
{
    // The length is asserted before the text is wrapped, so an unbounded text fails at once
    // instead of being laid out over megabytes.
    ASSERT_LE(shown.size(), before.size() + kShownTextLength + after.size() + kRecordLines);
    const QStringList lines = linesWithinTheWidth(shown, font, width);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // A first half must be followed by a second half, and a second half must come after a
        // first one. Any other character stands alone and passes.
        const bool paired = shown.at(i).isHighSurrogate()
                                ? i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate()
                                : !shown.at(i).isLowSurrogate() || (i > 0 && shown.at(i - 1).isHighSurrogate());
        ASSERT_TRUE(paired) << "a character pair is split at " << i;
    }
    // A break between words drops the blank there: the texts are compared without blanks (a
    // blank that does not break included) and without the word joiners that show nothing.
    const auto bare = [](QString text) {
        return text.remove(
            QRegularExpression(QStringLiteral("[\\s\\x{2060}]"), QRegularExpression::UseUnicodePropertiesOption));
    };
    const QString read = bare(shown);
    const QString head = bare(before);
    const QString tail = bare(after);
    ASSERT_TRUE(read.startsWith(head)) << read.left(80).toStdString();
    ASSERT_TRUE(read.endsWith(tail)) << read.right(80).toStdString();
    // What remains between the message's own words is the record as shown, with its ellipsis.
    const QString record = read.mid(head.size(), read.size() - head.size() - tail.size());
    ASSERT_TRUE(record.endsWith(QChar(0x2026))) << record.right(8).toStdString();
    // Only the first kShownTextLength characters are taken before blanks are stripped: the shown
    // part cannot be longer, and the expression need not run over the whole record.
    EXPECT_TRUE(bare(whole.left(kShownTextLength)).startsWith(record.chopped(1))) << "not a start of the record";
    int recordLines = 0;
    qsizetype at = 0;
    // Positions are counted in the text without blanks, and a line counts when its span meets that
    // of the record. With 10 characters of words and 50 of record, a line from 0 to 30 counts
    // although it starts with words, and one that starts at 60 does not.
    for (const QString& line : lines) {
        const qsizetype next = at + bare(line).size();
        if (next > head.size() && at < head.size() + record.size())
            ++recordLines;
        at = next;
    }
    EXPECT_GE(recordLines, 1);
    EXPECT_LE(recordLines, kRecordLines) << shown.toStdString();
}

// The message label of `root` that names a record.
const MessageLabel* namingLabel(const QWidget* root)
{
    // Takes the first label with a part marked as a record. It returns null when there is none,
    // and expectNamedIn then fails before using it.
    for (const MessageLabel* label : root->findChildren<MessageLabel*>())
        for (const Message::Part& part : label->message().parts)
            if (part.record)
                return label;
    return nullptr;
}

// Uses the font and width the label really has, so the view must be sized and laid out before this
// is called.
void expectNamedIn(const MessageLabel* label, const QString& before, const QString& whole, const QString& after)
{
    ASSERT_TRUE(label);
    expectNamedInMessage(label->text(), before, whole, after, label->font(), label->contentsRect().width());
}

struct LongTextView : ::testing::TestWithParam<std::tuple<Surface, int>>
{
    // Lives as long as the case, so the texts a view draws and those expected through
    // getTranslation come from the same table.
    EnglishTable english;
};

// Each case builds one view, gives it one of the long texts and checks what the view shows. It
// then checks that the value behind the view, where there is one to read, is still complete.
TEST_P(LongTextView, ShowsABoundedStartCutWithAnEllipsisAndKeepsTheValueWhole)
{
    const auto [surface, which] = GetParam();
    const QString& whole = longText(which).text;
    const QString kept = whole; // the record's own copy, compared at the end
    switch (surface) {
    case Surface::TableCell: {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), whole);
        TableCellDelegate delegate;
        RecordingStyle recording; // a widget does not own the style it is given
        RecordingStyle* style = &recording;
        QWidget host;
        // The delegate is painted straight into an image. The host widget is there only to lead it
        // to the recording style through the option.
        host.setStyle(style);
        QImage image(300, 56, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.widget = &host;
        delegate.paint(&painter, option, model.index(0, 0));
        expectBoundedStart(style->drawn, whole, kShownTextLength, true);
        // At even one pixel a character the whole text would be 2,400,000 wide, so a smaller hint
        // shows that only the start was measured.
        EXPECT_LT(delegate.sizeHint(option, model.index(0, 0)).width(), 100'000);
        EXPECT_EQ(model.index(0, 0).data().toString().size(), whole.size());
        break;
    }
    case Surface::ComboboxValue: {
        const ComboboxValue value = ComboboxValue::Simple(whole);
        std::unique_ptr<QWidget> view(value.view());
        view->resize(300, 30);
        auto* label = qobject_cast<ElidedLabel*>(view.get());
        ASSERT_TRUE(label);
        expectBoundedStart(label->text(), whole, kShownTextLength, true);
        EXPECT_LT(label->sizeHint().width(), 100'000);
        // The label draws the start but still holds the full text.
        EXPECT_EQ(label->fullText(), whole);
        EXPECT_EQ(value.text, whole);
        break;
    }
    case Surface::TabLabel: {
        QWidget host;
        QTabBar* bar = makeDetailTabs(&host, {{Icon::info, QStringLiteral("shared.general")}});
        setTabLabel(bar, 0, whole);
        expectBoundedStart(bar->tabText(0), whole, kShownTextLength, true);
        // Unlike the label, the tooltip keeps its line breaks, hence false for one line.
        expectBoundedStart(bar->tabToolTip(0), whole, kShownTextLength, false);
        break;
    }
    case Surface::GridLabel:
        expectBoundedStart(DialplanTilePainter::labelShownText(QRectF(0, 0, 180, 28), whole, false), whole,
                           kShownTextLength, true);
        EXPECT_LT(DialplanTilePainter::labelPlateWidth(whole, true), 100'000);
        break;
    case Surface::Tooltip: {
        ElidedLabel label(whole);
        expectBoundedStart(label.toolTip(), whole, kShownTextLength, false);
        // The text made of lines breaks every 19 characters, so the number of lines is limited
        // apart from the length.
        EXPECT_LE(label.toolTip().count(QLatin1Char('\n')), kTooltipLines);

        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QStringLiteral("Ann"));
        // The cell itself shows a short name and only its tooltip is long, so the bound must hold
        // for the tooltip role as well.
        model.setData(model.index(0, 0), whole, Qt::ToolTipRole);
        QTableView table;
        table.setModel(&model);
        table.setItemDelegate(new TableCellDelegate(&table));
        table.resize(400, 200);
        showActive(&table);
        const QPoint at = table.visualRect(model.index(0, 0)).center();
        // Item views handle tooltip events on their viewport, so the position is given in viewport
        // coordinates and sent there.
        QHelpEvent help(QEvent::ToolTip, at, table.viewport()->mapToGlobal(at));
        QApplication::sendEvent(table.viewport(), &help);
        expectBoundedStart(tooltipShown(), whole, kShownTextLength, false);
        // tooltipShown takes any visible tooltip, so this one must not stay for a later case.
        QToolTip::hideText();
        break;
    }
    case Surface::PasteOneLine:
    case Surface::PasteLines: {
        OrvoTextField::Options options;
        options.maxLines = surface == Surface::PasteLines ? 5 : 1;
        OrvoTextField field(QStringLiteral("Hi"), options);
        QSignalSpy changed(&field, &OrvoFieldBase::changed);
        showActive(&field);
        // A field has either a one-line editor or one for several lines, depending on maxLines;
        // the other pointer is null.
        QWidget* editor = field.lineEdit() ? static_cast<QWidget*>(field.lineEdit()) : field.textEdit();
        editor->setFocus();
        // Puts the cursor behind "Hi", so the pasted text is added to the value and replaces
        // nothing.
        QTest::keyClick(editor, Qt::Key_End);
        QGuiApplication::clipboard()->setText(whole);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        const QString value = QStringLiteral("Hi") + whole;
        // The comparison is wrapped in EXPECT_TRUE because EXPECT_EQ would print both texts,
        // megabytes each, on a failure. The same is done for the other whole values below.
        EXPECT_TRUE(field.text() == value) << "value of " << field.text().size() << " characters";
        EXPECT_TRUE(field.showsStartOnly());
        const QString shown = field.lineEdit() ? field.lineEdit()->text() : field.textEdit()->toPlainText();
        expectBoundedStart(shown, value, OrvoFieldBase::kShownLength, false);
        // A change is reported with a delay. Flushing brings it out now, and the paste must give
        // exactly one report, with the whole value and not the start on display.
        field.flushPendingReport();
        ASSERT_EQ(changed.count(), 1);
        EXPECT_TRUE(changed.at(0).at(0).toString() == value);
        QGuiApplication::clipboard()->clear();
        break;
    }
    case Surface::DeletionDialog: {
        state::Container container;
        QWidget window;
        window.resize(1280, 800);
        showActive(&window);
        // The pointer becomes null if the dialog is deleted. The action passed in does nothing, as
        // only the text matters here.
        QPointer<ConfirmationDialog> dialog(
            openDeleteDialog(PageContext{&container, &window}, whole, []() -> QCoro::Task<> { co_return; }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        expectNamedIn(namingLabel(dialog), getTranslation(QStringLiteral("shared.confirm_delete_of")), whole, {});
        EXPECT_LE(dialog->height(), window.height()) << "the dialog stands within the window";
        dialog->reject();
        break;
    }
    case Surface::Notification: {
        state::Container container;
        halix::test::NotificationRecorder recorder(container);
        NotificationUtils::displayError(container, QStringLiteral("notifications.error.file_unreadable"), {whole});
        ASSERT_EQ(recorder.notifications().size(), 1);
        const Notification& shown = recorder.notifications().front();
        // The notification itself carries the whole record; only the toast that draws it shortens
        // it.
        EXPECT_TRUE(shown.text() == getTranslation(QStringLiteral("notifications.error.file_unreadable"), {whole}));
        QWidget window;
        window.resize(1280, 800);
        showActive(&window);
        auto* toast = new Toast(shown, &window);
        toast->show();
        // Splitting the template at its placeholder gives the words before and after the record,
        // whatever the translation says.
        const QStringList words = getTranslation(QStringLiteral("notifications.error.file_unreadable")).split("$1");
        ASSERT_EQ(words.size(), 2);
        expectNamedIn(namingLabel(toast), words[0], whole, words[1]);
        EXPECT_LE(toast->height(), 200);
        break;
    }
    case Surface::SaveFeedbackLine: {
        SaveFeedback feedback;
        feedback.result = 500;
        SaveFeedbackAlert alert;
        alert.message = QStringLiteral("User_$1_missing");
        alert.params = QList<QString>{whole};
        feedback.alert = SaveFeedbackAlerts{{}, {alert}};
        const SaveFeedbackContent content = saveFeedbackContent(feedback, false);
        ASSERT_EQ(content.lines.size(), 1);
        // The content keeps the record whole, with "- " put in front of the line. Shortening
        // happens later, in the dialog's list.
        EXPECT_TRUE(content.lines[0].text() == QStringLiteral("- User_") + whole + QStringLiteral("_missing"));
        state::Container container;
        SaveFeedbackManager dialog(container, content);
        showActive(&dialog);
        QListWidgetItem* item = dialog.list()->item(0);
        const int width = dialog.list()->viewport()->width() - 16;
        expectNamedInMessage(item->text(), QStringLiteral("- User_"), whole, QStringLiteral("_missing"), item->font(),
                             width);
        // Five line heights leave room for the three lines of the record and a little more for the
        // message's own words and spacing.
        EXPECT_LE(dialog.list()->visualItemRect(item).height(), 5 * QFontMetrics(item->font()).lineSpacing());
        break;
    }
    case Surface::UsageRow: {
        MusicUsage usage;
        Message row;
        // The flag marks which part is the record. Only that part may be cut, and namingLabel
        // finds the label by it.
        row.parts = {{whole, true}, {QStringLiteral(" - Busy message"), false}};
        usage.sections = {{QStringLiteral("users"), {row}}};
        std::unique_ptr<QWidget> list(WidgetMusicDialogs::usageList(usage));
        list->resize(420, 400);
        showActive(list.get());
        expectNamedIn(namingLabel(list.get()), QStringLiteral("- "), whole, QStringLiteral(" - Busy message"));
        break;
    }
    case Surface::ComboboxList: {
        const OrvoCombobox<int>::Values values{{0, ComboboxValue::Simple(QStringLiteral("Ann"))},
                                               {1, ComboboxValue::Simple(whole)}};
        std::unique_ptr<OrvoCombobox<int>> box(
            OrvoCombobox<int>::Standard(values, QStringLiteral("#"), 0, false, 300, true));
        showActive(box.get());
        box->openPopup();
        ComboboxPopup* popup = box->popup();
        QListWidget* list = popup->list();
        // The popup is laid out when events run; before that its rows do not have their final
        // width.
        QCoreApplication::processEvents();
        EXPECT_EQ(popup->width(), box->frame()->box()->width()) << "the list keeps its control's width";
        EXPECT_LE(popup->searchField()->width(), popup->width());
        auto* line = list->itemWidget(list->item(1))->findChild<ElidedLabel*>();
        ASSERT_TRUE(line);
        expectBoundedStart(line->text(), whole, kShownTextLength, true);
        // Besides the bound on its length, the row's text must fit the width of its label.
        EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width());
        const QPoint at = list->visualItemRect(list->item(1)).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        expectBoundedStart(tooltipShown(), whole, kShownTextLength, false);
        QToolTip::hideText();
        popup->hide();
        break;
    }
    }
    EXPECT_TRUE(whole == kept);
}

std::string longTextCaseName(const ::testing::TestParamInfo<std::tuple<Surface, int>>& info)
{
    // In the order of Surface, which is used as the index. GoogleTest allows only letters, digits
    // and underscores in a case name, so a name reads like TableCell_OneWord.
    static const char* const surfaces[] = {"TableCell",    "ComboboxValue",    "TabLabel",   "GridLabel",
                                           "Tooltip",      "PasteOneLine",     "PasteLines", "DeletionDialog",
                                           "Notification", "SaveFeedbackLine", "UsageRow",   "ComboboxList"};
    return std::string(surfaces[int(std::get<0>(info.param))]) + "_" + longText(std::get<1>(info.param)).name;
}

// Twelve surfaces with four texts make 48 cases. The end of Range is not included, so it gives 0
// to 3, the indexes of longText; another text there needs a higher end here.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, LongTextView,
    ::testing::Combine(::testing::Values(Surface::TableCell, Surface::ComboboxValue, Surface::TabLabel,
                                         Surface::GridLabel, Surface::Tooltip, Surface::PasteOneLine,
                                         Surface::PasteLines, Surface::DeletionDialog, Surface::Notification,
                                         Surface::SaveFeedbackLine, Surface::UsageRow, Surface::ComboboxList),
                       ::testing::Range(0, 4)),
    longTextCaseName);

} // namespace
} // namespace halix::ui::test
