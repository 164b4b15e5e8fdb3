/*
 * Shows and edits the external PBX link of one site: two switches, domain, port and a table of
 * lines. Each field writes its change through editLink into the details holder, and the holder's
 * notification brings it back through refresh, so the widgets mirror the held data. refresh
 * updates the existing fields in place and calls rebuildLines only when the number of lines or the
 * active state differs from what is shown. Line handlers know their line by its index, which is
 * why the table has to be rebuilt when the count changes.
 */
#include "pages/company/tabs/TreeExternalPbxTab.h"

#include "components/Buttons.h"
#include "components/DiscardWidget.h"
#include "components/ElidedLabel.h"
#include "components/LanguageFollower.h"
#include "components/OrvoContainer.h"
#include "components/OrvoIntegerField.h"
#include "components/OrvoSwitch.h"
#include "components/OrvoTextField.h"
#include "components/PlainScrollArea.h"
#include "components/TranslatedLabel.h"
#include "components/WidgetUtils.h"
#include "components/dialogs/ConfirmDialog.h"
#include "controllers/company/TreeDataController.h"
#include "pages/company/TreeDataEdit.h"
#include "state/Container.h"
#include "utils/NotificationUtils.h"
#include "utils/tree/ExternalLineUtils.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// The change receives a reference into the copy that TreeDataEdit::apply is about to set back, so
// it must not be kept after the call. Details without a link leave it uncalled.
void editLink(state::Container& ref, const QString& sandbox, const std::function<void(TreeChildPBX&)>& change)
{
    TreeDataEdit::apply(ref, sandbox, [&](TreeChildData& d) {
        if (d.pbx)
            change(*d.pbx);
    });
}

// Identifier, password and SDA: the password's room holds nine masked characters beside its
// visibility button.
constexpr int kLineFieldWidths[3] = {143, 224, 143};
// The three fields and the two gaps between them take 143 + 224 + 143 + 16 = 526 of these 620
// pixels; the rest is for the margins and the delete button's column.
constexpr int kContainerWidth = 620;
constexpr int kLineSpacing = 8;

// A heading of the lines table, centred on one line in the heading row's light text.
QLabel* lineHeading(const QString& key, int width, QWidget* parent)
{
    auto* label = new ElidedLabel(QString(), parent);
    label->setAlignment(Qt::AlignCenter);
    // The tooltip carries the full heading, because the label itself may be elided at its fixed
    // width.
    LanguageFollower::follow(label, [label, key] {
        label->setFullText(translate(key));
        label->setToolTip(translate(key));
    });
    label->setFont(appFont(16, true));
    label->setFixedWidth(width);
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(color(colors::lightGrey).name(QColor::HexArgb)));
    return label;
}

} // namespace

