#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace halix::ui {

// One choice of a combobox: what the list and the closed field show, and the text that the
// search compares with. A view can be shown in several places, so it is made on demand.
struct ComboboxValue
{
    std::function<QWidget*()> view;
    QString text;
    QString viewText; // the text form of the view

    // A plain one-line text.
    static ComboboxValue Simple(const QString& text);
    // Shows the same texts (views are made by functions, which cannot be compared).
    bool sameAs(const ComboboxValue& other) const
    {
        return text == other.text && viewText == other.viewText && bool(view) == bool(other.view);
    }
    static bool sameEntries(const QList<ComboboxValue>& a, const QList<ComboboxValue>& b)
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (!a[i].sameAs(b[i]))
                return false;
        return true;
    }
    QString toString() const
    {
        return QStringLiteral("{") + text + QStringLiteral(" - ") + viewText + QLatin1Char('}');
    }
};

// A one-line label that shows its text as plain text, cut with an ellipsis when it is too narrow.
QWidget* plainTextView(const QString& text);

} // namespace halix::ui
