#pragma once

#include "state/Subscription.h"

#include <QWidget>

namespace halix::state {
class Container;
}

namespace halix::ui {

// The company logo of the logo holder: its image, or the default logo; empty while the
// holder loads or after it failed.
class CompanyLogoView : public QWidget
{
    Q_OBJECT

public:
    CompanyLogoView(state::Container& ref, int height, QWidget* parent = nullptr);
    bool showsImage() const { return m_image; }

private:
    void refresh();
    state::Container& m_ref;
    int m_height;
    bool m_image = false;
    QWidget* m_content = nullptr;
    state::Subscription m_subscription;
};

} // namespace halix::ui
