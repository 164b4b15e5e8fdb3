#include "components/CompanyLogoView.h"

#include "components/GradientIcon.h"
#include "controllers/LogoController.h"
#include "state/Container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace halix::ui {

CompanyLogoView::CompanyLogoView(state::Container& ref, int height, QWidget* parent)
    : QWidget(parent), m_ref(ref), m_height(height)
{
    setObjectName(QStringLiteral("companyLogo"));
    setFixedHeight(height);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto& logo = ref.get(logoControllerProvider);
    m_subscription = logo.listen([this] { refresh(); });
    refresh();
}

void CompanyLogoView::refresh()
{
    delete m_content;
    m_content = nullptr;
    m_image = false;
    const auto& state = m_ref.get(logoControllerProvider).get();
    if (state.loading || state.hasError() || !state.value)
        return;
    if (state.value->isDefault()) {
        m_content = new GradientIcon(SVGIcon::cloud_check, std::min(160, m_height));
    } else {
        QPixmap image;
        if (!image.loadFromData(state.value->bytes))
            return;
        auto* label = new QLabel;
        label->setAlignment(Qt::AlignCenter);
        label->setPixmap(image.scaled(QSize(468, m_height), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_content = label;
        m_image = true;
    }
    layout()->addWidget(m_content);
    static_cast<QHBoxLayout*>(layout())->setAlignment(m_content, Qt::AlignCenter);
}

} // namespace halix::ui
