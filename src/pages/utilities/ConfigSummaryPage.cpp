/*
 * Builds the page's content: a new summary view over the context's container, passed through the
 * banner helper.
 */
#include "pages/utilities/ConfigSummaryPage.h"

#include "components/WidgetUtils.h"
#include "pages/utilities/ConfigSummaryView.h"

namespace halix::ui {

QWidget* ConfigSummaryPage::getContent(const PageContext& context) const
{
    return BannerUtils::getWithBanner(new ConfigSummaryView(context.container()));
}

} // namespace halix::ui
