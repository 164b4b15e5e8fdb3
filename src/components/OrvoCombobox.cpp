/*
 * Draws the closed field of a selection control and ties it to its drop-down list. A mouse release
 * or an opening key on the frame's box is caught in the event filter and opens the popup; the
 * popup reports a position, and the typed subclass answers in onChosen(), updates its value and
 * calls showEntry() or showText(). Both end in setShown(), which swaps the widget in the slot and
 * floats the label. The two free functions at the end build and update the ticked lines used by
 * the multiple choice.
 */
#include "components/OrvoCombobox.h"

#include "components/CheckMark.h"
#include "components/ElidedLabel.h"
#include "components/FieldWidth.h"
#include "components/IconPainter.h"
#include "components/Kit.h"
#include "components/OutlinedField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

namespace halix::ui {

// The chevron at the end of the field: down while closed, up while open.
class ComboboxField::Arrow : public QWidget
{
public:
    explicit Arrow(QWidget* parent) : QWidget(parent) { setFixedSize(24, 24); }
    void setUp(bool up)
    {
        m_up = up;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color(colors::translucentMidGrey), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The outer ends sit at y0 and the tip at y1, so closed (9.5, then 14.5) points down;
        // swapping the two turns the chevron over within the same 24 square.
        const qreal y0 = m_up ? 14.5 : 9.5;
        const qreal y1 = m_up ? 9.5 : 14.5;
        painter.drawPolyline(QPolygonF{QPointF(7, y0), QPointF(12, y1), QPointF(17, y0)});
    }

private:
    bool m_up = false;
};

// The popup starts without entries. The typed subclasses fill it from their own constructors, when
// their override of decorate() is already in place.
ComboboxField::ComboboxField(const QString& label, bool translateLabel, bool withSearch, int width,
                             const QList<QWidget*>& tailWidgets, QWidget* parent)
    : QWidget(parent),
      m_frame(new OutlinedField),
      m_labelKey(label),
      m_translateLabel(translateLabel),
      m_fieldWidth(width)
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(m_frame, 1);
    for (QWidget* tail : tailWidgets)
        line->addWidget(tail, 0, Qt::AlignVCenter);
    FieldWidth::apply(this, width);

    m_frame->setLabel(label.isEmpty() ? QString() : (translateLabel ? translate(label) : label));
    m_slot = new QWidget(m_frame->box());
    // Clicks on the shown entry must fall through to the box, since the event filter watches the
    // box and not the widgets in the slot.
    m_slot->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_slot->setMinimumHeight(24);
    m_slotLayout = new QHBoxLayout(m_slot);
    m_slotLayout->setContentsMargins(0, 0, 0, 0);
    m_frame->row()->addWidget(m_slot, 1);
    m_arrow = new Arrow(m_frame->box());
    m_frame->row()->addWidget(m_arrow);
    m_frame->box()->installEventFilter(this);
    m_frame->box()->setCursor(Qt::PointingHandCursor);
    // The box needs keyboard focus for the filter to see the keys that open the list.
    m_frame->box()->setFocusPolicy(Qt::StrongFocus);

    m_popup = new ComboboxPopup(withSearch, this);
    connect(m_popup, &ComboboxPopup::chosen, this, [this](int index) { onChosen(index); });
    // Takes back the open look that openPopup() sets.
    connect(m_popup, &ComboboxPopup::closed, this, [this] {
        m_frame->setFocused(false);
        m_arrow->setUp(false);
    });
}

void ComboboxField::setEntries(const QList<ComboboxValue>& entries)
{
    // Equal entries keep the popup's lines and the shown index. After a real change the index
    // still refers to the old list until the caller shows an entry again, as the typed setValues()
    // does through refresh().
    if (ComboboxValue::sameEntries(entries, m_entries))
        return;
    m_entries = entries;
    rebuildPopup();
}

void ComboboxField::rebuildPopup()
{
    m_popup->setEntries(m_entries, [this](int index, QWidget* view) { return decorate(index, view); });
}

void ComboboxField::setShown(QWidget* view, const QString& text)
{
    // takeAt() only detaches the layout item, so the widget and its item are deleted separately.
    while (QLayoutItem* item = m_slotLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_shownText = text;
    if (view) {
        view->setParent(m_slot);
        m_slotLayout->addWidget(view);
    }
    // A view counts even when its text is empty; otherwise the label would lie over it.
    m_frame->setFloating(!text.isEmpty() || view);
}

void ComboboxField::showEntry(int index)
{
    m_shownIndex = index;
    if (index < 0 || index >= m_entries.size()) {
        setShown(nullptr, QString());
        return;
    }
    const ComboboxValue& entry = m_entries[index];
    // setShown() deletes what it was given at the next change, so entry.view() must hand over a
    // widget that nothing else keeps.
    setShown(entry.view ? entry.view() : plainTextView(entry.viewText), entry.viewText);
}

void ComboboxField::showText(const QString& text)
{
    // No line of the list stands for this text, so the popup opens with -1 as its current
    // position.
    m_shownIndex = -1;
    if (text.isEmpty()) {
        setShown(nullptr, QString());
        return;
    }
    // One line, cut with an ellipsis.
    auto* label = new ElidedLabel;
    label->setFont(appFont(16));
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setFullText(text);
    setShown(label, text);
}

void ComboboxField::openPopup()
{
    m_frame->setFocused(true);
    m_arrow->setUp(true);
    m_popup->openBelow(m_frame->box(), m_shownIndex);
}

QSize ComboboxField::sizeHint() const
{
    return FieldWidth::hint(QWidget::sizeHint(), m_fieldWidth);
}

int ComboboxField::widthForWidestEntry() const
{
    const QFontMetrics metrics(appFont(16));
    int widest = 0;
    for (const ComboboxValue& entry : m_entries)
        widest = std::max(widest, metrics.horizontalAdvance(boundedText(entry.viewText)));
    // The frame's padding, the arrow and the gap before it, and the label's own margin.
    const QMargins padding = m_frame->box()->layout()->contentsMargins();
    // For example, a 120-wide text with 12 of padding on each side, a spacing of 8 and the 24-wide
    // arrow gives 178. Tail widgets stand outside the frame and are not counted.
    return widest + 2 + padding.left() + padding.right() + m_frame->row()->spacing() + m_arrow->width();
}

bool ComboboxField::isOpen() const
{
    return m_popup->isVisible();
}

bool ComboboxField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame->box() && isEnabled()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            openPopup();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // A key handled here goes no further, so Return does not also press the default button
            // of a surrounding dialog.
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
                openPopup();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ComboboxField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_frame->setLabel(m_labelKey.isEmpty() ? QString() : (m_translateLabel ? translate(m_labelKey) : m_labelKey));
        m_popup->retranslate();
    }
    QWidget::changeEvent(event);
}

QWidget* checkLineWidget(bool ticked, QWidget* view)
{
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(new CheckMark(ticked, line));
    view->setParent(line);
    layout->addWidget(view, 1);
    return line;
}

// The mark is looked up by type and object name, so CheckMark has to carry the name "checkMark"
// for the tick to change. A null line is accepted and ignored.
void setCheckLineTicked(QWidget* line, bool ticked)
{
    if (!line)
        return;
    if (auto* mark = line->findChild<CheckMark*>(QStringLiteral("checkMark")))
        mark->setTicked(ticked);
}

} // namespace halix::ui
