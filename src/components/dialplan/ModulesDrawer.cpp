/*
 * Lists template modules in titled groups, narrowed by a search text, and turns a tap or a drag on
 * one into a change of the dialplan editor. Taps and drags arrive from a ModulesDrawerLine; the
 * drawer has DialplanEditorReducer build a change from the current editor state and applies it
 * through the editor controller. A drag is a start, a blocking QDrag and an end, and the end has
 * to follow each start. The lines are thrown away and built again when the filter or the options
 * change.
 */
#include "components/dialplan/ModulesDrawer.h"

#include "components/IconPainter.h"
#include "components/OrvoTextField.h"
#include "components/PlainScrollArea.h"
#include "components/TranslatedLabel.h"
#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/DialplanTilePainter.h"
#include "components/dialplan/ModulesDrawerLine.h"
#include "constants/DialplanEditorTheme.h"
#include "controllers/OptionsController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"

#include <QDrag>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace halix::ui {

namespace {

using R = DialplanEditorReducer;

// The 48-high title bar: the list icon and "dialplans.modules_list" on the drawer gradient.
class DrawerTitleBar : public QWidget
{
public:
    explicit DrawerTitleBar(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(48);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(16);
        row->addWidget(new IconLabel(SVGIcon::list, QColor::fromRgba(kDrawerHoverBorder), QSize(24, 24), this));
        auto* title = new TranslatedLabel(QStringLiteral("dialplans.modules_list"), this);
        title->setFont(appFont(16, true));
        title->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(kDrawerHoverBorder).name()));
        row->addWidget(title, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(QPointF(rect().bottomLeft()), QPointF(rect().topRight()));
        g.setColorAt(0, QColor::fromRgba(kDrawerGradientStart));
        g.setColorAt(1, QColor::fromRgba(kDrawerGradientEnd));
        p.fillRect(rect(), g);
    }
};

} // namespace

// The widgets are stacked from top to bottom first. rebuild() fills m_list through m_listLayout,
// so both the options subscription and the first rebuild wait until these exist.
ModulesDrawer::ModulesDrawer(state::Container& ref, QWidget* parent)
    : QWidget(parent),
      m_ref(ref),
      m_editor(ref.get(dialplanEditorControllerProvider)),
      m_selection(ref.get(dialplansSelectionControllerProvider)),
      m_options(ref.get(optionsControllerProvider))
{
    setObjectName(QStringLiteral("modulesDrawer"));
    setFixedWidth(kModulesDrawerWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new DrawerTitleBar(this));

    OrvoTextField::Options options;
    options.width = kModulesDrawerWidth - 32;
    m_search = OrvoTextField::Standard(QString(), QStringLiteral("shared.search"), options, this);
    m_search->setObjectName(QStringLiteral("drawerSearch"));
    connect(m_search, &OrvoFieldBase::changed, this, [this](const QString& text) { setFilter(text); });
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 8, 16, 0);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);

    auto* scroll = new PlainScrollArea(nullptr, PlainScrollArea::Axes::VerticalOnly, this);
    // The viewport and the list leave their background unfilled, so the rounded panel drawn in
    // paintEvent() shows through.
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget(scroll);
    m_list->setAutoFillBackground(false);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // This stretch stays behind the lines, which rebuild() inserts ahead of it, so a short list
    // keeps to the top instead of spreading over the height.
    m_listLayout->addStretch(1);
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);

    m_optionsSubscription = m_options.listen([this] { rebuild(); });
    rebuild();
}

QList<ModuleCategory> ModulesDrawer::categories() const
{
    return ModuleCategory::all(m_options.get().callRecord);
}

void ModulesDrawer::setFilter(const QString& filter)
{
    // Ends the round trip between filter and field: typed text arrives here through the field's
    // changed signal, and should setValue() below raise that signal again, the text already equals
    // m_filter. That is why m_filter is set before setValue() is called.
    if (filter == m_filter)
        return;
    m_filter = filter;
    m_search->setValue(filter); // the field shows the filter in effect, however it was set
    rebuild();
}

