/*
 * Builds a panel about one dialplan link: a title, the two linked modules with an arrow between
 * them, an enlarged cell and the possible action. The constructor decides the whole content from
 * the link, its two modules and the hover flag; nothing here updates it later. Taps on the tiles
 * become reducer changes that go through apply() to the editor controller, while deletion goes
 * through a confirmation dialog. The text and kind getters report which of the variants was built.
 */
#include "components/dialplan/PathLinkView.h"

#include "components/Buttons.h"
#include "components/CanvasPanel.h"
#include "components/IconPainter.h"
#include "components/TranslatedLabel.h"
#include "components/dialplan/DialplanEditorDialogs.h"
#include "components/dialplan/DialplanEnlargedCell.h"
#include "components/dialplan/DialplanTilePainter.h"
#include "constants/DialplanEditorTheme.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "i18n/Translation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

using R = DialplanEditorReducer;

// A module (or the "+" of an output leading nowhere) as a 64 px tile; a module also shows its
// label plate below. Taps are reported.
class LinkTile : public QWidget
{
public:
    LinkTile(ModulePtr module, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_module(std::move(module)), m_onTap(std::move(onTap))
    {
        // A module tile gets 40 px more in height for the label plate and is 192 wide to hold it;
        // the "+" tile needs neither.
        setFixedSize(m_module ? 192 : 141, m_module ? 64 + 40 : 64);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF tile(width() / 2.0 - 32, 0, 64, 64);
        QPainterPath path;
        path.addRoundedRect(tile, 10, 10);
        // The canvas colour goes underneath first, so a translucent module colour blends with it
        // and not with whatever lies behind the tile.
        p.fillPath(path, QColor::fromRgba(kColorCanvas));
        const QRgb background = m_module ? m_module->color() : kDialplanAddTileColor;
        p.fillPath(path, QColor::fromRgba(background));
        const int iconSize = m_module ? 40 : 40;
        p.drawPixmap(QPointF(tile.center().x() - iconSize / 2.0, tile.center().y() - iconSize / 2.0),
                     iconPixmap(m_module ? m_module->icon() : SVGIcon::add, QColor::fromRgba(kColorCanvas),
                                QSize(iconSize, iconSize), devicePixelRatioF()));
        if (!m_module)
            return;
        // The module's own label wins when it is set and not empty. Otherwise the default label is
        // translated, except for "start", which gives an empty text.
        const QString text =
            m_module->label && !m_module->label->isEmpty()
                ? *m_module->label
                : (m_module->defaultLabel() == QLatin1String("start")
                       ? QString()
                       : getTranslation(QStringLiteral("dialplans.modules.") + m_module->defaultLabel()));
        // The plate runs from y = 69 to 97, inside the 104 px height.
        DialplanTilePainter::paintModuleLabel(p, QRectF(0, 64 + 5, 192, 28), text, m_module->color(), false, false);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A release outside the tile does nothing, so a press can be taken back by moving away; an
        // empty callback is passed over too.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    ModulePtr m_module;
    std::function<void()> m_onTap;
};

// The arrow between the two tiles, 64 high.
class LinkArrow : public QWidget
{
public:
    explicit LinkArrow(QWidget* parent) : QWidget(parent) { setFixedSize(48, 64); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(kColorCanvas), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double y = 32;
        // The shaft runs from x = 6 to 42 in the 48 px width, and both strokes of the head end at
        // the same tip, (42, 32).
        p.drawLine(QPointF(6, y), QPointF(42, y));
        p.drawLine(QPointF(30, y - 12), QPointF(42, y));
        p.drawLine(QPointF(30, y + 12), QPointF(42, y));
    }
};

// The link box: a 2 px light border rounded 10.
class LinkBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(kDialplanTileBorder), 2));
        // The 2 px pen is centred on its path; moving the path in by 1 keeps the outer half of the
        // border from being clipped at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
};

QLabel* lightText(const QString& text, int size, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(appFont(size, bold));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(kDialplanTileBorder).name()));
    return label;
}

} // namespace

