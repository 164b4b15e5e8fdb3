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

protected:
    void changeEvent(QEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QLabel* m_title = nullptr;
    QString m_titleKey;
};

// The bar drawn above a titled container: 48 high, a gradient from dark slate to primary blue.
class TitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit TitleBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace halix::ui
