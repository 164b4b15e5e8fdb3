/*
 * Builds a dialog that searches communes by text and department and reports the one picked. Edits
 * in the two fields update the stored search values, and the button or a submit in the text field
 * starts a detached search, which fills the list through a callback. The stored results and the
 * list rows keep the same order, so the number of a clicked row leads straight to its commune.
 */
#include "components/InseeSelector.h"

#include "components/Buttons.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoTextField.h"
#include "components/OutlinedField.h"
#include "controllers/site/users/InseeController.h"
#include "utils/Console.h"
#include "utils/Tasks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// The dialog can be gone before the search ends, so it is passed as a guarded pointer and tested
// after the wait. The text and the department are taken by value, so edits made meanwhile do not
// change a running search.
QCoro::Task<> runSearch(QPointer<InseeSelector> dialog, InseeController* controller, QString text, QString department,
                        std::function<void(models::InseeDataList)> show)
{
    try {
        auto running = controller->search(std::move(text), std::move(department));
        // A false answer leaves the list as it is.
        const bool replaced = co_await std::move(running);
        if (replaced && dialog)
            show(controller->get());
    } catch (const std::exception& e) {
        // A failed search is only written to the console, and the earlier results stay in the
        // list.
        Console::write(QStringLiteral("InseeSelector error : ") + QString::fromUtf8(e.what()));
    }
}

} // namespace

// This runs before the base dialog is constructed, since its result is an argument of that
// constructor, so it must not touch members.
QWidget* InseeSelector::makeContent()
{
    auto* content = new QWidget;
    content->setFixedWidth(450);
    return content;
}

InseeSelector::InseeSelector(state::Container& container, QWidget* parent)
    : OrvoDialog(makeContent(), translate(QStringLiteral("shared.insee")), Icon::magnifying_glass, true, parent),
      m_root(container)
{
    setObjectName(QStringLiteral("inseeSelector"));
    // The listener does nothing on a change; the subscription itself is what the dialog holds on
    // to.
    m_keepController = m_root.get(inseeControllerProvider).listen([] {});
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);

    auto* row = new QHBoxLayout;
    OrvoTextField::Options options;
    options.width = 300;
    m_text = OrvoTextField::Standard(QString(), QStringLiteral("shared.search"), options);
    m_text->setObjectName(QStringLiteral("inseeSearchText"));
    connect(m_text, &OrvoFieldBase::changed, this, [this](const QString& text) { m_searchText = text; });
    connect(m_text, &OrvoFieldBase::submitted, this, [this](const QString& text) {
        m_searchText = text;
        search();
    });
    row->addWidget(m_text);
    OrvoCombobox<QString>::Values departments;
    // An empty code is shown as the translated word for none, while its value stays empty.
    for (const QString& code : InseeController::departmentCodes())
        departments.append(
            {code, ComboboxValue::Simple(code.isEmpty() ? translate(QStringLiteral("shared.none_m")) : code)});
    m_department =
        OrvoCombobox<QString>::Standard(departments, QStringLiteral("shared.department"), QString(), true, 118);
    m_department->setObjectName(QStringLiteral("inseeDepartment"));
    // With no value selected the department falls back to an empty code.
    connect(m_department, &ComboboxField::changed, this,
            [this] { m_departmentCode = m_department->value().value_or(QString()); });
    row->addWidget(m_department);
    layout->addLayout(row);

    m_button =
        new LabeledActionButton(QStringLiteral("shared.search"), true, Icon::magnifying_glass, color(colors::primary));
    connect(m_button, &LabeledActionButton::tapped, this, [this] { search(); });
    m_button->setObjectName(QStringLiteral("inseeSearchButton"));
    layout->addWidget(m_button, 0, Qt::AlignLeft);

    auto* box = new OutlinedField;
    box->setObjectName(QStringLiteral("inseeResults"));
    box->setLabel(translate(QStringLiteral("shared.results")));
    box->setFixedHeight(320);
    auto* results = new QWidget;
    auto* stack = new QStackedLayout(results);
    box->row()->addWidget(results);
    m_list = new QListWidget;
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setObjectName(QStringLiteral("inseeList"));
    m_empty = new QLabel(translate(QStringLiteral("shared.no_data")));
    m_empty->setAlignment(Qt::AlignCenter);
    stack->addWidget(m_empty);
    stack->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    layout->addWidget(box);
    // This must come after the list, the label and their stack are built, as it uses all three.
    // With no results it brings up the label.
    showResults({});
}

void InseeSelector::search()
{
    // The field is read again, so the search uses the text it holds now.
    m_searchText = m_text->text();
    QPointer<InseeSelector> self(this);
    auto show = [self](models::InseeDataList results) {
        if (self)
            self->showResults(std::move(results));
    };
    startDetached(runSearch(self, &m_root.get(inseeControllerProvider), m_searchText, m_departmentCode, show), this);
}

void InseeSelector::showResults(models::InseeDataList results)
{
    m_results = std::move(results);
    m_list->clear();
    for (const models::InseeData& commune : m_results)
        m_list->addItem(commune.toString());
    // Adding the list to the stacked layout made the results widget its parent, and this cast
    // relies on that. Moving the list into another kind of layout would break it.
    auto* stack = static_cast<QStackedLayout*>(m_list->parentWidget()->layout());
    stack->setCurrentWidget(m_results.isEmpty() ? static_cast<QWidget*>(m_empty) : m_list);
}

void InseeSelector::choose(int row)
{
    // The list gives row -1 for an item it does not hold.
    if (row < 0 || row >= m_results.size())
        return;
    // A copy is emitted, so it stays valid even if a receiver causes the results to be replaced.
    const models::InseeData commune = m_results[row];
    Q_EMIT chosen(commune);
    // Closing comes last, so directly connected receivers have the commune before the dialog is
    // accepted.
    accept();
}

} // namespace halix::ui