void ModulesDrawer::rebuild()
{
    // deleteLater() frees a line only once control is back in the event loop, so each is hidden
    // first; otherwise old and new lines could show together.
    for (ModulesDrawerLine* line : std::as_const(m_lines)) {
        line->hide();
        line->deleteLater();
    }
    m_lines.clear();
    for (const ModuleCategory& category : ModuleCategory::filtered(categories(), m_filter)) {
        // A title line carries a null template; ModulesDrawerLine checks its title flag before
        // using one.
        m_lines.append(new ModulesDrawerLine(nullptr, true, translate(category.title), this, m_list));
        for (const ModulePtr& templ : category.modules)
            m_lines.append(new ModulesDrawerLine(templ, false, {}, this, m_list));
    }
    // Old lines may still sit in the layout here. Inserting at 0, 1, 2 and so on puts the new ones
    // in order ahead of them and of the stretch.
    for (int i = 0; i < m_lines.size(); ++i)
        m_listLayout->insertWidget(i, m_lines[i]);
}

void ModulesDrawer::tapTemplate(const ModulePtr& templ)
{
    m_editor.apply(R::clickTemplate(m_editor.get(), m_selection.selectedDialplan(), templ), m_selection);
}

ModulePtr ModulesDrawer::startTemplateDrag(const ModulePtr& templ)
{
    m_editor.apply(R::templateDragStarted(m_editor.get(), m_selection.selectedDialplan(), templ), m_selection);
    // The pending module is read back from the editor, and exists only if the change led to a
    // SelectNewModuleDES. Otherwise the result is null, yet dragToggled(true) still goes out, so
    // endTemplateDrag() is due in both cases.
    const auto pending = m_editor.getState<SelectNewModuleDES>();
    const ModulePtr named = pending ? pending->module : nullptr;
    Q_EMIT dragToggled(true, named);
    return named;
}

void ModulesDrawer::endTemplateDrag()
{
    m_editor.apply(R::templateDragEnded(m_editor.get()), m_selection);
    Q_EMIT dragToggled(false, nullptr);
}

// `named` is dereferenced and must not be null. The drag becomes a child of `source` and takes
// ownership of the mime data in setMimeData().
QDrag* ModulesDrawer::makeDrag(QObject* source, const ModulePtr& named, QPoint grab) const
{
    auto* drag = new QDrag(source);
    auto* mime = new QMimeData;
    mime->setData(DialplanCanvas::kModuleMimeType, QByteArray::fromStdString(named->toJson().dump()));
    // The grab point inside the 40 px square, at the scale of the 64 px tile.
    const QPoint hot(grab.x() * int(kDialplanCellSize) / 40, grab.y() * int(kDialplanCellSize) / 40);
    // With a cell size of 64, a grab at (20, 10) gives 20 * 64 / 40 = 32 and 10 * 64 / 40 = 16,
    // sent as "32,16". Multiplying first matters in integers: 64 / 40 alone would be 1.
    mime->setData(DialplanCanvas::kHotSpotMimeType, QByteArray::number(hot.x()) + ',' + QByteArray::number(hot.y()));
    drag->setMimeData(mime);
    QPixmap pixmap(QSize(64, 64));
    // A new QPixmap has undefined content; the clear fill keeps the area around the tile
    // transparent.
    pixmap.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is handed to the drag.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        DialplanTilePainter::paintModuleTile(p, QPointF(0, 0), *named);
    }
    drag->setPixmap(pixmap);
    drag->setHotSpot(hot);
    return drag;
}

void ModulesDrawer::dragTemplate(ModulesDrawerLine* line, QPoint grab)
{
    const ModulePtr named = startTemplateDrag(line->templ());
    if (named) {
        QDrag* drag = makeDrag(line, named, grab);
        // exec() returns only when the drag is over, so the end below cannot come too early. Its
        // result is not used: a drop and a cancelled drag end alike.
        drag->exec(Qt::CopyAction);
    }
    endTemplateDrag();
}

void ModulesDrawer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(path, QColor::fromRgba(kColorCanvas));
}

} // namespace halix::ui
