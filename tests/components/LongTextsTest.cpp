// A record's text of megabytes in every view that shows it: each lays out only its bounded start
// and ends it with "…"; the value itself stays whole.
#include "WidgetTestSupport.h"

#include "components/ComboboxValue.h"
#include "components/ElidedLabel.h"
#include "components/OrvoTextField.h"
#include "components/TableCellDelegate.h"
#include "components/dialplan/DialplanTilePainter.h"
#include "pages/abstract/DetailTabs.h"

#include <QClipboard>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QToolTip>

#include <memory>

namespace halix::ui::test {
namespace {

constexpr qsizetype kLong = 2'400'000;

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
    static const LongText texts[] = {
        {"OneWord", QString(kLong, QLatin1Char('x'))},
        {"Lines", repeated({}, QStringLiteral("a line of the note\n"))},
        {"TwoByteLetters", repeated({}, QString::fromUtf8("\xC3\xA9"))},
        {"FourByteLetters", repeated(QStringLiteral("a"), QString::fromUtf8("\xF0\x9D\x90\x80"))},
    };
    return texts[i];
}

enum class Surface { TableCell, ComboboxValue, TabLabel, GridLabel, Tooltip, PasteOneLine, PasteLines };

// A style that keeps the text it is asked to draw in an item view's cell.
class RecordingStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_ItemViewItem)
            drawn = static_cast<const QStyleOptionViewItem*>(option)->text;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable QString drawn;
};

// `shown` is a start of `whole`, bounded, cut with "…" and no character pair split; a one-line
// view shows line breaks as spaces.
void expectBoundedStart(const QString& shown, const QString& whole, qsizetype bound, bool oneLine)
{
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_LE(shown.size(), bound + 1);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << "ends with " << shown.right(8).toStdString();
    const QString start = shown.chopped(1);
    ASSERT_LE(start.size(), whole.size());
    for (qsizetype i = 0; i < start.size(); ++i) {
        const QChar expected = oneLine && whole.at(i) == QLatin1Char('\n') ? QChar(QLatin1Char(' ')) : whole.at(i);
        if (start.at(i) != expected) {
            ADD_FAILURE() << "character " << i << " differs from the text";
            break;
        }
    }
    if (!start.isEmpty()) {
        EXPECT_FALSE(start.back().isHighSurrogate()) << "a character pair is split";
    }
}

QString tooltipShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            return static_cast<QLabel*>(w)->text();
    return {};
}

struct LongTextView : ::testing::TestWithParam<std::tuple<Surface, int>>
{
    EnglishTable english;
};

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
        host.setStyle(style);
        QImage image(300, 56, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.widget = &host;
        delegate.paint(&painter, option, model.index(0, 0));
        expectBoundedStart(style->drawn, whole, kShownTextLength, true);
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
        EXPECT_EQ(label->fullText(), whole);
        EXPECT_EQ(value.text, whole);
        break;
    }
    case Surface::TabLabel: {
        QWidget host;
        QTabBar* bar = makeDetailTabs(&host, {{Icon::info, QStringLiteral("shared.general")}});
        setTabLabel(bar, 0, whole);
        expectBoundedStart(bar->tabText(0), whole, kShownTextLength, true);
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
        EXPECT_LE(label.toolTip().count(QLatin1Char('\n')), kTooltipLines);

        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QStringLiteral("Ann"));
        model.setData(model.index(0, 0), whole, Qt::ToolTipRole);
        QTableView table;
        table.setModel(&model);
        table.setItemDelegate(new TableCellDelegate(&table));
        table.resize(400, 200);
        showActive(&table);
        const QPoint at = table.visualRect(model.index(0, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, table.viewport()->mapToGlobal(at));
        QApplication::sendEvent(table.viewport(), &help);
        expectBoundedStart(tooltipShown(), whole, kShownTextLength, false);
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
        QWidget* editor = field.lineEdit() ? static_cast<QWidget*>(field.lineEdit()) : field.textEdit();
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End);
        QGuiApplication::clipboard()->setText(whole);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        const QString value = QStringLiteral("Hi") + whole;
        EXPECT_TRUE(field.text() == value) << "value of " << field.text().size() << " characters";
        EXPECT_TRUE(field.showsStartOnly());
        const QString shown = field.lineEdit() ? field.lineEdit()->text() : field.textEdit()->toPlainText();
        expectBoundedStart(shown, value, OrvoFieldBase::kShownLength, false);
        field.flushPendingReport();
        ASSERT_EQ(changed.count(), 1);
        EXPECT_TRUE(changed.at(0).at(0).toString() == value);
        QGuiApplication::clipboard()->clear();
        break;
    }
    }
    EXPECT_TRUE(whole == kept);
}

std::string longTextCaseName(const ::testing::TestParamInfo<std::tuple<Surface, int>>& info)
{
    static const char* const surfaces[] = {"TableCell", "ComboboxValue", "TabLabel",  "GridLabel",
                                           "Tooltip",   "PasteOneLine",  "PasteLines"};
    return std::string(surfaces[int(std::get<0>(info.param))]) + "_" + longText(std::get<1>(info.param)).name;
}

INSTANTIATE_TEST_SUITE_P(Surfaces, LongTextView,
                         ::testing::Combine(::testing::Values(Surface::TableCell, Surface::ComboboxValue,
                                                              Surface::TabLabel, Surface::GridLabel, Surface::Tooltip,
                                                              Surface::PasteOneLine, Surface::PasteLines),
                                            ::testing::Range(0, 4)),
                         longTextCaseName);

} // namespace
} // namespace halix::ui::test
