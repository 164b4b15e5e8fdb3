#pragma once

#include "components/PaintedCaptions.h"
#include "state/Subscription.h"

#include <QPixmap>
#include <QWidget>

namespace halix::state {
class Container;
}

namespace halix::ui {

// The company logo of the logo holder: its image, or the default logo; empty while the
// holder loads or after it failed. The image is drawn whole and centred in the room the view
// is given, scaled to fit it with its proportions kept; it prefers 468 wide.
class CompanyLogoView : public QWidget, public PaintedCaptions
{
    Q_OBJECT

public:
    static constexpr int kPreferredWidth = 468;

    CompanyLogoView(state::Container& ref, int height, QWidget* parent = nullptr);
    bool showsImage() const { return !m_image.isNull(); }
    // Where the image is drawn, in the view's coordinates; empty without an image.
    QRectF imageRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QList<Caption> paintedCaptions() const override { return {}; }
    QList<QRectF> paintedPictures() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    state::Container& m_ref;
    int m_height;
    QPixmap m_image;
    QWidget* m_content = nullptr;
    state::Subscription m_subscription;
};

} // namespace halix::ui
