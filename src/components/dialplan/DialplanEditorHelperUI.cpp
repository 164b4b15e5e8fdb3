/*
 * Shows what the editor is waiting for as an overlay floating over its parent. A change of the
 * editor's state runs rebuild(), which picks the bound, new or hidden form and fills in texts,
 * icon and badge; place() then sizes the overlay and updateMask() cuts it down to the panels it
 * draws. An event filter on the two panels leads to updateMask() too, when a layout pass moves
 * them later. The drag tile reads the overlay's m_module and reports through dragToggled. The
 * overlay does not change the editor's state itself: cancelling and dragging leave it as signals.
 */
#include "components/dialplan/DialplanEditorHelperUI.h"

#include "components/Buttons.h"
#include "components/DiscardWidget.h"
#include "components/OverlayMask.h"
#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/DialplanTilePainter.h"
#include "components/dialplan/OutputIndicatorPainter.h"
#include "components/dialplan/SvgIconTile.h"
#include "constants/DialplanEditorTheme.h"
#include "i18n/Translation.h"
#include "models/dialplan/DialplanModuleUtils.h"
#include "utils/dialplan/DialplanModuleLayout.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// A rounded panel with an inner shadow.
class HintPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kColorDarkSlate));
        p.drawRoundedRect(rect(), kRadius, kRadius);
        QColor shadow = QColor::fromRgba(kDialplanHintShadow);
        // Four outlines, each one pixel further in and fainter: the opacities are 0.45, 0.3375,
        // 0.225 and 0.1125, which reads as a soft inner edge.
        for (int i = 0; i < 4; ++i) {
            shadow.setAlphaF(0.9 * (1.0 - i / 4.0) * 0.5);
            p.setPen(QPen(shadow, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1 + i, 1 + i, -1 - i, -1 - i), kRadius, kRadius);
        }
    }
};

// A line of the hint: one line when there is room, wrapped to the width it gets otherwise.
class HintLine : public QLabel
{
public:
    explicit HintLine(QWidget* parent) : QLabel(parent)
    {
        setWordWrap(true);
        // Preferred lets a layout make the line narrower than its hint, so that it wraps; the
        // vertical Minimum keeps it from being squeezed below its hinted height.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }

    // With word wrap on, QLabel's own hint favours a narrower block of several lines. Measuring in
    // an unbounded rectangle gives layouts the one-line width instead, and place() decides whether
    // there is room for it.
    QSize sizeHint() const override
    {
        // The width the label's own wrapping needs for one line (it rounds up the text's advance).
        const QMargins m = contentsMargins();
        const QRect line = fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                                      Qt::AlignLeft | Qt::TextExpandTabs, text());
        const int w = line.width() + 2 * margin() + m.left() + m.right() + 1;
        return {w, heightForWidth(w)};
    }
};

// The output badge at its own size.
class BadgeView : public QWidget
{
public:
    explicit BadgeView(OutputIndicator indicator, QWidget* parent = nullptr) : QWidget(parent), m_indicator(indicator)
    {
        setFixedSize(int(indicator.size), int(indicator.size));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        OutputIndicatorPainter::paint(p, m_indicator, QPointF(width() / 2.0, height() / 2.0));
    }

private:
    OutputIndicator m_indicator;
};

} // namespace

// The new module as a tile that can be dragged onto the canvas; its place stays empty while
// it is dragged.
class HelperDragTile : public QWidget
{
public:
    // The owner is kept apart from the Qt parent, because the constructor of
    // DialplanEditorHelperUI moves the tile into its panel while the tile goes on reading the
    // overlay's m_module.
    explicit HelperDragTile(DialplanEditorHelperUI* owner) : QWidget(owner), m_owner(owner) { setFixedSize(64, 64); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_dragging || !m_owner->m_module)
            return;
        QPainter p(this);
        DialplanTilePainter::paintModuleTile(p, QPointF(0, 0), *m_owner->m_module);
    }
    void mousePressEvent(QMouseEvent* event) override { m_press = event->position(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A drag starts with the left button held, a module pending and enough travel since the
        // press. With a start distance of 10, a move by (4, 5) sums to 9 and is ignored, while (5,
        // 5) starts the drag.
        if (!(event->buttons() & Qt::LeftButton) || !m_owner->m_module ||
            (event->position() - m_press).manhattanLength() < QApplication::startDragDistance())
            return;
        const ModulePtr module = m_owner->m_module;
        // No delete is needed here: Qt disposes of the drag object after the drag, and the drag
        // owns its mime data.
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        // The module travels as JSON text, under the mime type that DialplanCanvas declares.
        mime->setData(DialplanCanvas::kModuleMimeType, QByteArray::fromStdString(module->toJson().dump()));
        drag->setMimeData(mime);
        QPixmap pixmap(64, 64);
        pixmap.fill(Qt::transparent);
        {
            QPainter p(&pixmap);
            DialplanTilePainter::paintModuleTile(p, QPointF(0, 0), *module);
        }
        drag->setPixmap(pixmap);
        // Half of the 64 px pixmap, so the tile hangs centred under the pointer.
        drag->setHotSpot(QPoint(32, 32));
        // The flag and the signal must come before exec(), which does not return until the drag
        // ends; set later, the tile would stay visible in its place during the drag.
        m_dragging = true;
        update();
        Q_EMIT m_owner->dragToggled(true, module);
        drag->exec(Qt::CopyAction);
        // The result of exec() is not read, so a drop and an abandoned drag both bring the tile
        // back and send the closing signal with a null module.
        m_dragging = false;
        update();
        Q_EMIT m_owner->dragToggled(false, nullptr);
    }

private:
    DialplanEditorHelperUI* m_owner;
    QPointF m_press;
    bool m_dragging = false;
};

