/*
 * Shows one module of a dialplan as a tablet: inputs above, a body with header and paged form,
 * outputs below. The constructor builds the fixed parts and subscribes to the controllers, whose
 * notifications lead to refresh(). That looks the module up again by name, updates form and
 * header, and rebuilds the input and output rows only when their contents differ. Clicks don't
 * alter the widgets directly: they go to the editor through apply() or to a dialog, and the view
 * follows when it is notified. In favourite mode both rows stay hidden and unbuilt.
 */
#include "components/dialplan/ModuleView.h"

#include "components/Buttons.h"
#include "components/CanvasPanel.h"
#include "components/DiscardWidget.h"
#include "components/ElidedLabel.h"
#include "components/IconPainter.h"
#include "components/LanguageFollower.h"
#include "components/RaisedShadow.h"
#include "components/dialplan/ActionMenu.h"
#include "components/dialplan/DialplanEditorDialogs.h"
#include "components/dialplan/ModuleFormSlot.h"
#include "components/dialplan/ModuleInputView.h"
#include "components/dialplan/ModuleOutputView.h"
#include "components/dialplan/PageArrowButton.h"
#include "constants/DialplanEditorTheme.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/site/DialplanRefreshController.h"
#include "controllers/site/DialplansController.h"
#include "i18n/Translation.h"
#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/DialplanValueRef.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace halix::ui {

namespace {

using R = DialplanEditorReducer;

constexpr int kMargin = 16;
// The height between the top and bottom margins; the input area and the body take their shares of
// this, while the output area is a share of the full kHeight.
constexpr double kInnerHeight = ModuleView::kHeight - 2 * kMargin;

// The header: 64 high in the module's colour, its top corners following the body's.
class ModuleHeader : public QWidget
{
public:
    using QWidget::QWidget;
    void setColor(QRgb color)
    {
        m_color = color;
        update();
    }
    void setShown(bool shown)
    {
        // Hiding only stops the painting. The header keeps its 64 pixels in the column, so the
        // form below does not move.
        m_shown = shown;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_shown)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The path reaches 20 below the widget, which puts its lower rounded corners outside the
        // clip. With a height of 64 it is 84 high, so the visible bottom edge is straight.
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 20), 20, 20);
        p.setClipRect(rect());
        p.fillPath(path, QColor::fromRgba(m_color));
    }

private:
    QRgb m_color = 0;
    bool m_shown = false;
};

// A lip of the tablet: a bar whose corners on one side are rounded to 20 (to its height where it
// is lower than that).
class ModuleLip : public QWidget
{
public:
    enum class Rounded { Top, Bottom };

    ModuleLip(Rounded rounded, QWidget* parent) : QWidget(parent), m_rounded(rounded)
    {
        // Clicks on a lip pass through to what lies under it, as the lip is decoration only.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setColor(QRgb color)
    {
        if (color == m_color)
            return;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRectF r = rect();
        const double radius = std::min(20.0, r.height());
        // The straight side, then the rounded one.
        QPainterPath path;
        if (m_rounded == Rounded::Top) {
            path.moveTo(r.bottomLeft());
            path.lineTo(r.left(), r.top() + radius);
            // Qt measures angles anticlockwise from three o'clock, so starting at 180 and sweeping
            // -90 runs clockwise from the left side to the top. Each arc's box is 2 * radius wide,
            // and its start point must meet the end of the line before it, or arcTo would add a
            // joining line.
            path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 180, -90);
            path.lineTo(r.right() - radius, r.top());
            path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
            path.lineTo(r.bottomRight());
        } else {
            path.moveTo(r.topLeft());
            path.lineTo(r.topRight());
            path.lineTo(r.right(), r.bottom() - radius);
            path.arcTo(QRectF(r.right() - 2 * radius, r.bottom() - 2 * radius, 2 * radius, 2 * radius), 0, -90);
            path.lineTo(r.left() + radius, r.bottom());
            path.arcTo(QRectF(r.left(), r.bottom() - 2 * radius, 2 * radius, 2 * radius), 270, -90);
        }
        path.closeSubpath();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, QColor::fromRgba(m_color));
    }

private:
    Rounded m_rounded;
    QRgb m_color = 0;
};

// The outputs' scrolling row: a wheel moves it by a third of the vertical delta.
class OutputScroller : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        QScrollBar* bar = horizontalScrollBar();
        // A usual wheel notch of 120 moves the row by 40 pixels, and turning down moves it to the
        // right. The scroll bar limits the value to its range and works although its policy keeps
        // it out of sight.
        bar->setValue(bar->value() - event->angleDelta().y() / 3);
        event->accept();
    }
};

} // namespace

