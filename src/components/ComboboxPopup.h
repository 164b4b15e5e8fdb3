#pragma once

#include "components/ComboboxValue.h"

#include <QFrame>

#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace halix::ui {

// The drop-down list of the comboboxes: an optional search field on top, then one line per
// choice (48 high), at most 350 high, rounded, as wide as its field (widened to show every text
// whole when that takes no more than two fields' width) unless given a width; a line too long is
// cut with "…", whole in its tooltip. It opens scrolled to the current choice; closing it clears the search. The lines
// are made when the list is first opened (or read), not when the entries are set.
class ComboboxPopup : public QFrame
{
    Q_OBJECT

public:
    ComboboxPopup(bool withSearch, QWidget* parent);

    // `decorate` may wrap each view (the check marks of the multiple choice).
    void setEntries(const QList<ComboboxValue>& entries,
                    const std::function<QWidget*(int index, QWidget* view)>& decorate = {});
    // Opens under `anchor` with the line of `current` (an index in the entries) in sight.
    void openBelow(QWidget* anchor, int current = -1);
    // A width that the list keeps whatever its texts (lines too long are cut with "…"); none:
    // as wide as its field, or as its longest line when that fits in two fields' width.
    void setListWidth(std::optional<int> width) { m_width = width; }
    std::optional<int> listWidth() const { return m_width; }

    void setKeepOpen(bool keepOpen) { m_keepOpen = keepOpen; }

    QLineEdit* searchField() const { return m_search; }
    // The list, with every line's view made.
    QListWidget* list();
    // Whether the lines are made (they are once the list opened).
    bool isBuilt() const { return m_built; }
    // Indices of the choices the search leaves in the list.
    QList<int> visibleIndices() const;
    void choose(int index);
    void retranslate();

Q_SIGNALS:
    // A line was chosen, by its index in the entries.
    void chosen(int index);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ensureBuilt();
    void makeView(int index);
    // Makes the views of the lines in sight.
    void makeShownViews();
    void applySearch();
    void fitHeight();
    // The width that shows the longest line's text whole, or more than the widest list.
    int widestLine() const;

    QLineEdit* m_search = nullptr;
    QListWidget* m_list;
    QList<ComboboxValue> m_entries;
    std::function<QWidget*(int index, QWidget* view)> m_decorate;
    bool m_built = true;
    QList<bool> m_made;
    QList<QString> m_texts;
    bool m_keepOpen = false;
    std::optional<int> m_width;
};

} // namespace halix::ui
