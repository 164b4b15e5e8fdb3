#pragma once

#include "components/TableCell.h"
#include "state/Container.h"

#include <QLabel>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace halix::ui {

// A value of a table cell for sorting and searching: a key compared by its own ordering and
// the text the search looks into.
class TableValue
{
public:
    TableValue(const QString& text) : m_key(text), m_text(text) {}
    TableValue(const char* text) : TableValue(QString::fromUtf8(text)) {}
    TableValue(qint64 number) : m_key(number), m_text(QString::number(number)) {}
    TableValue(int number) : TableValue(qint64(number)) {}
    TableValue(double number) : m_key(number), m_text(QString::number(number)) {}
    TableValue(bool flag) : m_key(flag), m_text(flag ? QStringLiteral("true") : QStringLiteral("false")) {}
    // A record: sorted by `key` (a text, a number or a list of them), searched in `text`.
    TableValue(QVariant key, QString text) : m_key(std::move(key)), m_text(std::move(text)) {}
    // A number sorted as such, whose text `textOf` makes from it when first asked: long lists
    // keep no text for the rows nobody searches.
    TableValue(qint64 key, QString (*textOf)(qint64)) : m_key(key), m_textOf(textOf) {}

    const QString& text() const
    {
        if (m_textOf)
            m_text = std::exchange(m_textOf, nullptr)(m_key.toLongLong());
        return m_text;
    }
    const QVariant& key() const { return m_key; }

    // Negative, zero or positive as this value orders before, with or after `other`.
    int compare(const TableValue& other) const;

    bool operator==(const TableValue& other) const { return m_key == other.m_key && text() == other.text(); }

private:
    QVariant m_key;
    mutable QString m_text;
    mutable QString (*m_textOf)(qint64) = nullptr;
};

// One column of a list page. A cell is the value's text (`textCell`), a cell painted by the
// table from `cellPainter` (icon, picture, chip), or else a widget of `cellBuilder`. Cells and
// values are functions of the row and of the holders named in `reads`: a row whose record is
// unchanged keeps them until one of those holders changes.
template <class T> struct TableColumn
{
    // Observes one holder the cells read besides the row.
    using Read = std::function<state::Subscription(state::Container&, std::function<void()>)>;

    std::optional<QString> label;
    // What the column is, where its label changes while the page shows (a tree level's name):
    // the search keeps a chosen column by this. None: by its label.
    std::optional<QString> id;
    double width = 0; // 0: the table's medium width
    std::function<QWidget*(const T&)> cellBuilder;
    std::function<TableCell(const T&)> cellPainter;
    std::function<TableValue(const T&)> valueGetter; // none: neither sorted nor searched
    bool defaultSort = false;
    bool sortable = true;
    bool ascending = true;
    // The cell is the value's text on one line, drawn by the table itself.
    bool textCell = false;
    // The holders the cells and values read besides the row (a catalogue, another list).
    QList<Read> reads;

    // Adds a holder the cells read: when it changes, this column's cells and values are
    // computed anew for every row.
    template <class H> TableColumn& reading(const state::Provider<H>& provider)
    {
        reads.append([p = &provider](state::Container& ref, std::function<void()> changed) {
            return ref.listen(*p, std::move(changed));
        });
        return *this;
    }

    bool hasValueGetter() const { return bool(valueGetter); }
    QString labelText() const { return label.value_or(QString()); }
    // The name the search state keeps the column by.
    QString searchKey() const { return id.value_or(labelText()); }

    // A text column: its cell shows the text on one line, cut with an ellipsis.
    static TableColumn Text(std::function<QString(const T&)> getter, std::optional<QString> label,
                            bool defaultSort = false, std::optional<double> width = std::nullopt)
    {
        TableColumn column;
        column.label = std::move(label);
        column.width = width.value_or(0);
        column.valueGetter = [getter](const T& row) { return TableValue(getter(row)); };
        column.cellBuilder = [getter](const T& row) -> QWidget* {
            auto* text = new QLabel(getter(row));
            text->setTextFormat(Qt::PlainText);
            return text;
        };
        column.defaultSort = defaultSort;
        column.textCell = true;
        return column;
    }
};

} // namespace halix::ui