TreeExternalPbxTab::TreeExternalPbxTab(const PageContext& context, const TreeChild& node, QWidget* parent)
    : QWidget(parent), m_context(context), m_sandbox(node.sandbox)
{
    setObjectName(QStringLiteral("treeExternalPbxTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    state::Container* ref = context.ref;
    const QString sandbox = node.sandbox;
    const TreeChildData data = TreeDataEdit::current(*ref, sandbox).value_or(TreeChildData{});
    // Without a link the tab stays blank, and returning here also means no subscription is made,
    // so refresh is not called for fields that were never created.
    if (!data.pbx) {
        layout->addStretch(1);
        return;
    }
    const TreeChildPBX link = *data.pbx;
    // The containers narrow with the tab rather than run past its edge.
    auto* first = new OrvoContainer({}, {}, OrvoContainer::kFullWidth);
    first->setMaximumWidth(kContainerWidth);
    m_active = new OrvoSwitch(QStringLiteral("tree.activate_external_pbx_link"), link.active);
    connect(m_active, &OrvoSwitch::toggled, this,
            [ref, sandbox](bool on) { editLink(*ref, sandbox, [&](TreeChildPBX& p) { p.active = on; }); });
    m_outgoing = new OrvoSwitch(QStringLiteral("tree.authorize_outgoing_calls"), link.outgoing);
    connect(m_outgoing, &OrvoSwitch::toggled, this,
            [ref, sandbox](bool on) { editLink(*ref, sandbox, [&](TreeChildPBX& p) { p.outgoing = on; }); });
    first->addChild(m_active);
    first->addChild(m_outgoing);
    OrvoTextField::Options domainOptions;
    domainOptions.mandatory = true;
    domainOptions.width = 300;
    m_domain = OrvoTextField::Standard(link.domain.value_or(QString()), QStringLiteral("login.domain"), domainOptions);
    m_domain->setObjectName(QStringLiteral("externalDomainField"));
    connect(m_domain, &OrvoFieldBase::changed, this, [ref, sandbox](const QString& text) {
        editLink(*ref, sandbox, [&](TreeChildPBX& p) { p.domain = text; });
    });
    OrvoIntegerField::Options portOptions;
    portOptions.mandatory = true;
    m_port = OrvoIntegerField::Standard(link.port, QStringLiteral("shared.port"), portOptions);
    connect(m_port, &OrvoFieldBase::changed, this, [ref, sandbox](const QString& text) {
        bool ok = false;
        const qint64 port = text.toLongLong(&ok);
        // Text that is not a whole number, such as an emptied field, is not stored and the held
        // port stays as it was; "5060" is stored as 5060.
        if (ok)
            editLink(*ref, sandbox, [&](TreeChildPBX& p) { p.port = port; });
    });
    first->addRow({m_domain, m_port});
    // The domain keeps its 300; the port takes what is left of the row.
    m_domain->setSizePolicy(QSizePolicy::Fixed, m_domain->sizePolicy().verticalPolicy());

    auto* second = new OrvoContainer({}, {}, OrvoContainer::kFullWidth);
    second->setMaximumWidth(kContainerWidth);
    auto* tableBox = new QWidget;
    tableBox->setFixedHeight(352 - 56);
    // The heading row on the dark gradient, its columns over the fields' columns.
    auto* heading = new TitleBar(tableBox, TitleBar::Corners::Top);
    heading->setObjectName(QStringLiteral("externalLinesHeading"));
    auto* headingRow = new QHBoxLayout(heading);
    // The left margin and the spacing must equal those of the grid below. With 4 and 8 the columns
    // start at 4, 155 and 387 in both, so each heading stands over its fields.
    headingRow->setContentsMargins(4, 0, 4, 0);
    headingRow->setSpacing(kLineSpacing);
    const char* const keys[] = {"shared.identifier", "shared.password", "shared.sda"};
    for (int column = 0; column < 3; ++column)
        headingRow->addWidget(lineHeading(QString::fromLatin1(keys[column]), kLineFieldWidths[column], heading));
    headingRow->addStretch(1);
    auto* scroll = new PlainScrollArea(nullptr, PlainScrollArea::Axes::Both, tableBox);
    auto* rows = new QWidget(scroll);
    m_table = new QGridLayout(rows);
    m_table->setContentsMargins(4, 4, 4, 4);
    m_table->setHorizontalSpacing(kLineSpacing);
    // Minimum widths keep the columns in place when there are no lines and only the placeholder
    // sits in the grid.
    for (int column = 0; column < 3; ++column)
        m_table->setColumnMinimumWidth(column, kLineFieldWidths[column]);
    // A far row takes all the spare height, so that a few lines stay together at the top.
    m_table->setRowStretch(1000, 1);
    scroll->setWidget(rows);
    auto* boxLayout = new QVBoxLayout(tableBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(0);
    boxLayout->addWidget(heading);
    boxLayout->addWidget(scroll);
    // The table prefers the container's whole width and scrolls when it gets less.
    boxLayout->addSpacerItem(new QSpacerItem(kContainerWidth, 0, QSizePolicy::Preferred, QSizePolicy::Fixed));
    second->addChild(tableBox);
    m_add = new LabeledActionButton(QStringLiteral("shared.add"), true, Icon::add, color(colors::success));
    connect(m_add, &LabeledActionButton::tapped, this, [this] { addLine(); });
    m_add->setObjectName(QStringLiteral("externalLineAddButton"));
    second->addChild(m_add);

    layout->addWidget(TabUtils::getTabContent({first, second}));
    // Subscribed only after all the fields exist, because refresh uses them. The direct call that
    // follows creates the line fields, which the constructor does not build itself.
    m_subscription = context.container().get(treeDataControllerProvider).listen([this] { refresh(); });
    refresh();
}

void TreeExternalPbxTab::refresh()
{
    const std::optional<TreeChildData> data = TreeDataEdit::current(m_context.container(), m_sandbox);
    // When the holder has moved on to another node, the tab keeps what it shows and does not take
    // over foreign values.
    if (!data || !data->pbx || !m_active)
        return;
    const TreeChildPBX& link = *data->pbx;
    m_active->setValue(link.active);
    m_outgoing->setValue(link.outgoing);
    // Domain, port and the add button follow the active switch; the outgoing switch stays usable
    // either way.
    m_domain->setEnabled(link.active);
    m_domain->setValue(link.domain.value_or(QString()));
    m_port->setEnabled(link.active);
    m_port->setValue(link.port);
    m_add->setEnabled(link.active);
    // Typing in a line changes neither the count nor the active state, so the field being typed in
    // survives. Going from two lines to three, or switching the link off, replaces all the line
    // widgets.
    if (m_shownLines != link.pbxUsers.size() || m_shownActive != link.active) {
        rebuildLines(link.pbxUsers, link.active);
        return;
    }
    for (int i = 0; i < link.pbxUsers.size(); ++i) {
        const TreeChildPBXUser& line = link.pbxUsers[i];
        // Fields are stored line by line as login, password, SDA, so the password of the line at
        // index 2 is field 2 * 3 + 1 = 7.
        m_fields[i * 3]->setValue(line.login.value_or(QString()));
        m_fields[i * 3 + 1]->setValue(line.password.value_or(QString()));
        m_fields[i * 3 + 2]->setValue(line.sda.value_or(QString()));
    }
}

void TreeExternalPbxTab::rebuildLines(const QList<TreeChildPBXUser>& lines, bool active)
{
    // Recorded for the comparison in refresh, which also relies on m_fields holding exactly three
    // entries for each shown line.
    m_shownLines = int(lines.size());
    m_shownActive = active;
    // m_lineWidgets holds everything in the grid, placeholder and delete buttons included, while
    // the other two lists point to some of the same widgets. All three are cleared together so
    // that no discarded widget is reached later.
    for (QWidget* widget : std::as_const(m_lineWidgets))
        discardWidget(widget);
    m_lineWidgets.clear();
    m_fields.clear();
    m_deletes.clear();
    QWidget* rows = m_table->parentWidget();
    if (lines.isEmpty()) {
        auto* none = new TranslatedLabel(QStringLiteral("shared.no_data"), rows);
        none->setAlignment(Qt::AlignCenter);
        m_table->addWidget(none, 0, 1);
        m_lineWidgets.append(none);
        return;
    }
    state::Container* ref = m_context.ref;
    const QString sandbox = m_sandbox;
    for (int i = 0; i < lines.size(); ++i) {
        const TreeChildPBXUser& line = lines[i];
        // The order here fixes the grid column, the width, which field is masked (index 1) and the
        // position in m_fields that refresh computes, so the four must change together.
        const QList<std::pair<std::optional<QString>, std::optional<QString> TreeChildPBXUser::*>> cells{
            {line.login, &TreeChildPBXUser::login},
            {line.password, &TreeChildPBXUser::password},
            {line.sda, &TreeChildPBXUser::sda}};
        for (int c = 0; c < cells.size(); ++c) {
            OrvoTextField::Options options;
            options.mandatory = true;
            options.width = kLineFieldWidths[c];
            options.enabled = active;
            options.obscureText = c == 1;
            // The member pointer lets one handler serve all three columns by naming the part of
            // the line it writes.
            const auto member = cells[c].second;
            auto* field = new OrvoTextField(cells[c].first.value_or(QString()), options, rows);
            connect(field, &OrvoFieldBase::changed, this, [ref, sandbox, i, member](const QString& text) {
                editLink(*ref, sandbox, [&](TreeChildPBX& p) {
                    // A report can arrive when the held list has become shorter, so the index is
                    // checked against the data at that moment.
                    if (i < p.pbxUsers.size())
                        p.pbxUsers[i].*member = text;
                });
            });
            m_table->addWidget(field, i, c);
            m_lineWidgets.append(field);
            m_fields.append(field);
        }
        auto* remove = new ActionWidget(Icon::trash, active ? color(colors::error) : color(colors::midGrey),
                                        QStringLiteral("shared.delete"), rows);
        connect(remove, &ActionWidget::tapped, this, [this, i] { confirmLineRemoval(i); });
        remove->setEnabled(active);
        m_table->addWidget(remove, i, 3);
        m_lineWidgets.append(remove);
        m_deletes.append(remove);
    }
}

void TreeExternalPbxTab::addLine()
{
    // The active state is tested on the data too, not only through the disabled button. The
    // existing lines are passed to newLine, and the longer list then makes refresh rebuild the
    // table.
    editLink(m_context.container(), m_sandbox, [](TreeChildPBX& p) {
        if (p.active)
            p.pbxUsers.append(ExternalLineUtils::newLine(p.pbxUsers));
    });
}

void TreeExternalPbxTab::confirmLineRemoval(int line)
{
    const std::optional<TreeChildData> data = TreeDataEdit::current(m_context.container(), m_sandbox);
    if (!data || !data->pbx || line >= data->pbx->pbxUsers.size())
        return;
    // The login is remembered along with the index, because the list may change while the dialog
    // is open.
    const QString login = data->pbx->pbxUsers[line].login.value_or(QString());
    ConfirmDialog::Options options = ConfirmDialog::deletionOf(login);
    options.objectName = QStringLiteral("externalLineDeleteDialog");
    state::Container* ref = m_context.ref;
    const QString sandbox = m_sandbox;
    // The callback captures the container and sandbox instead of the tab, so it does not depend on
    // this widget still existing when the user confirms.
    ConfirmDialog::open(options, m_context.window, [ref, sandbox, line, login] {
        bool removed = false;
        editLink(*ref, sandbox, [&](TreeChildPBX& p) {
            // Index and login must both still match. If the dialog was opened for "105" at index 2
            // and that place now holds "106", nothing is removed, an error is shown and the
            // callback returns false.
            if (line < p.pbxUsers.size() && p.pbxUsers[line].login.value_or(QString()) == login) {
                p.pbxUsers.removeAt(line);
                removed = true;
            }
        });
        if (!removed) {
            NotificationUtils::displayDeleteError(*ref);
            return false;
        }
        NotificationUtils::displayDeleteSuccess(*ref);
        return true;
    });
}

} // namespace halix::ui
