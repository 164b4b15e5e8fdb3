/*
 * Draws a HomeSummary as a kind row, a heading and a column of lines. refresh() asks the subclass
 * for the summary, stops when nothing changed, and otherwise updates the widgets and remembers
 * what it showed. makeLine() builds an empty line and showLine() fills it or lays it out again.
 */
#include "pages/HomeView.h"

#include "components/DiscardWidget.h"
#include "components/ElidedLabel.h"
#include "components/WrappingLabel.h"

#include "components/IconPainter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace halix::ui {

HomeView::HomeView(QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_kindRow = new QWidget(this);
    m_kindLayout = new QHBoxLayout(m_kindRow);
    m_kindLayout->setContentsMargins(0, 0, 0, 0);
    m_kindLayout->setSpacing(8);
    m_kindIcon = new IconLabel(SVGIcon::home, color(colors::primary), QSize(24, 24), m_kindRow);
    m_kind = new QLabel(m_kindRow);
    m_kind->setObjectName(QStringLiteral("homeKind"));
    // This first stretch starts at 0 against 1 at the end, which keeps the icon and text at the
    // start of the row. refresh() raises it to 1 to centre them.
    m_kindLayout->addStretch(0);
    m_kindLayout->addWidget(m_kindIcon);
    m_kindLayout->addWidget(m_kind);
    m_kindLayout->addStretch(1);
    m_column->addWidget(m_kindRow);
    // The heading names a company or a site: one line, cut with "…".
    m_heading = new ElidedLabel(QString(), this);
    m_heading->setObjectName(QStringLiteral("homeHeading"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setFont(appFont(24, true));
    m_column->addWidget(m_heading);
}

HomeView::LineWidgets HomeView::makeLine()
{
    LineWidgets widgets;
    widgets.line = new QWidget(this);
    widgets.line->setObjectName(QStringLiteral("homeLine"));
    widgets.row = new QHBoxLayout(widgets.line);
    widgets.row->setContentsMargins(0, 4, 0, 4);
    widgets.row->setSpacing(4);
    // Not in the row yet: showLine() adds the text after the icons.
    widgets.text = new WrappingLabel(widgets.line);
    widgets.text->setObjectName(QStringLiteral("homeLineText"));
    widgets.text->setFont(appFont(16));
    m_column->addWidget(widgets.line);
    return widgets;
}

void HomeView::showLine(LineWidgets& widgets, const HomeSummary::Line& line)
{
    QList<SVGIcon> shownIcons;
    for (IconLabel* icon : std::as_const(widgets.icons))
        shownIcons.append(icon->icon());
    // The count test catches a fresh line. It has no icons, so a summary line without icons would
    // compare equal and the text would never enter the row.
    if (shownIcons != line.icons || widgets.row->count() == 0) {
        // The row's icons changed: lay the row out again around the same text label.
        while (QLayoutItem* item = widgets.row->takeAt(0))
            delete item;
        // Deleting a layout item leaves its widget alive, so the old icons are discarded
        // separately, while the text label goes back in below.
        for (IconLabel* icon : std::as_const(widgets.icons))
            discardWidget(icon);
        widgets.icons.clear();
        for (SVGIcon icon : line.icons) {
            auto* label = new IconLabel(icon, color(colors::primary), QSize(24, 24), widgets.line);
            widgets.icons.append(label);
            widgets.row->addWidget(label);
        }
        widgets.row->addSpacing(line.gap);
        widgets.row->addWidget(widgets.text, 1);
    }
    if (widgets.text->text() != line.text)
        widgets.text->setText(line.text);
    // With a line spacing of 20 the cap is 2 * 20 + 8 = 48. QWIDGETSIZE_MAX lifts a cap left by an
    // earlier summary, since the label is reused.
    widgets.text->setMaximumHeight(line.twoLinesAtMost ? 2 * widgets.text->fontMetrics().lineSpacing() + 8
                                                       : QWIDGETSIZE_MAX);
}

void HomeView::refresh()
{
    HomeSummary next = summary();
    // The first call must go through even if the summary equals the default m_shown, or the kind
    // row and heading would not be hidden.
    if (m_refreshed && next == m_shown)
        return;
    m_refreshed = true;
    m_kindRow->setVisible(next.shown);
    m_heading->setVisible(next.shown);
    if (m_kindIcon->icon() != next.kindIcon)
        m_kindIcon->setIcon(next.kindIcon, color(colors::primary));
    m_kind->setText(next.kindText);
    m_kindLayout->setStretch(0, next.kindCentred ? 1 : 0);
    m_heading->setFullText(next.heading);

    const QList<HomeSummary::Line> lines = next.shown ? next.lines : QList<HomeSummary::Line>{};
    // Going from five lines to three drops the last two and rewrites the first three where needed.
    while (m_lines.size() > lines.size())
        discardWidget(m_lines.takeLast().line);
    while (m_lines.size() < lines.size())
        m_lines.append(makeLine());
    for (qsizetype i = 0; i < lines.size(); ++i)
        showLine(m_lines[i], lines[i]);
    // Last, because next is moved from here and must not be read afterwards.
    m_shown = std::move(next);
}

void HomeView::changeEvent(QEvent* event)
{
    // Before the first refresh there is no text to translate, and the subclass may not be ready
    // for summary().
    if (event->type() == QEvent::LanguageChange && m_refreshed)
        refresh();
    QWidget::changeEvent(event);
}

} // namespace halix::ui
