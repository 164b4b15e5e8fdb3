#pragma once

#include "components/Kit.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace halix::ui {

class ElidedLabel;
class IconLabel;
class WrappingLabel;

// What a home page shows: the kind of the account's node, its name and the lines under it.
struct HomeSummary
{
    struct Line
    {
        QList<SVGIcon> icons;
        QString text;
        int gap = 8;
        bool twoLinesAtMost = false;
        bool operator==(const Line&) const = default;
    };

    bool shown = false; // false: the box stays empty
    SVGIcon kindIcon = SVGIcon::home;
    QString kindText;
    bool kindCentred = false;
    QString heading;
    QList<Line> lines;
    bool operator==(const HomeSummary&) const = default;
};

// The content of a home page. Its widgets are made once and updated in place by refresh():
// only the lines beyond the new count are removed, only missing ones added. A language
// change refreshes it.
class HomeView : public QWidget
{
    Q_OBJECT

public:
    explicit HomeView(QWidget* parent = nullptr);

    // Reads the summary and shows it.
    void refresh();
    const HomeSummary& shownSummary() const { return m_shown; }

protected:
    virtual HomeSummary summary() const = 0;
    void changeEvent(QEvent* event) override;

private:
    struct LineWidgets
    {
        QWidget* line;
        QHBoxLayout* row;
        QList<IconLabel*> icons;
        WrappingLabel* text;
    };
    LineWidgets makeLine();
    void showLine(LineWidgets& widgets, const HomeSummary::Line& line);

    QVBoxLayout* m_column;
    QWidget* m_kindRow;
    QHBoxLayout* m_kindLayout;
    IconLabel* m_kindIcon;
    QLabel* m_kind;
    ElidedLabel* m_heading;
    QList<LineWidgets> m_lines;
    HomeSummary m_shown;
    bool m_refreshed = false;
};

} // namespace halix::ui