// m_clicked is true only for a link that is given and not merely hovered; it picks the title and
// whether an action is offered. It is computed from the member m_link, so m_link has to be
// declared before it in the class.
PathLinkView::PathLinkView(state::Container& container, QList<DialplanPath>, std::optional<DialplanLink> link,
                           ModulePtr fromModule, ModulePtr toModule, bool isPathHover, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_link(std::move(link)),
      m_from(std::move(fromModule)),
      m_to(std::move(toModule)),
      m_clicked(m_link && !isPathHover)
{
    setObjectName(QStringLiteral("pathLinkView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    m_title = lightText(getTranslation(m_clicked ? QStringLiteral("dialplans.editor.selected_link")
                                                 : QStringLiteral("dialplans.editor.select_a_link")),
                        18, true, this);
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    column->addStretch(1);

    // Without a link or its source module there is no box at all, and targetKind() returns an
    // empty string.
    if (m_link && m_from) {
        auto* box = new LinkBox(this);
        m_linkBox = box;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(8, 16, 8, 16);
        // The callback captures its own copy of the pointer, so the tile opens the module it was
        // built for.
        const ModulePtr from = m_from;
        m_fromTile = new LinkTile(
            from, [this, from] { openModule(from); }, box);
        row->addStretch(1);
        row->addWidget(m_fromTile);
        row->addStretch(1);
        row->addWidget(new LinkArrow(box));
        row->addStretch(1);
        // Both a target name and a target module are needed. If either is missing, the "+" tile is
        // shown instead.
        if (m_link->nextModuleName && m_to) {
            const ModulePtr to = m_to;
            m_toTile = new LinkTile(
                to, [this, to] { openModule(to); }, box);
        } else {
            // The source name and output key are copied because the callback runs long after the
            // constructor's locals are gone. The editor state is fetched inside it for the same
            // reason: the link must start from the state at the time of the tap.
            const QString source = m_from->name;
            const QString key = m_link->outputKey;
            m_toTile = new LinkTile(
                nullptr,
                [this, source, key] {
                    auto& editor = m_container.get(dialplanEditorControllerProvider);
                    apply(R::startLink(editor.get(), source, key));
                },
                box);
            // targetKind() tells the two kinds of target apart by this object name, so both places
            // have to change together.
            m_toTile->setObjectName(QStringLiteral("noExitTile"));
        }
        row->addWidget(m_toTile);
        row->addStretch(1);
        column->addWidget(box);
        column->addStretch(1);
    }

    // The enlarged cell's backing.
    auto* backing = new CanvasPanel(30, this);
    // 64 * 3 + 32 = 224 on each side; less the 16 px margins, 192 remain for the cell, three times
    // 64.
    backing->setFixedSize(int(64 * 3 + 32), int(64 * 3 + 32));
    auto* backingLayout = new QVBoxLayout(backing);
    backingLayout->setContentsMargins(16, 16, 16, 16);
    m_cell = new DialplanEnlargedCell(container, backing);
    backingLayout->addWidget(m_cell, 0, Qt::AlignCenter);
    column->addWidget(backing, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* actions = new QWidget(this);
    // The fixed height keeps the parts above in place whether a button, the "none" text or only
    // the heading is shown.
    actions->setFixedHeight(100);
    auto* actionColumn = new QVBoxLayout(actions);
    actionColumn->setContentsMargins(0, 0, 0, 0);
    actionColumn->setSpacing(8);
    actionColumn->addWidget(lightText(getTranslation(QStringLiteral("shared.actions")), 16, true, actions));
    // m_clicked implies that m_link is set, so m_link may be dereferenced below. A hovered link
    // gets the heading without an action.
    if (m_clicked && m_from) {
        // The same condition as for the "+" tile: an output leading nowhere has no link to delete.
        if (!m_link->nextModuleName || !m_to) {
            m_none = lightText(getTranslation(QStringLiteral("shared.none_f")), 16, false, actions);
            m_none->setObjectName(QStringLiteral("noAction"));
            actionColumn->addWidget(m_none);
        } else {
            const QString source = m_from->name;
            const QString target = m_to->name;
            auto* remove = new LabeledActionButton(QStringLiteral("dialplans.editor.delete_link"), true,
                                                   SVGIcon::broken_link, QColor::fromRgba(kDeleteLinkColor), actions);
            // The button is also the connection's context object, so the connection ends with it.
            // The click only asks for confirmation, and window() is looked up at that moment, when
            // the panel is in its final window.
            QObject::connect(remove, &LabeledActionButton::tapped, remove, [this, source, target] {
                DialplanEditorDialogs::removeLinkConfirmation(m_container, source, target, window());
            });
            remove->setObjectName(QStringLiteral("deleteLink"));
            m_delete = remove;
            auto* line = new QHBoxLayout;
            line->addWidget(remove);
            line->addStretch(1);
            actionColumn->addLayout(line);
        }
    }
    actionColumn->addStretch(1);
    column->addWidget(actions);
}

QString PathLinkView::titleText() const
{
    return m_title->text();
}

bool PathLinkView::showsLink() const
{
    return m_linkBox != nullptr;
}

QString PathLinkView::targetKind() const
{
    if (!m_linkBox)
        return {};
    // Any box whose target is not the "+" tile counts as "module"; the empty string is kept for a
    // panel without a box.
    return m_toTile && m_toTile->objectName() == QLatin1String("noExitTile") ? QStringLiteral("noexit")
                                                                             : QStringLiteral("module");
}

// At most one of the two widgets is built, so the order of the tests does not matter. Empty means
// that no action area was filled: the link is hovered, or the link or its source module is absent.
QString PathLinkView::actionKind() const
{
    if (m_delete)
        return QStringLiteral("delete");
    if (m_none)
        return QStringLiteral("none_f");
    return {};
}

// Both controllers are fetched from the container at each call. The selection goes along because
// the editor's apply() takes it as its second argument.
void PathLinkView::apply(const DialplanEditorChange& change)
{
    m_container.get(dialplanEditorControllerProvider)
        .apply(change, m_container.get(dialplansSelectionControllerProvider));
}

// The change is computed from the editor state at the time of the tap, not from the one the panel
// was built with.
void PathLinkView::openModule(const ModulePtr& module)
{
    auto& editor = m_container.get(dialplanEditorControllerProvider);
    apply(R::openModuleFromPanel(editor.get(), module));
}

} // namespace halix::ui
