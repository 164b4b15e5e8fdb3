#pragma once

#include "state/Container.h"

#include <QWidget>

#include <memory>

class QAbstractButton;
class QTemporaryDir;

namespace halix {
class VelmiraController;
}

namespace halix::ui {

class OrvoTextField;
class VelmiraBubble;
class VelmiraRecorderWaves;

// The voice assistant panel of the editor, anchored top right: the bubble and avatar, and
// when open the row where a request is typed or spoken and sent, or a proposal decided. It
// shows the assistant status and calls the assistant holder. It owns the temporary folder of
// the recording "request.wav".
class VelmiraContainer : public QWidget
{
    Q_OBJECT
public:
    explicit VelmiraContainer(state::Container& container, QWidget* parent = nullptr);
    ~VelmiraContainer() override;

    VelmiraBubble* bubble() const { return m_bubble; }
    QWidget* inputRow() const { return m_inputRow; }
    OrvoTextField* requestField() const { return m_field; }
    VelmiraRecorderWaves* waves() const { return m_waves; }
    QAbstractButton* microphoneButton() const { return m_mic; }
    QAbstractButton* sendButton() const { return m_send; }
    QAbstractButton* cancelButton() const { return m_cancel; }
    QAbstractButton* editButton() const { return m_edit; }
    QAbstractButton* validateButton() const { return m_validate; }
    QString recordingPath() const { return m_recordingPath; }
    // The microphone button's icon as drawn: "microphone" or "check", and whether it is
    // drawn in the disabled colour.
    QString microphoneIcon() const;
    bool microphoneDimmed() const;
    // The width the panel may take, its padding included; it is narrower than its default
    // width only when that is less.
    void setAvailableWidth(int width);
    // While another panel stands beside the closed bubble, its speech box gives way and only
    // the avatar shows.
    void setGivingWay(bool givingWay);
    // What the panel draws and takes the pointer on, in its own coordinates.
    QRegion shownRegion() const;

Q_SIGNALS:
    void shownRegionChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    // Closed, the panel takes clicks only on the bubble it draws: the canvas under the rest of
    // its width stays the canvas's. Follows the bubble's speech box and avatar as they move.
    void updateMask();
    void updateSendButton();
    void pressMicrophone();
    void pressSend();

    state::Container& m_container;
    VelmiraController& m_velmira;
    state::Subscription m_subscription;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_recordingPath;
    QWidget* m_box;
    VelmiraBubble* m_bubble;
    QWidget* m_inputRow;
    VelmiraRecorderWaves* m_waves;
    OrvoTextField* m_field;
    QWidget* m_proposalButtons;
    QAbstractButton* m_cancel;
    QAbstractButton* m_edit;
    QAbstractButton* m_validate;
    QAbstractButton* m_mic;
    QAbstractButton* m_send;
    bool m_givingWay = false;
};

} // namespace halix::ui
