#pragma once

#include <QWidget>

class QVBoxLayout;
class QLabel;

namespace halix::ui {

// A column of fields, optionally under a title bar: 16 of space above, then each child
// followed by 16 of space.
class OrvoContainer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFullWidth = 0; // take the whole available width

    explicit OrvoContainer(const QList<QWidget*>& children = {}, const QString& titleKey = {}, int width = 450,
                           QWidget* parent = nullptr);

    void addChild(QWidget* child);
    // Adds `widgets` side by side as one child.
    void addRow(const QList<QWidget*>& widgets);

protected:
    void changeEvent(QEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QLabel* m_title = nullptr;
    QString m_titleKey;
};

// The bar drawn above a titled container: 48 high, a gradient from dark slate to primary blue,
// its corners rounded (radius 10) as asked: all of them, the top ones (a table's heading row)
// or none (a plain band).
class TitleBar : public QWidget
{
    Q_OBJECT

public:
    enum class Corners { All, Top, None };

    explicit TitleBar(QWidget* parent = nullptr, Corners corners = Corners::All);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Corners m_corners;
};

} // namespace halix::ui
