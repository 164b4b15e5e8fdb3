/*
 * Couples a text field with a calendar dialog so that a date can be typed or picked. Both ways
 * meet in select(), which stores the date and emits the text form; a picked date is also written
 * into the field. The end of the calendar's range is the moment handed to the constructor, so it
 * does not move while the picker lives.
 */
#include "components/OrvoDatePicker.h"

#include "components/Buttons.h"
#include "components/FieldWidth.h"
#include "components/OrvoDialog.h"
#include "components/OutlinedField.h"
#include "utils/DateTimeUtils.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace halix::ui {

// An invalid date gives an empty text, so a picker without an initial date starts with an empty
// field.
QString dateText(const QDate& date)
{
    return date.isValid() ? DateTimeUtils::dateTimeToString(QDateTime(date, QTime(0, 0)), true, false) : QString();
}

OrvoDatePicker::OrvoDatePicker(const QString& labelKey, const QList<Validator>& validators, const QDate& initialDate,
                               const QDateTime& now, int width, QWidget* parent)
    : QWidget(parent), m_selected(initialDate), m_made(now)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new ActionWidget(SVGIcon::calendar, color(colors::primary), {}, nullptr, 24, 4);
    connect(m_button, &ActionWidget::tapped, this, [this] { openCalendar(); });
    OrvoTextField::Options options;
    options.label = labelKey;
    options.width = width;
    options.validators = validators;
    options.tailWidgets = {m_button};
    m_field = new OrvoTextField(dateText(m_selected), options, this);
    connect(m_field, &OrvoTextField::changed, this, [this](const QString& value) {
        // Text that does not parse leaves the last stored date in place and emits nothing.
        if (const auto date = DateTimeUtils::stringToDate(value))
            select(*date, false);
    });
    layout->addWidget(m_field);
    FieldWidth::apply(this, width);
}

OrvoDatePicker* OrvoDatePicker::Standard(const QString& labelKey, const QDate& initialDate, const QDateTime& now,
                                         int width, QWidget* parent)
{
    // These limits match firstDate() and lastDate(), which bound the calendar; change them
    // together.
    return new OrvoDatePicker(labelKey, {dateValidator(QDateTime(QDate(1950, 1, 1), QTime(0, 0)), now)}, initialDate,
                              now, width, parent);
}

// Accepting the calendar on the date already stored does nothing. A typed date is not written
// back, which would replace the user's text in the middle of typing.
void OrvoDatePicker::select(const QDate& date, bool fromCalendar)
{
    if (fromCalendar && date == m_selected)
        return;
    m_selected = date;
    if (fromCalendar)
        m_field->setValue(dateText(date));
    Q_EMIT changed(dateText(date));
}

QDialog* OrvoDatePicker::openCalendar()
{
    // On the heap and shown with open(): a rebuild that deletes the picker takes the dialog with it.
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("calendarDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(m_field->frame()->label());
    auto* layout = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setGridVisible(false);
    calendar->setMinimumDate(firstDate());
    calendar->setMaximumDate(lastDate());
    // With no valid date stored, the calendar opens on the last one it offers.
    calendar->setSelectedDate(m_selected.isValid() ? m_selected : lastDate());
    layout->addWidget(calendar);
    const AnswerButtons buttons(dialog);
    connect(buttons.ok, &LabeledActionButton::tapped, dialog, &QDialog::accept);
    connect(buttons.cancel, &LabeledActionButton::tapped, dialog, &QDialog::reject);
    // Activating a day, by double click or Return, counts as OK.
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    layout->addLayout(buttons.row);
    // The dialog's deletion on close is deferred, so the calendar still exists when its date is
    // read here. Cancelling does not emit accepted, and the stored date stays.
    connect(dialog, &QDialog::accepted, this, [this, calendar] { select(calendar->selectedDate(), true); });
    dialog->open();
    return dialog;
}

} // namespace halix::ui
