/*
 * Shows a combobox's choices in a popup window and reports the chosen one by its index in the
 * entries. Setting entries stores them and their search texts; the list items are made at the
 * first opening or reading, and the widget inside an item when its line comes into sight.
 * Searching hides items instead of removing them, so a row number and an entry index stay the same
 * thing throughout. Each search also refits the height, and hiding the popup clears the search for
 * the next opening.
 */
#include "components/ComboboxPopup.h"

#include "components/ElidedLabel.h"
#include "components/Kit.h"
#include "components/RoundedMask.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace halix::ui {

namespace {
constexpr int kItemHeight = 48;
constexpr int kMaxHeight = 350;
constexpr int kLineMargin = 16;
// The widest a list grows past its field to show its lines whole.
constexpr int kWidestList = 2 * kFieldWidth;

// Whether an entry's text holds the lower-case `needle`; an empty search copies no text.
bool matchesSearch(const QString& text, const QString& needle)
{
    return needle.isEmpty() || text.toLower().contains(needle);
}

} // namespace

ComboboxPopup::ComboboxPopup(bool withSearch, QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    if (withSearch) {
        m_search = new QLineEdit(this);
        m_search->setPlaceholderText(translate(QStringLiteral("shared.search")));
        m_search->setFixedHeight(kItemHeight);
        m_search->setFont(appFont(16));
        m_search->setClearButtonEnabled(true);
        m_search->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 10px; padding: 0 16px;"
                                               " background: transparent; }"
                                               "QLineEdit:focus { border: 2px solid %2; }")
                                    .arg(color(colors::midGrey).name(), color(colors::primary).name()));
        auto* searchBox = new QHBoxLayout;
        // The 8 above and 8 below the field are the 16 that fitHeight() adds for the search.
        searchBox->setContentsMargins(8, 8, 8, 8);
        searchBox->addWidget(m_search);
        layout->addLayout(searchBox);
        connect(m_search, &QLineEdit::textChanged, this, [this] { applySearch(); });
    }
    m_list = new QListWidget(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // A click on a line leaves the keyboard focus in the search field.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMouseTracking(true);
    m_list->setObjectName(QStringLiteral("comboboxList"));
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    // Tooltip events arrive at the viewport, not at the list itself, so the filter sits there.
    m_list->viewport()->installEventFilter(this);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { makeShownViews(); });
}

void ComboboxPopup::setEntries(const QList<ComboboxValue>& entries,
                               const std::function<QWidget*(int, QWidget*)>& decorate)
{
    // Equal entries keep the lines already made, and the decoration set with them; the new
    // `decorate` is not stored in that case.
    if (ComboboxValue::sameEntries(entries, m_entries))
        return;
    m_entries = entries;
    m_decorate = decorate;
    m_texts.clear();
    for (const ComboboxValue& entry : entries)
        m_texts.append(entry.text);
    // Clearing deletes the items with their widgets, so the flags of the made views must go too.
    m_list->clear();
    m_made.clear();
    // An empty list has nothing to make and counts as built; otherwise the lines wait for
    // ensureBuilt(), which runs at once if the popup is open.
    m_built = m_entries.isEmpty();
    if (isVisible())
        ensureBuilt();
    applySearch();
}

QListWidget* ComboboxPopup::list()
{
    ensureBuilt();
    // Lines hidden by the search get their views as well, unlike in makeShownViews().
    for (int i = 0; i < m_made.size(); ++i)
        makeView(i);
    return m_list;
}

void ComboboxPopup::ensureBuilt()
{
    if (m_built)
        return;
    // Set before applySearch() below, which touches the items only once the list counts as built.
    m_built = true;
    // Lines are cheap; their views are made as they scroll into sight.
    m_made = QList<bool>(m_entries.size(), false);
    for (int i = 0; i < m_entries.size(); ++i) {
        auto* item = new QListWidgetItem(m_list);
        // The height is fixed here because the line has no widget yet to take it from; scrolling
        // positions are right before any view exists.
        item->setSizeHint(QSize(0, kItemHeight));
    }
    applySearch();
}

