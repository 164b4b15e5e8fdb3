#pragma once

#include "components/ComboboxPopup.h"
#include "components/ComboboxValue.h"
#include "components/ElidedLabel.h"
#include "components/LanguageFollower.h"

#include <QListWidget>
#include <QWidget>

#include <optional>
#include <type_traits>

class QLabel;
class QHBoxLayout;

namespace halix::ui {

class OutlinedField;

// The outlined closed field of the selection controls with its drop-down list. It works on
// positions in the list of choices; the typed comboboxes map them to keys. A choice made by
// the user emits `changed` once the new value is in place (read it from the typed box).
class ComboboxField : public QWidget
{
    Q_OBJECT

public:
    ComboboxField(const QString& label, bool translateLabel, bool withSearch, int width,
                  const QList<QWidget*>& tailWidgets, QWidget* parent);

    void setEntries(const QList<ComboboxValue>& entries);
    // Shows the view of a choice, a text for a value outside the choices, or nothing.
    void showEntry(int index);
    void showText(const QString& text);

    ComboboxPopup* popup() const { return m_popup; }
    OutlinedField* frame() const { return m_frame; }
    void openPopup();
    // The text form of what the closed field shows.
    QString shownText() const { return m_shownText; }
    bool isOpen() const;
    QSize sizeHint() const override;
    // The width that shows the longest choice's text whole in the closed field.
    int widthForWidestEntry() const;

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    virtual void onChosen(int index) = 0;
    virtual QWidget* decorate(int, QWidget* view) { return view; }
    void setShown(QWidget* view, const QString& text);
    void rebuildPopup();

    OutlinedField* m_frame;
    ComboboxPopup* m_popup;
    QWidget* m_slot;
    QHBoxLayout* m_slotLayout;
    class Arrow;
    Arrow* m_arrow;
    QList<ComboboxValue> m_entries;
    int m_shownIndex = -1;
    QString m_shownText;
    QString m_labelKey;
    bool m_translateLabel;
    int m_fieldWidth;
};

// How a key is written when it is not among the choices.
template <class T> QString comboboxKeyText(const T& key)
{
    if constexpr (std::is_convertible_v<T, QString>)
        return QString(key);
    else if constexpr (std::is_arithmetic_v<T>)
        return QString::number(key);
    else if constexpr (std::is_enum_v<T>)
        return QString::number(static_cast<qint64>(key));
    else
        return key.toString();
}

// Same keys with entries that show the same texts, in the same order.
template <class T>
bool sameValues(const QList<std::pair<T, ComboboxValue>>& a, const QList<std::pair<T, ComboboxValue>>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!(a[i].first == b[i].first) || !a[i].second.sameAs(b[i].second))
            return false;
    return true;
}

template <class T> struct OrvoComboboxOptions
{
    QList<QWidget*> tailWidgets;
    bool translateLabel = true;
    bool visible = true;
    std::optional<int> width;
    bool withSearch = true;
    // The open list's width, kept whatever its texts; none: as wide as the field, or as its longest
    // line when that fits in two fields' width.
    std::optional<int> listWidth;
};

