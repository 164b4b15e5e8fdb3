#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace halix::ui {

class OrvoTextField;

// An editable list of phone numbers in a bordered box: one field per number with a delete
// button, and an add button on the bottom edge. Every change reports the whole list.
class ContactNumberList : public QWidget
{
    Q_OBJECT

public:
    ContactNumberList(const QString& titleKey, const QStringList& numbers, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // The owner's refresh; fields being edited keep their text.
    void setNumbers(const QStringList& numbers);
    const QStringList& numbers() const { return m_numbers; }
    OrvoTextField* field(int row) const { return m_fields.value(row); }
    QWidget* addButton() const { return m_add; }
    QWidget* deleteButton(int row) const { return m_deletes.value(row); }

    void addNumber();
    void removeNumber(int row);
    void editNumber(int row, const QString& number);

Q_SIGNALS:
    void changed(const QStringList& numbers);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuildRows();

    QString m_titleKey;
    QStringList m_numbers;
    QLabel* m_title;
    QVBoxLayout* m_rows;
    QWidget* m_add;
    QList<OrvoTextField*> m_fields;
    QList<QWidget*> m_deletes;
};

} // namespace halix::ui
