/*
 * Lays out a titled box whose rows scroll while one button floats over the bottom right corner.
 * The constructor builds the header and the list once; rows are then added through rows() and
 * taken out by clearRows(). The floating button belongs to no layout, so placeButton() positions
 * it by hand: when it is set, on each resize and after a language change.
 */
#include "pages/route/CodesBox.h"

#include "components/DiscardWidget.h"
#include "components/IconPainter.h"
#include "components/LanguageFollower.h"
#include "components/PlainScrollArea.h"
#include "components/TranslatedLabel.h"
#include "i18n/Translation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPainter>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// An opaque rounded ground under the floating button: its own tint is see-through.
class ButtonGround : public QWidget
{
public:
    explicit ButtonGround(QWidget* button, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("floatingButtonGround"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(button);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

} // namespace

CodesBox::CodesBox(const Icon& icon, const QString& titleKey, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("codesBox"));
    // Without this attribute a QWidget subclass does not draw the background and border a style
    // sheet gives it.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    // One pixel on each side keeps the header and the list off the border.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto* header = new QWidget;
    header->setFixedHeight(48);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->addStretch(1);
    headerRow->addWidget(new IconLabel(icon, color(colors::darkSlate), {24, 24}));
    auto* title = new TranslatedLabel(titleKey);
    title->setObjectName(QStringLiteral("codesBoxTitle"));
    title->setFont(appFont(18, true));
    headerRow->addWidget(title);
    headerRow->addStretch(1);
    column->addWidget(header);

    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    m_rows = new QVBoxLayout;
    listColumn->addLayout(m_rows);
    listColumn->addSpacing(48); // the last row stays clear of the floating button
    listColumn->addStretch(1);
    auto* scroll = new PlainScrollArea(list);
    column->addWidget(scroll, 1);
}

void CodesBox::clearRows()
{
    // takeAt() hands over the layout item but does not dispose of its widget, so both are
    // discarded here.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        discardWidget(item->widget());
        delete item;
    }
}

void CodesBox::setFloatingButton(QWidget* button)
{
    m_button = new ButtonGround(button, this);
    // The button overlaps the scroll area, so it must be on top. A child added to a parent that is
    // already visible stays hidden until shown.
    m_button->raise();
    m_button->show();
    placeButton();
    // The button is as wide as its label: measured again in each language.
    LanguageFollower::remeasure(this, [this] { placeButton(); });
}

void CodesBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButton();
}

void CodesBox::placeButton()
{
    // A resize can arrive before a button has been set.
    if (!m_button)
        return;
    // The size must be settled first, as the position depends on it: in a box 400 wide, a button
    // 120 wide starts at 400 - 120 - 16 = 264.
    m_button->adjustSize();
    m_button->move(width() - m_button->width() - 16, height() - m_button->height() - 16);
}

} // namespace halix::ui
