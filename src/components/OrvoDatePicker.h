#pragma once

#include "components/OrvoTextField.h"

#include <QDate>
#include <QDateTime>

class QDialog;

namespace halix::ui {

class ActionWidget;

// A date field: the selected date as day/month/year in a text field, and a calendar button.
// `changed` carries the date as day/month/year text after a valid typed date or a picked one.
class OrvoDatePicker : public QWidget
{
    Q_OBJECT

public:
    // `now`: the moment the field is made, the last date its calendar offers.
    OrvoDatePicker(const QString& labelKey, const QList<Validator>& validators, const QDate& initialDate,
                   const QDateTime& now, int width = 450, QWidget* parent = nullptr);

    // The date rule from 1 January 1950 to `now`, the moment the field is made.
    static OrvoDatePicker* Standard(const QString& labelKey, const QDate& initialDate, const QDateTime& now,
                                    int width = 450, QWidget* parent = nullptr);

    QDate selectedDate() const { return m_selected; }
    OrvoTextField* textField() const { return m_field; }
    ActionWidget* calendarButton() const { return m_button; }
    QDate firstDate() const { return QDate(1950, 1, 1); }
    QDate lastDate() const { return m_made.date(); }

    // Opens the calendar dialog (window-modal, deleted when closed or with the picker); the date
    // is taken when the dialog is accepted.
    QDialog* openCalendar();

Q_SIGNALS:
    void changed(const QString& date);

private:
    void select(const QDate& date, bool fromCalendar);

    OrvoTextField* m_field;
    ActionWidget* m_button;
    QDate m_selected;
    QDateTime m_made;
};

QString dateText(const QDate& date);

} // namespace halix::ui
