/*
 * Edits a site's internal number range and its call limits. Each field writes what it reads into
 * the details held for the sandbox, and a listener on the tree data controller calls refresh() to
 * bring the widgets back in line with them. The two ends of the range limit each other: each
 * validator looks up the other end in the held details at the moment of checking, so it follows
 * edits made since the tab was built.
 */
#include "pages/company/tabs/TreeInternalTab.h"

#include "components/OrvoContainer.h"
#include "components/OrvoIntegerField.h"
#include "components/OrvoSwitch.h"
#include "components/TranslatedLabel.h"
#include "components/WidgetUtils.h"
#include "controllers/company/TreeDataController.h"
#include "pages/company/TreeDataEdit.h"
#include "state/Container.h"

#include <QLabel>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// The integer rule with bounds read when the text is checked, from the details held then.
Validator boundedBy(state::Container* ref, QString sandbox, std::function<qint64(const TreeChildData&)> low,
                    std::function<qint64(const TreeChildData&)> high)
{
    // Captures the sandbox and the two bound functions, not the bounds, and looks the details up
    // on each check. With a held range of 100 to 199, the lower field is checked against 0 and 199
    // and the upper one against 100 and 99999. Without held details only the plain integer rule
    // applies.
    return [ref, sandbox, low, high](const QString& text) -> std::optional<QString> {
        const std::optional<TreeChildData> data = TreeDataEdit::current(*ref, sandbox);
        if (!data)
            return integerValidator()(text);
        return integerValidator(low(*data), high(*data))(text);
    };
}

// Returns 0 when the text is no whole number or does not fit, so callers must look at ok before
// using the result.
qint64 number(const QString& text, bool* ok)
{
    return text.toLongLong(ok);
}

} // namespace

TreeInternalTab::TreeInternalTab(const PageContext& context, const TreeChild& node, QWidget* parent)
    : QWidget(parent), m_context(context), m_sandbox(node.sandbox)
{
    setObjectName(QStringLiteral("treeInternalTab"));
    state::Container* ref = context.ref;
    const QString sandbox = node.sandbox;
    const TreeChildData data = TreeDataEdit::current(*ref, sandbox).value_or(TreeChildData{});
    // Makes a changed handler for whichever qint64 member it is given, so one piece of code serves
    // three fields. The inner lambda copies its captures because it outlives the constructor. It
    // stores any number that parses and leaves the range to the validators; unparsable text keeps
    // the held value.
    auto setter = [ref, sandbox](qint64 TreeChildData::*member) {
        return [ref, sandbox, member](const QString& text) {
            bool ok = false;
            const qint64 value = number(text, &ok);
            if (ok)
                TreeDataEdit::apply(*ref, sandbox, [&](TreeChildData& d) { d.*member = value; });
        };
    };
    auto* box = new OrvoContainer({}, {}, 300);
    auto* title = new TranslatedLabel(QStringLiteral("tree.internal_numbering_range"));
    box->addChild(title);
    OrvoIntegerField::Options fromOptions;
    fromOptions.mandatory = true;
    fromOptions.validators = {mandatoryValidator(), boundedBy(
                                                        ref, sandbox, [](const TreeChildData&) { return qint64(0); },
                                                        [](const TreeChildData& d) { return d.plageMax; })};
    m_from = OrvoIntegerField::Standard(data.plageMin, QStringLiteral("shared.from"), fromOptions);
    connect(m_from, &OrvoFieldBase::changed, this, setter(&TreeChildData::plageMin));
    m_from->setObjectName(QStringLiteral("plageMinField"));
    OrvoIntegerField::Options toOptions;
    toOptions.mandatory = true;
    toOptions.validators = {mandatoryValidator(), boundedBy(
                                                      ref, sandbox, [](const TreeChildData& d) { return d.plageMin; },
                                                      [](const TreeChildData&) { return qint64(99999); })};
    m_to = OrvoIntegerField::Standard(data.plageMax, QStringLiteral("shared.to"), toOptions);
    connect(m_to, &OrvoFieldBase::changed, this, setter(&TreeChildData::plageMax));
    m_to->setObjectName(QStringLiteral("plageMaxField"));
    box->addRow({m_from, m_to});
    OrvoIntegerField::Options externalOptions;
    externalOptions.mandatory = true;
    externalOptions.minValue = 0;
    externalOptions.withUnlimited = true;
    m_external = OrvoIntegerField::Standard(data.externalCallLimit, QStringLiteral("tree.external_calls_limit"),
                                            externalOptions);
    connect(m_external, &OrvoFieldBase::changed, this, setter(&TreeChildData::externalCallLimit));
    m_external->setObjectName(QStringLiteral("externalCallLimitField"));
    box->addChild(m_external);
    m_limitAll = new OrvoSwitch(QStringLiteral("tree.limit_inbound_ougoing_calls"), data.limitAllCall);
    connect(m_limitAll, &OrvoSwitch::toggled, this, [ref, sandbox](bool on) {
        TreeDataEdit::apply(*ref, sandbox, [&](TreeChildData& d) { d.limitAllCall = on; });
    });
    box->addChild(m_limitAll);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TabUtils::getTabContent({box}));
    // Registered once all four widgets exist, since refresh() uses them untested. No first
    // refresh() is needed: the widgets were created with the held values.
    m_subscription = context.container().get(treeDataControllerProvider).listen([this] { refresh(); });
}

void TreeInternalTab::refresh()
{
    const std::optional<TreeChildData> data = TreeDataEdit::current(m_context.container(), m_sandbox);
    if (!data)
        return;
    m_from->setValue(data->plageMin);
    m_to->setValue(data->plageMax);
    m_external->setValue(data->externalCallLimit);
    m_limitAll->setValue(data->limitAllCall);
}

} // namespace halix::ui
