#pragma once

#include <QWidget>

class QLabel;

namespace halix::ui {

// A labelled on/off switch on a full-width line; the whole line toggles when enabled and
// emits `toggled` with the new value. Without a label it is only as wide as its track.
class OrvoSwitch : public QWidget
{
    Q_OBJECT

public:
    OrvoSwitch(const QString& label, bool value, bool translateLabel = true, bool expanded = false, bool enabled = true,
               QWidget* parent = nullptr);

    bool value() const { return m_value; }
    // The owner's refresh.
    void setValue(bool value);
    QString labelText() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void toggled(bool value);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Track;
    void toggle();

    QLabel* m_label;
    Track* m_track;
    QString m_labelKey;
    bool m_translate;
    bool m_value;
    bool m_expanded;
};

} // namespace halix::ui