void ComboboxPopup::makeView(int index)
{
    // Each entry's view is made once until the entries change, so callers may ask for the same
    // line repeatedly.
    if (index < 0 || index >= m_made.size() || m_made[index])
        return;
    m_made[index] = true;
    const ComboboxValue& entry = m_entries[index];
    QWidget* view = entry.view ? entry.view() : plainTextView(entry.viewText);
    if (m_decorate)
        view = m_decorate(index, view);
    auto* holder = new QWidget;
    // Clicks and hovering pass through to the list, which needs them for itemClicked and for the
    // tooltips.
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(kLineMargin, 0, kLineMargin, 0);
    row->addWidget(view);
    // The list takes ownership of the holder, and with it of the view.
    m_list->setItemWidget(m_list->item(index), holder);
}

void ComboboxPopup::makeShownViews()
{
    if (!m_built || m_list->count() == 0)
        return;
    // The list lays its items out lazily; without this the positions read below could date from
    // before the last hiding or showing of lines.
    m_list->doItemsLayout();
    const int bottom = m_list->viewport()->height();
    const QModelIndex top = m_list->indexAt(QPoint(1, 1));
    for (int i = top.isValid() ? top.row() : 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        if (item->isHidden())
            continue;
        // Lines follow one another downwards, so the first one below the viewport ends the search.
        // Unscrolled in a viewport 330 high, the tops are 0, 48, ... 288, then 336: rows 0 to 6
        // get views.
        if (m_list->visualItemRect(item).top() > bottom)
            break;
        makeView(i);
    }
}

QList<int> ComboboxPopup::visibleIndices() const
{
    const QString needle = m_search ? m_search->text().toLower() : QString();
    QList<int> result;
    // Works from the stored texts, not from the items, so the answer is right before the lines are
    // made.
    for (int i = 0; i < m_texts.size(); ++i)
        if (matchesSearch(m_texts[i], needle))
            result.append(i);
    return result;
}

void ComboboxPopup::choose(int index)
{
    if (index < 0 || index >= m_texts.size())
        return;
    // Hiding comes first, so listeners get closed() before chosen(). The hiding also clears the
    // search, which does not matter to `index`: it counts entries, not visible lines.
    if (!m_keepOpen)
        hide();
    Q_EMIT chosen(index);
}

void ComboboxPopup::applySearch()
{
    if (m_built) {
        const QString needle = m_search ? m_search->text().toLower() : QString();
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setHidden(!matchesSearch(m_texts[i], needle));
    }
    fitHeight();
    if (isVisible())
        makeShownViews();
}

void ComboboxPopup::fitHeight()
{
    const int shown = int(visibleIndices().size());
    const int searchHeight = m_search ? kItemHeight + 16 : 0;
    // The 8 is the layout's top and bottom margins. With a search field, 3 matches give 64 + 8 +
    // 144 + 2 = 218, while 10 would give 554 and are held to 350, where the list scrolls. No match
    // still leaves room for one line.
    const int height = std::min(kMaxHeight, searchHeight + 8 + std::max(1, shown) * kItemHeight + 2);
    setFixedHeight(height);
}

