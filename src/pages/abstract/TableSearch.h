#pragma once

#include "models/SearchData.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace halix::state {
class Container;
}

namespace halix::ui {

// The row filter of the table search: a row is kept when the text is empty, when no column
// is chosen, or when the text form of one chosen column's value contains the text, both in
// lower case. `textOf` gives a column's text for the row by label, none for a column that has
// no value (it matches nothing).
bool searchKeeps(const SearchData& search, const std::function<std::optional<QString>(const QString& label)>& textOf);

struct TableRow;

// The same filter over the values computed for a row, its columns named by `labels`.
bool searchKeepsValues(const SearchData& search, const TableRow& row, const QStringList& labels);

// The action of the footer's search button: hides a shown bar (the filter stays), shows the
// bar with every searchable column the first time, or with the previous choice.
void toggleSearch(state::Container& ref, const QStringList& searchableLabels);

// The search keeps its columns by their labels. After a language change, where the columns
// once labelled `before` now read `after` (in the same order): a label's new form, and the
// search state's columns renamed so.
QString renamedColumn(const QString& label, const QStringList& before, const QStringList& after);
void renameSearchedColumns(state::Container& ref, const QStringList& before, const QStringList& after);

// The labels a view last showed its columns with, and the language they were in.
class ShownColumnLabels
{
public:
    // Notes `now`; gives the labels noted before when the language changed since.
    std::optional<QStringList> noteAndCompare(const QStringList& now);

private:
    QStringList m_labels;
    QString m_language;
};

// The views of the search bar: the search text, the column choice, erase and done.
QList<QWidget*> searchBarWidgets(state::Container& ref, const QStringList& searchableLabels);

// The search bar: the views in a centred row, shown while the search state's toggle is on.
class SearchBar : public QWidget
{
public:
    SearchBar(const QList<QWidget*>& widgets, QWidget* parent = nullptr);
};

} // namespace halix::ui