// Picks one key of an ordered list of choices, with an optional search in its list. The
// choice lives with the owner: it is reported through `changed` (then `value()`) and given
// back with `setValue`. A value that is not among the choices is shown as text.
template <class T> class OrvoCombobox : public ComboboxField
{
public:
    using Values = QList<std::pair<T, ComboboxValue>>;
    using Options = OrvoComboboxOptions<T>;

    OrvoCombobox(Values values, const QString& label, std::optional<T> value, const Options& options = {},
                 QWidget* parent = nullptr)
        : ComboboxField(label, options.translateLabel, options.withSearch, options.width.value_or(450),
                        options.tailWidgets, parent)
    {
        m_popup->setListWidth(options.listWidth);
        setVisible(options.visible);
        if (!options.visible)
            setFixedSize(0, 0);
        setValues(std::move(values));
        setValue(std::move(value));
    }

    static OrvoCombobox* Standard(Values values, const QString& label, std::optional<T> value,
                                  bool translateLabel = true, std::optional<int> width = {}, bool withSearch = true,
                                  QWidget* parent = nullptr)
    {
        Options options;
        options.translateLabel = translateLabel;
        options.width = width;
        options.withSearch = withSearch;
        return new OrvoCombobox(std::move(values), label, std::move(value), options, parent);
    }

    // Equal choices change nothing.
    void setValues(Values values)
    {
        if (m_refreshed && sameValues(values, m_values))
            return;
        m_values = std::move(values);
        QList<ComboboxValue> entries;
        for (const auto& [key, entry] : m_values)
            entries.append(entry);
        setEntries(entries);
        refresh();
    }

    // Choices whose texts are in the interface language: made by `make` now and again at each
    // language change (call once).
    void setValuesFrom(std::function<Values()> make)
    {
        setValues(make());
        LanguageFollower::onChange(this, [this, make = std::move(make)] { setValues(make()); });
    }

    void setValue(std::optional<T> value)
    {
        if (m_refreshed && value == m_value)
            return;
        m_value = std::move(value);
        refresh();
    }

    const std::optional<T>& value() const { return m_value; }

protected:
    void onChosen(int index) override
    {
        m_value = m_values[index].first;
        refresh();
        Q_EMIT changed();
    }

private:
    void refresh()
    {
        m_refreshed = true;
        if (!m_value) {
            showEntry(-1);
            return;
        }
        for (int i = 0; i < m_values.size(); ++i) {
            if (m_values[i].first == *m_value) {
                showEntry(i);
                return;
            }
        }
        showText(comboboxKeyText(*m_value));
    }

    Values m_values;
    std::optional<T> m_value;
    bool m_refreshed = false;
};

// Picks any number of keys, ticking them in a list that stays open. The closed field shows
// the texts of the chosen keys in list order; after `changed`, `selected()` holds the keys in
// tap order.
template <class T> class OrvoMultiCombobox : public ComboboxField
{
public:
    using Values = QList<std::pair<T, ComboboxValue>>;

    OrvoMultiCombobox(const QString& labelKey, Values values, QList<T> selected, bool withSearch = true,
                      QWidget* parent = nullptr)
        : ComboboxField(labelKey, true, withSearch, 450, {}, parent)
    {
        m_popup->setKeepOpen(true);
        m_selected = std::move(selected);
        setValues(std::move(values));
    }

    // Equal choices change nothing.
    void setValues(Values values)
    {
        if (sameValues(values, m_values) && !m_values.isEmpty())
            return;
        m_values = std::move(values);
        QList<ComboboxValue> entries;
        for (const auto& [key, entry] : m_values)
            entries.append(entry);
        setEntries(entries);
        refresh();
    }

    void setSelected(QList<T> selected)
    {
        m_selected = std::move(selected);
        for (int i = 0; i < m_values.size(); ++i)
            updateMark(i);
        refresh();
    }

    const QList<T>& selected() const { return m_selected; }
    const Values& values() const { return m_values; }
    bool isTicked(int index) const { return m_selected.contains(m_values[index].first); }

protected:
    void onChosen(int index) override
    {
        const T& key = m_values[index].first;
        if (m_selected.contains(key))
            m_selected.removeAll(key);
        else
            m_selected.append(key);
        updateMark(index);
        refresh();
        Q_EMIT changed();
    }

    QWidget* decorate(int index, QWidget* view) override { return checkLine(index, view); }

private:
    QWidget* checkLine(int index, QWidget* view);
    void updateMark(int index);

    void refresh()
    {
        QStringList texts;
        for (const auto& [key, entry] : m_values)
            if (m_selected.contains(key))
                texts.append(boundedText(entry.text));
        showText(texts.join(QStringLiteral(", ")));
    }

    Values m_values;
    QList<T> m_selected;
};

QWidget* checkLineWidget(bool ticked, QWidget* view);
void setCheckLineTicked(QWidget* line, bool ticked);

template <class T> QWidget* OrvoMultiCombobox<T>::checkLine(int index, QWidget* view)
{
    return checkLineWidget(isTicked(index), view);
}

template <class T> void OrvoMultiCombobox<T>::updateMark(int index)
{
    if (!m_popup->isBuilt())
        return; // the lines read the ticks when they are made
    if (QListWidgetItem* item = m_popup->list()->item(index))
        setCheckLineTicked(m_popup->list()->itemWidget(item), isTicked(index));
}

} // namespace halix::ui