void ComboboxPopup::openBelow(QWidget* anchor, int current)
{
    // Lines and height come before the width, because widestLine() looks at the height to tell
    // whether a scroll bar takes room.
    ensureBuilt();
    fitHeight();
    // Wider than its field only to show every line whole.
    const int widest = widestLine();
    // A set width wins. Otherwise, if the widest list were 600 and the anchor 280, a longest line
    // of 350 would give 350, one of 200 would give 280, and one of 700 would also give 280, with
    // its text cut.
    setFixedWidth(m_width ? *m_width : (widest <= kWidestList ? std::max(anchor->width(), widest) : anchor->width()));
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // Narrowed to the screen first, since std::clamp needs a lower bound no greater than the
        // upper one.
        if (width() > area.width())
            setFixedWidth(area.width());
        at.setX(std::clamp(at.x(), area.left(), area.right() + 1 - width()));
        // Flips above the anchor only when the list would pass the screen's bottom and fits above.
        // With the anchor's lower edge at 900, its height 48 and the list 350 high on a screen
        // ending at 1039, the list moves to 502 and ends at the anchor's top, 852.
        if (at.y() + height() > area.bottom() && at.y() - anchor->height() - height() >= area.top())
            at.setY(at.y() - anchor->height() - height());
    }
    move(at);
    show();
    // An index of -1 yields no item, so the list stays where it is.
    if (QListWidgetItem* item = m_list->item(current); item && !item->isHidden())
        m_list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    // After the scrolling, so that the views made are those around the current line; when nothing
    // scrolled, the scroll bar sends no signal and this call is what fills the lines.
    makeShownViews();
    if (m_search)
        m_search->setFocus();
}

int ComboboxPopup::widestLine() const
{
    const QFontMetrics metrics(appFont(16));
    int widest = 0;
    // A character is a pixel wide at least: the start of a text as long as the widest list tells
    // whether it is wider.
    for (const ComboboxValue& entry : m_entries)
        widest = std::max(widest, metrics.horizontalAdvance(boundedText(entry.viewText, kWidestList)));
    // The line's margins and the frame, a decoration beside the text (the check mark of a
    // multiple choice), and the scroll bar of a long list.
    int chrome = 2 * kLineMargin + 2 + 2;
    if (m_decorate && !m_entries.isEmpty()) {
        // Decorating an empty view of width 0 leaves only the decoration's own width in the size
        // hint; the probe is deleted when the block ends.
        auto* bare = new QWidget;
        bare->setFixedWidth(0);
        const std::unique_ptr<QWidget> line(m_decorate(0, bare));
        chrome += line->sizeHint().width();
    }
    if (height() >= kMaxHeight)
        chrome += m_list->verticalScrollBar()->sizeHint().width();
    return widest + chrome;
}

bool ComboboxPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list->viewport() || event->type() != QEvent::ToolTip)
        return QFrame::eventFilter(watched, event);
    // The lines let the pointer through to the list: the list shows the tooltip of a text it cut.
    const auto* help = static_cast<QHelpEvent*>(event);
    // A line whose view is not made yet has no item widget, so it ends up with no label and no
    // tooltip.
    QListWidgetItem* item = m_list->itemAt(help->pos());
    const QWidget* line = item ? m_list->itemWidget(item) : nullptr;
    const auto* label = line ? line->findChild<ElidedLabel*>() : nullptr;
    if (label && label->isCut())
        QToolTip::showText(help->globalPos(), label->toolTip(), m_list->viewport(), m_list->visualItemRect(item));
    else
        QToolTip::hideText();
    return true;
}

void ComboboxPopup::retranslate()
{
    if (m_search)
        m_search->setPlaceholderText(translate(QStringLiteral("shared.search")));
}

void ComboboxPopup::hideEvent(QHideEvent* event)
{
    // Clearing a typed search runs applySearch(), which shows the hidden lines again and restores
    // the height.
    if (m_search)
        m_search->clear();
    QFrame::hideEvent(event);
    Q_EMIT closed();
}

void ComboboxPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Under a mask the smoothed edge blends with the list's colour, not with black.
    if (!mask().isEmpty())
        painter.fillRect(rect(), palette().base());
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the one-pixel outline on the pixels, which keeps its straight
    // sides sharp.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(path, palette().base());
    QColor line = color(colors::midGrey);
    line.setAlpha(80);
    painter.setPen(line);
    painter.drawPath(path);
}

void ComboboxPopup::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The mask depends on the size, which changes as the search refits the height.
    RoundedMask::apply(*this, 10);
}

void ComboboxPopup::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    RoundedMask::apply(*this, 10);
}

} // namespace halix::ui
