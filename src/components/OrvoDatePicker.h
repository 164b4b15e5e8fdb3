#pragma once

#include "components/OrvoTextField.h"

#include <QDate>
#include <QDateTime>

class QCalendarWidget;

namespace halix::ui {

class ActionWidget;

// A date field: the selected date as day/month/year in a text field, and a calendar button.
// `changed` carries the date as day/month/year text after a valid typed date or a picked one.
class OrvoDatePicker : public QWidget
{
    Q_OBJECT

public:
    OrvoDatePicker(const QString& labelKey, const QList<Validator>& validators, const QDate& initialDate,
                   int width = 450, QWidget* parent = nullptr);

    // The date rule from 1 January 1950 to the moment the field is made.
    static OrvoDatePicker* Standard(const QString& labelKey, const QDate& initialDate, int width = 450,
                                    QWidget* parent = nullptr);

    QDate selectedDate() const { return m_selected; }
    OrvoTextField* textField() const { return m_field; }
    ActionWidget* calendarButton() const { return m_button; }
    QDate firstDate() const { return QDate(1950, 1, 1); }
    QDate lastDate() const { return m_made.date(); }

    // Opens the calendar; `prepare` runs once it is open.
    void openCalendar(const std::function<void(QDialog*, QCalendarWidget*)>& prepare = {});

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