// All widgets exist before the first refresh(), which uses them without null checks. The container
// and the selection reference are kept by reference and must outlive the view.
ModuleView::ModuleView(state::Container& container, DialplanSelectionRef& ref, QString moduleName, bool favouriteMode,
                       std::optional<QString> dialplanName, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_ref(ref),
      m_editor(container.get(dialplanEditorControllerProvider)),
      m_refresh(container.get(dialplanRefreshControllerProvider)),
      m_dialplans(container.get(dialplansControllerProvider)),
      m_moduleName(std::move(moduleName)),
      m_favouriteMode(favouriteMode),
      m_dialplanName(std::move(dialplanName))
{
    setObjectName(QStringLiteral("moduleView"));
    setFixedSize(kWidth, kHeight);

    m_inputRow = new QWidget(this);
    m_inputLayout = new QHBoxLayout(m_inputRow);
    m_inputLayout->setContentsMargins(0, 0, 0, 0);
    m_inputLayout->setSpacing(0);
    m_inputRow->setVisible(!m_favouriteMode);

    // The body of the tablet.
    m_body = new CanvasPanel(20, this);
    m_body->setObjectName(QStringLiteral("moduleBody"));
    giveRaisedShadow(*m_body);
    // The lips above and below the body, drawn over its shadow.
    auto* upperLip = new ModuleLip(ModuleLip::Rounded::Top, this);
    upperLip->setObjectName(QStringLiteral("upperLip"));
    upperLip->setColor(kColorCanvas);
    m_upperLip = upperLip;
    // Siblings stack in order of creation, so making the lips after the body puts them on top of
    // it. The lower lip gets its colour in refresh(), as it follows the module.
    m_lowerLip = new ModuleLip(ModuleLip::Rounded::Bottom, this);
    m_lowerLip->setObjectName(QStringLiteral("lowerLip"));
    auto* bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(0, 0, 0, 48);
    bodyColumn->setSpacing(0);

    auto* header = new ModuleHeader(m_body);
    // refresh() casts this member back to ModuleHeader, so it must hold no other type of widget.
    m_header = header;
    header->setFixedHeight(64);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 8, 8, 8);
    headerRow->setSpacing(8);
    m_icon = new QLabel(header);
    m_icon->setFixedSize(40, 48);
    headerRow->addWidget(m_icon);
    m_previous = new PageArrowButton(PageArrowButton::Direction::Left, header);
    m_next = new PageArrowButton(PageArrowButton::Direction::Right, header);
    auto* texts = new QWidget(header);
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(0);
    m_title = new QLabel(texts);
    m_title->setObjectName(QStringLiteral("moduleTitle"));
    m_title->setFont(appFont(18, true));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(kColorCanvas).name()));
    // The page's title is cut with "…" where the line is too narrow; its " (i/n)" stays whole.
    m_pageLine = new ElidedLabel(QString(), texts);
    m_pageLine->setObjectName(QStringLiteral("pageLine"));
    m_pageLine->setFont(appFont(14, true));
    m_pageLine->setAlignment(Qt::AlignCenter);
    m_pageLine->setStyleSheet(m_title->styleSheet());
    textColumn->addStretch(1);
    textColumn->addWidget(m_title);
    textColumn->addWidget(m_pageLine);
    textColumn->addStretch(1);
    headerRow->addWidget(m_previous);
    headerRow->addWidget(texts, 1);
    headerRow->addWidget(m_next);
    bodyColumn->addWidget(header);

    m_form = new ModuleFormSlot(container, ref, m_body);
    bodyColumn->addWidget(m_form, 1);

    // Created after the body and the lips, so the outputs are stacked above them wherever the
    // areas overlap.
    m_outputArea = new QWidget(this);
    m_outputArea->setVisible(!m_favouriteMode);

    connect(m_previous, &QAbstractButton::clicked, this, [this] { turnPage(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { turnPage(1); });

    m_subscriptions.push_back(m_editor.listen([this] { refresh(); }));
    m_subscriptions.push_back(m_refresh.listen([this] { refresh(); }));
    m_subscriptions.push_back(m_container.get(accountConfigControllerProvider).listen([this] { refresh(); }));
    // Favourite mode finds its dialplan by name through m_dialplans, so it does not follow the
    // selection.
    if (!m_favouriteMode)
        m_subscriptions.push_back(m_container.get(dialplansSelectionControllerProvider).listen([this] { refresh(); }));
    // The geometry comes first because rebuildOutputs(), reached through refresh(), sizes its
    // scroller from the output area's rectangle at that moment.
    layoutParts();
    refresh();
    // Title and page line hold text that was translated when it was set, so a new language needs
    // another refresh().
    LanguageFollower::onChange(this, [this] { refresh(); });
}

void ModuleView::layoutParts()
{
    const double H = kInnerHeight;
    const double W = kWidth;
    // The input area takes 17.5 % of the inner height and the body 61 %. An inner height of 600,
    // for instance, would give an input area of 105 from 16 down, then a body of 366 starting at
    // 121.
    const double inputHeight = 0.175 * H;
    m_inputRow->setGeometry(int(0.1 * W), kMargin, int(0.8 * W), int(inputHeight - kUpperLip));
    m_body->setGeometry(0, int(kMargin + inputHeight), int(W), int(0.61 * H));
    // The upper lip ends where the body begins, at the bottom of the input area; the lower one
    // starts where the body ends, at the top of the footer.
    const QRect body = m_body->geometry();
    m_upperLip->setGeometry(int(0.1 * W), body.top() - kUpperLip, int(0.8 * W), kUpperLip);
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so the + 1 makes the
    // lip start just below the body without covering its last row.
    m_lowerLip->setGeometry(int(0.1 * W), body.bottom() + 1, int(0.8 * W), kLowerLip);
    // The same height is passed to getOutputs() in rebuildOutputs(), so the two expressions must
    // change together. The extra 24 is the room for the caption that ModuleOutputView adds above
    // its output.
    const int h = int(0.2 * kHeight + 32);
    m_outputArea->setGeometry(0, kHeight - h - 24, int(W), h + 24);
}

void ModuleView::setModuleName(QString moduleName)
{
    if (moduleName == m_moduleName)
        return;
    m_moduleName = std::move(moduleName);
    refresh();
}

// Gives null when there is no dialplan, when favourite mode has no dialplan name, or when no
// module bears the name. Null entries in the list are skipped.
ModulePtr ModuleView::lookUp() const
{
    std::optional<Dialplan> dialplan;
    if (m_favouriteMode) {
        if (m_dialplanName)
            dialplan = m_dialplans.getDialplan(*m_dialplanName);
    } else {
        dialplan = m_ref.selectedDialplan();
    }
    if (!dialplan)
        return nullptr;
    for (const ModulePtr& m : dialplan->modules)
        if (m && m->name == m_moduleName)
            return m;
    return nullptr;
}

std::shared_ptr<const ModuleDetailDES> ModuleView::detail() const
{
    return m_editor.getState<ModuleDetailDES>();
}

bool ModuleView::headerShown() const
{
    return detail() != nullptr && m_module != nullptr;
}

QString ModuleView::titleText() const
{
    return m_title->text();
}

QString ModuleView::pageLineText() const
{
    // Asking for visibility relative to this view gives the right answer even while the view
    // itself is not on screen.
    return m_pageLine->isVisibleTo(this) ? m_pageLine->text() : QString();
}

bool ModuleView::outputsScroll() const
{
    return m_scroller != nullptr;
}

void ModuleView::refresh()
{
    // The module is looked up first because headerShown() and both rebuild methods read m_module.
    // The form comes next, since the page count below must be that of the new form.
    m_module = lookUp();
    const auto state = detail();
    const int pageIndex = state ? state->pageIndex : -1;
    m_form->show(m_module, m_module && state ? pageIndex : -1);

    auto* header = static_cast<ModuleHeader*>(m_header);
    const bool shown = headerShown();
    header->setShown(shown);
    m_icon->setVisible(shown);
    m_title->setVisible(shown);
    const int n = m_form->pageCount();
    const bool inRange = pageIndex >= 0 && pageIndex < n;
    // The arrows and the page line need a shown header, more than one page and an index within the
    // form. A single-page form therefore shows the title alone.
    const bool paged = shown && n > 1 && inRange;
    m_previous->setVisible(paged);
    m_next->setVisible(paged);
    m_pageLine->setVisible(paged);
    // The lips need only a module, whereas the header also needs the editor to be in its detail
    // state.
    m_upperLip->setVisible(m_module != nullptr);
    m_lowerLip->setVisible(m_module != nullptr);
    if (m_module)
        static_cast<ModuleLip*>(m_lowerLip)->setColor(m_module->color());
    if (shown) {
        header->setColor(m_module->color());
        m_icon->setPixmap(iconPixmap(m_module->icon(), QColor::fromRgba(kColorCanvas), QSize(32, 32)));
        const QString title = getTranslation(QStringLiteral("dialplans.modules.") + m_module->defaultLabel());
        // The limit is kWidth - 160 whether or not the arrows show, so the title is cut at the
        // same place for single-page and paged forms. The tooltip has it whole.
        m_title->setText(m_title->fontMetrics().elidedText(title, Qt::ElideRight, kWidth - 64 - 2 * 40 - 16));
        m_title->setToolTip(title);
    }
    if (paged) {
        // The index counts from 0 and the text from 1: index 0 of 3 pages reads "(1/3)" and index
        // 2 reads "(3/3)".
        m_pageLine->setFullText(m_form->pageTitle(pageIndex), QStringLiteral(" (") + QString::number(pageIndex + 1) +
                                                                  QLatin1Char('/') + QString::number(n) +
                                                                  QLatin1Char(')'));
        // The arrow at either end is made transparent and not hidden, because hiding it would let
        // the layout take its space and shift the title.
        m_previous->setTransparent(pageIndex == 0);
        m_next->setTransparent(pageIndex + 1 == n);
    }
    if (!m_favouriteMode) {
        rebuildInputs();
        rebuildOutputs();
    }
    update();
}

void ModuleView::rebuildInputs()
{
    // Equals the height that layoutParts() gives the input row, so both must use the same formula.
    const double height = 0.175 * kInnerHeight - kUpperLip;
    // A module that nothing leads to has a single input without a module: it shows nothing.
    QList<ModuleInput> inputs;
    if (m_module)
        for (ModuleInput& input : m_module->getInputs(m_ref, height))
            if (input.module)
                inputs.append(std::move(input));
    // refresh() runs on many notifications. Leaving early when nothing differs keeps the existing
    // widgets, and with them a click in progress.
    if (inputs == m_shownInputs)
        return;
    m_shownInputs = inputs;
    for (ModuleInputView* view : std::as_const(m_inputs))
        discardWidget(view); // may be the view whose tap led here
    m_inputs.clear();
    for (const ModuleInput& input : inputs) {
        auto* view = new ModuleInputView(input, m_inputRow);
        connect(view, &ModuleInputView::tapped, this, [this](ModulePtr module) {
            // The slot holds the module as it was when the row was built, so the current one is
            // looked up by name. If it is gone, the tap does nothing.
            const auto current = DialplanModuleUtils::findExistingModule(m_ref, module->name);
            if (current)
                apply(R::openModuleFromPanel(m_editor.get(), current));
        });
        m_inputLayout->addWidget(view);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        view->show();
        m_inputs.append(view);
    }
}

void ModuleView::rebuildOutputs()
{
    const double h = 0.2 * kHeight + 32;
    // Without a module the list is empty, which removes the outputs of the module shown before.
    const QList<ModuleOutput> outputs = m_module ? m_module->getOutputs(m_ref, h) : QList<ModuleOutput>{};
    if (outputs == m_shownOutputs)
        return;
    m_shownOutputs = outputs;
    for (ModuleOutputView* view : std::as_const(m_outputs))
        discardWidget(view); // may be the view whose tap led here
    m_outputs.clear();
    // A widget accepts a new layout only once the old one is gone. Deleting the layout leaves its
    // widgets alone, and doing so is harmless when there is none, as on the first run or after a
    // scrolling row.
    delete m_outputArea->layout();
    discardWidget(m_scroller);
    // From here on m_scroller also tells which kind of row is being built, so it must be null
    // unless the branch below sets it.
    m_scroller = nullptr;

    // Few outputs stand in a row spaced evenly, each as wide as its caption within its share of
    // the row; three or more stand in a scrolling row, their boxes kGap apart, centred while
    // they fit.
    QWidget* row = m_outputArea;
    if (outputs.size() >= 3) {
        m_scroller = new OutputScroller(m_outputArea);
        m_scroller->setObjectName(QStringLiteral("outputScroller"));
        m_scroller->setFrameShape(QFrame::NoFrame);
        m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroller->setAlignment(Qt::AlignCenter);
        m_scroller->setStyleSheet(QStringLiteral("background: transparent;"));
        m_scroller->setGeometry(m_outputArea->rect());
        row = new QWidget(m_scroller);
        row->setStyleSheet(QStringLiteral("background: transparent;"));
    }
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // One stretch before the first view and one after each view make all the gaps equal: two
    // outputs get three.
    if (!m_scroller)
        layout->addStretch(1);
    for (const ModuleOutput& output : outputs) {
        auto* view = new ModuleOutputView(output, row);
        // A caption needing 60 still gets the minimum of 81, and one needing more than its share
        // gets the share and is cut. The clamp requires that share to be at least 81. Views in the
        // scroller keep their initial 81.
        if (!m_scroller)
            view->setRoom(std::clamp(view->captionWidth(), ModuleOutputView::kBox + ModuleOutputView::kGap,
                                     int(kWidth / outputs.size())));
        connect(view, &ModuleOutputView::tapped, this, [this, view] { outputTapped(view->output()); });
        connect(view, &ModuleOutputView::menuRequested, this, [this, view] { outputMenu(view); });
        layout->addWidget(view);
        if (!m_scroller)
            layout->addStretch(1);
        m_outputs.append(view);
    }
    if (m_scroller) {
        // The scroll area does not resize its widget by default, so the row takes its full size
        // from the finished layout first. Showing the scroller last also shows the row inside it.
        row->adjustSize();
        m_scroller->setWidget(row);
        m_scroller->show();
    }
    for (auto* view : std::as_const(m_outputs))
        view->show();
}

void ModuleView::apply(const DialplanEditorChange& change)
{
    // The selection controller goes along with each change. The notifications that follow may call
    // refresh() and replace the widget whose click started it.
    m_editor.apply(change, m_container.get(dialplansSelectionControllerProvider));
}

// A linked output opens its target and an unlinked one starts a link from this module under the
// condition's key. Nothing of `output` is read after apply(), since the view that owns it may be
// discarded by then.
void ModuleView::outputTapped(const ModuleOutput& output)
{
    if (!m_module || output.isNoOutput())
        return;
    if (output.exit.isNoExit()) {
        // A call-ending module's single output leads nowhere on purpose.
        if (m_module->kind() == ModuleKind::OnlyOut)
            return;
        apply(R::startLink(m_editor.get(), m_module->name, output.condition.key));
        return;
    }
    const ModulePtr target = DialplanModuleUtils::findExistingModule(m_ref, output.exit.moduleName.value_or(QString()));
    if (target)
        apply(R::tapModule(m_editor.get(), m_ref.selectedDialplan(), target));
}

void ModuleView::outputMenu(const ModuleOutputView* view)
{
    const ModuleOutput& output = view->output();
    // The entries all concern an existing link, so an output without one gets no menu.
    if (!m_module || output.isNoOutput() || output.exit.isNoExit())
        return;
    const ModulePtr target = DialplanModuleUtils::findModule(m_ref, output.exit.moduleName.value_or(QString()));
    openModuleStarMenu(output, target)->popup(view, view->rect(), QPoint(128, 0));
}

ActionMenu* ModuleView::openModuleStarMenu(const ModuleOutput& output, const ModulePtr& target)
{
    auto* menu = new ActionMenu(window());
    menu->setObjectName(QStringLiteral("outputMenu"));
    // The entries run later, when this output's view may have been replaced, so they capture
    // copies of the names and the key, not the output or the module.
    const QString source = m_module ? m_module->name : QString();
    const QString targetName = target ? target->name : QString();
    const QString key = output.condition.key;
    connect(menu->addEntry(QStringLiteral("dialplans.editor.display_module"), SVGIcon::tablet_writing,
                           QColor::fromRgba(kColorPrimary)),
            &LabeledActionButton::tapped, this, [this, targetName] {
                // Looked up again at the time of the tap; a target that has disappeared by then is
                // ignored.
                if (const ModulePtr t = DialplanModuleUtils::findExistingModule(m_ref, targetName))
                    apply(R::tapModule(m_editor.get(), m_ref.selectedDialplan(), t));
            });
    connect(menu->addEntry(QStringLiteral("dialplans.editor.change_link"), SVGIcon::pencil, kColorPostalDark),
            &LabeledActionButton::tapped, this,
            [this, source, key] { apply(R::startLink(m_editor.get(), source, key)); });
    connect(menu->addEntry(QStringLiteral("dialplans.editor.delete_link"), SVGIcon::broken_link,
                           QColor::fromRgba(kDeleteLinkColor)),
            &LabeledActionButton::tapped, this, [this, source, targetName] {
                // This entry hands the names to a dialog and does not go through apply() here.
                DialplanEditorDialogs::removeLinkConfirmation(m_container, source, targetName, window());
            });
    return menu;
}

void ModuleView::turnPage(int delta)
{
    const auto state = detail();
    if (!state || !m_module)
        return;
    const int n = m_form->pageCount();
    const int next = state->pageIndex + delta;
    // Steps beyond either end are dropped: with 3 pages, index 2 plus 1 gives 3 and nothing
    // happens. This also covers clicks on an arrow that is transparent at the first or last page.
    if (next < 0 || next >= n)
        return;
    apply(R::turnPage(m_editor.get(), next));
}

} // namespace halix::ui