DialplanEditorHelperUI::DialplanEditorHelperUI(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_editor(container.get(dialplanEditorControllerProvider)),
      m_selection(container.get(dialplansSelectionControllerProvider))
{
    // The widgets are built before the subscription, since rebuild() uses the bar, the icon row,
    // the panel and the tile without testing them for null.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_bar = new HintPanel(this);
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    // An empty row of its own, so that rebuild() can replace the icon and badge without touching
    // the texts and the button after them. tallestHeight() relies on the text column being the
    // second item of the bar's layout.
    m_iconRow = new QHBoxLayout;
    m_iconRow->setSpacing(8);
    row->addLayout(m_iconRow);
    auto* lines = new QVBoxLayout;
    m_first = new HintLine(m_bar);
    m_second = new HintLine(m_bar);
    for (QLabel* l : {m_first, m_second}) {
        l->setFont(appFont(16 * 4 / 3));
        // The mask drops the alpha byte and the padding keeps six digits: 0xFF00A1B2 becomes
        // "#00a1b2".
        l->setStyleSheet(QStringLiteral("color: #%1;").arg(kDialplanHintTextColor & 0xFFFFFF, 6, 16, QLatin1Char('0')));
        lines->addWidget(l);
    }
    row->addLayout(lines, 1);
    auto* cancel = new LabeledActionButton(QStringLiteral("shared.cancel"), true, std::nullopt,
                                           QColor::fromRgba(kColorMidGreyTranslucent), m_bar);
    connect(cancel, &LabeledActionButton::tapped, this, &DialplanEditorHelperUI::cancelled);
    m_cancel = cancel;
    row->addWidget(cancel);
    column->addWidget(m_bar, 0, Qt::AlignHCenter);

    m_panel = new HintPanel(this);
    auto* panelColumn = new QVBoxLayout(m_panel);
    panelColumn->setContentsMargins(12, 8, 12, 8);
    m_dragTile = new HelperDragTile(this);
    m_dragTile->setParent(m_panel);
    panelColumn->addWidget(m_dragTile, 0, Qt::AlignHCenter);
    auto* hint = new QLabel(getTranslation(QStringLiteral("dialplans.editor.drag_and_drop")), m_panel);
    hint->setStyleSheet(QStringLiteral("color: #%1;").arg(kDialplanHintTextColor & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    panelColumn->addWidget(hint, 0, Qt::AlignHCenter);
    column->addWidget(m_panel, 0, Qt::AlignHCenter);

    // The layout can move, resize, show or hide these two after place() has run, and the mask has
    // to follow them.
    m_bar->installEventFilter(this);
    m_panel->installEventFilter(this);
    m_subscription = m_editor.listen([this] { rebuild(); });
    // The first call shows the state the editor is already in, without waiting for its next
    // change.
    rebuild();
}

QString DialplanEditorHelperUI::firstLine() const
{
    return m_first->text();
}

QString DialplanEditorHelperUI::secondLine() const
{
    return m_second->text();
}

// Rebuilds the hint from the editor's state; a bound link takes precedence over a pending module.
// The badge is reset first, so that one from an earlier link cannot reappear beside a new module.
void DialplanEditorHelperUI::rebuild()
{
    const auto bound = m_editor.getState<SelectBoundModuleDES>();
    const auto pending = m_editor.getState<SelectNewModuleDES>();
    m_badge.reset();
    discardWidget(m_icon);
    m_icon = nullptr;
    discardWidget(m_badgeView);
    m_badgeView = nullptr;
    if (bound) {
        m_kind = QStringLiteral("bound");
        m_module = DialplanModuleUtils::findModule(m_selection, bound->moduleName);
        m_badge = DialplanModuleLayout::getAdditionalOutputIndicator(*m_module, bound->outputKey);
        m_first->setText(getTranslation(QStringLiteral("dialplans.editor.select_module_to_bound")));
        m_second->setText(QStringLiteral("(") + getTranslation(QStringLiteral("dialplans.editor.existing_or_new")) +
                          QStringLiteral(")"));
    } else if (pending) {
        m_kind = QStringLiteral("new");
        m_module = pending->module;
        m_first->setText(getTranslation(QStringLiteral("shared.new")) + QStringLiteral(" : ") +
                         getTranslation(QStringLiteral("dialplans.modules.") + m_module->defaultLabel()));
        m_second->setText(getTranslation(QStringLiteral("dialplans.editor.place_new_module")));
    } else {
        // m_kind is cleared before updateMask(), because shownRegion() takes an empty kind to mean
        // that nothing is drawn. The call after hide() lets listeners learn that the area is free
        // again.
        m_kind.clear();
        m_module = nullptr;
        hide();
        updateMask();
        return;
    }
    m_icon = new SvgIconTile(m_module->icon(), kColorCanvas, m_module->color(), 24, 40, m_bar);
    m_iconRow->addWidget(m_icon);
    if (m_badge) {
        m_badgeView = new BadgeView(*m_badge, m_bar);
        m_iconRow->addWidget(m_badgeView);
    }
    // Set before place(): a layout leaves hidden widgets out of its size hint, so the overlay's
    // height includes the panel just when it is offered.
    m_panel->setVisible(m_kind == QLatin1String("new"));
    m_dragTile->update();
    show();
    raise();
    place();
}

// Takes the natural width, cut to the parent's width less both side margins, but not below the
// layout's minimum. In a parent 500 px wide, a natural 700 becomes 468 with its left edge at 16,
// and a natural 300 stays 300 and starts at 100.
void DialplanEditorHelperUI::place()
{
    QLayout* column = layout();
    // Drops the cached sizes, which may still belong to the previous texts.
    column->invalidate();
    const int natural = column->sizeHint().width();
    const int room = parentWidget() ? parentWidget()->width() - 2 * kSideMargin : natural;
    const int width = std::max(column->minimumSize().width(), std::min(natural, room));
    // The height follows from the width chosen above, since a narrower bar wraps its lines and
    // grows taller.
    const int height = column->hasHeightForWidth() ? column->totalHeightForWidth(width) : column->sizeHint().height();
    const int left = parentWidget() ? (parentWidget()->width() - width) / 2 : x();
    setGeometry(left, kTopMargin, width, height);
    // Lays the children out now, so that updateMask() reads their new geometry and not the old
    // one.
    column->activate();
    updateMask();
}

QRegion DialplanEditorHelperUI::shownRegion() const
{
    QRegion shown;
    if (m_kind.isEmpty())
        return shown;
    shown += m_bar->geometry();
    // isHidden() tells whether the panel itself was hidden. isVisible() would also be false while
    // a parent is not yet shown, and would drop the panel from the region.
    if (!m_panel->isHidden())
        shown += m_panel->geometry();
    return shown;
}

// Counts the panel even when it is hidden, so the result does not jump between the two forms. With
// lines of 24 px and a spacing of 8, the text takes 56 and the bar 8 + 56 + 8 = 72; the total is 8
// + 72 + 8 = 88 plus the panel's hinted height.
int DialplanEditorHelperUI::tallestHeight() const
{
    // The bar with two whole lines beside the 40 px icon tile, and the panel of a new module.
    QLayout* row = m_bar->layout();
    const QMargins bar = row->contentsMargins();
    QLayout* lines = row->count() > 1 ? row->itemAt(1)->layout() : nullptr;
    // spacing() can be negative when none is set, hence the floor of 0.
    const int twoLines = 2 * m_first->fontMetrics().lineSpacing() + std::max(0, lines ? lines->spacing() : 0);
    const int barHeight = bar.top() + std::max(40, twoLines) + bar.bottom();
    return kTopMargin + barHeight + layout()->spacing() + m_panel->sizeHint().height();
}

bool DialplanEditorHelperUI::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_bar || watched == m_panel) && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                                     event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateMask();
    // The event goes on to the panel as usual; the filter merely watches.
    return QWidget::eventFilter(watched, event);
}

void DialplanEditorHelperUI::updateMask()
{
    const QRegion shown = shownRegion();
    OverlayMask::apply(*this, shown);
    // Compared in the parent's coordinates, so moving the overlay counts as a change even if its
    // own shape stays the same.
    const QRegion inParent = isHidden() ? QRegion() : shown.translated(pos());
    if (inParent != m_shownInParent) {
        // Stored before the signal goes out: a handler that leads back here finds the new region
        // and does not set off a second signal.
        m_shownInParent = inParent;
        Q_EMIT shownRegionChanged();
    }
}

} // namespace halix::ui
