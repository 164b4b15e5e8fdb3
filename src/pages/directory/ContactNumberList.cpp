/*
 * Keeps a list of numbers and one row of widgets per entry, the field and delete button of a row
 * having the same index as its number. A user action changes the list first and then emits it
 * whole; the owner may answer with setNumbers(), which reuses the rows as long as the count is
 * unchanged. Adding or removing rebuilds all the rows, because their handlers and labels depend on
 * their position.
 */
#include "pages/directory/ContactNumberList.h"

#include "components/Buttons.h"
#include "components/DiscardWidget.h"
#include "components/OrvoTextField.h"
#include "components/OutlinedField.h"
#include "components/PlainScrollArea.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace halix::ui {

namespace {
const QString kNumberKey = QStringLiteral("shared.number");
}

ContactNumberList::ContactNumberList(const QString& titleKey, const QStringList& numbers, QWidget* parent)
    : QWidget(parent), m_titleKey(titleKey)
{
    // As wide as the form's text fields where there is room, narrower in a narrower panel.
    setFixedHeight(176 + 20);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("numberListBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedHeight(176);
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(8, 4, 8, 4);
    inside->setSpacing(2);
    m_title = new QLabel(translate(titleKey), box);
    m_title->setTextFormat(Qt::PlainText);
    inside->addWidget(m_title);
    auto* scroll = new PlainScrollArea(nullptr, PlainScrollArea::Axes::Both, box);
    auto* list = new QWidget(scroll);
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    // The stretch stays the last item and pushes the rows to the top; rebuildRows() inserts in
    // front of it.
    m_rows->addStretch(1);
    scroll->setWidget(list);
    inside->addWidget(scroll, 1);
    column->addWidget(box);
    auto* add = new ActionWidget(Icon::add, color(colors::primary), QStringLiteral("shared.add"), this);
    connect(add, &ActionWidget::tapped, this, [this] { addNumber(); });
    add->setObjectName(QStringLiteral("addNumberButton"));
    m_add = add;
    column->addWidget(add, 0, Qt::AlignHCenter);
    m_numbers = numbers;
    rebuildRows();
}

QSize ContactNumberList::sizeHint() const
{
    // The height was fixed by the constructor: 176 for the box and 20 below it.
    return {450, height()};
}

void ContactNumberList::setNumbers(const QStringList& numbers)
{
    // Compared before the list is overwritten. With an equal count the fields are kept, so an
    // owner that echoes each keystroke does not destroy the field being typed in.
    const bool sameCount = numbers.size() == m_numbers.size();
    m_numbers = numbers;
    if (!sameCount) {
        rebuildRows();
        return;
    }
    for (int i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setValue(m_numbers[i]);
}

void ContactNumberList::addNumber()
{
    // The list grows before the signal goes out, so an owner answering with the same list finds an
    // equal count and causes no second rebuild.
    m_numbers.append(QString());
    rebuildRows();
    Q_EMIT changed(m_numbers);
}

void ContactNumberList::removeNumber(int row)
{
    if (row < 0 || row >= m_numbers.size())
        return;
    m_numbers.removeAt(row);
    rebuildRows();
    Q_EMIT changed(m_numbers);
}

void ContactNumberList::editNumber(int row, const QString& number)
{
    // The equality test ends the loop between owner and field: setNumbers() stores the numbers
    // before writing the fields, so text reported back by a field matches and is not emitted
    // again.
    if (row < 0 || row >= m_numbers.size() || m_numbers[row] == number)
        return;
    m_numbers[row] = number;
    Q_EMIT changed(m_numbers);
}

void ContactNumberList::rebuildRows()
{
    // The parent of a delete button is its whole row, so this discards the field too. Removal runs
    // inside the tap of one of these buttons; a plain delete would destroy it during its own
    // signal.
    for (QWidget* row : std::as_const(m_deletes))
        discardWidget(row->parentWidget());
    m_fields.clear();
    m_deletes.clear();
    for (int i = 0; i < m_numbers.size(); ++i) {
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        OrvoTextField::Options options;
        // Labels count from 1 and are already translated here, hence translateLabel is off.
        options.label = translate(kNumberKey) + QLatin1Char(' ') + QString::number(i + 1);
        options.translateLabel = false;
        options.width = 360;

        auto* field = new OrvoTextField(m_numbers[i], options, line);
        // The captured index stays right because a removal rebuilds every row: after deleting row
        // 0, the former row 1 is made anew as row 0.
        connect(field, &OrvoFieldBase::changed, this, [this, i](const QString& text) { editNumber(i, text); });
        auto* remove = new ActionWidget(Icon::trash, color(colors::error), QStringLiteral("shared.delete"), line);
        connect(remove, &ActionWidget::tapped, this, [this, i] { removeNumber(i); });
        row->addWidget(field, 1);
        row->addWidget(remove);
        m_rows->insertWidget(m_rows->count() - 1, line);
        m_fields.append(field);
        m_deletes.append(remove);
    }
}

void ContactNumberList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_title->setText(translate(m_titleKey));
        // The labels were composed by hand, so they must be composed again in the new language.
        for (int i = 0; i < m_fields.size(); ++i)
            m_fields[i]->setLabelText(translate(kNumberKey) + QLatin1Char(' ') + QString::number(i + 1));
    }
}

} // namespace halix::ui
