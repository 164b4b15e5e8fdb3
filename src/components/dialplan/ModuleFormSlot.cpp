#include "components/dialplan/ModuleFormSlot.h"

#include "components/FlowLayout.h"
#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "i18n/Translation.h"
#include "models/dialplan/form/ModuleFormContext.h"
#include "utils/dialplan/ModuleFormText.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

QString controlText(const ModuleControl& control)
{
    const QString label = control.translateLabel ? getTranslation(control.label) : control.label;
    QString value;
    switch (control.kind) {
    case ControlKind::Switch:
        value = control.checked ? QStringLiteral("✓") : QStringLiteral("✗");
        break;
    case ControlKind::MultipleChoice:
        value = control.selected.join(QStringLiteral(", "));
        break;
    case ControlKind::Choice:
        if (const ControlEntry* entry = control.entry(control.value))
            value = ModuleFormText::resolve(entry->text);
        else
            value = control.value;
        break;
    default:
        value = control.secret ? QString(control.value.size(), QChar(0x2022)) : control.value;
    }
    return value.isEmpty() ? label : label + QStringLiteral(" : ") + value;
}

} // namespace

ModuleFormSlot::ModuleFormSlot(state::Container& container, DialplanSelectionRef& ref, QWidget* parent)
    : QWidget(parent), m_container(container), m_ref(ref)
{
    setObjectName(QStringLiteral("moduleForm"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 8, 0, 0);
}

QString ModuleFormSlot::pageTitle(int index) const
{
    if (index < 0 || index >= pageCount())
        return {};
    const ModuleConfigPage& page = m_config.pages[index];
    return page.translate ? getTranslation(page.title) : page.title;
}

void ModuleFormSlot::show(const ModulePtr& module, int page)
{
    const bool sameModule = module && m_module && (module == m_module || module->toJson() == m_module->toJson());
    if (sameModule && page == m_page && m_content)
        return;
    if (!module) {
        m_module = nullptr;
        m_config = {};
        m_page = page;
        build();
        return;
    }
    if (!sameModule) {
        const auto& store = m_container.get(accountConfigControllerProvider);
        const auto document = store.hasValue() ? store.value() : nullptr;
        const auto& params = m_container.get(adminConfigControllerProvider).get();
        m_config =
            module->getConfig(document ? ModuleFormContext::fromSite(*document, params, {}) : ModuleFormContext{});
    }
    m_module = module;
    m_page = page;
    build();
}

void ModuleFormSlot::build()
{
    ++m_builds;
    delete m_content;
    m_content = nullptr;
    if (m_page < 0 || m_page >= pageCount())
        return;
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* flow = new FlowLayout(body, FlowLayout::Spread::SpaceAround, 16, 2);
    for (const ModuleControl& control : m_config.pages[m_page].controls) {
        if (!control.visible)
            continue;
        auto* line = new QLabel(controlText(control), body);
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        line->setEnabled(control.enabled);
        flow->addWidget(line);
    }
    scroll->setWidget(body);
    m_content = scroll;
    m_layout->addWidget(scroll);
}

} // namespace halix::ui
