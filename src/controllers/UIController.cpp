/*
 * Derives the window's page from the kinds of open session, once at construction and again
 * whenever the observed kinds change.
 */
#include "controllers/UIController.h"

#include "controllers/LoginController.h"

namespace halix {

namespace {
PagePtr pageFor(const SessionKinds& kinds)
{
    // Tested first, so the site page wins when both kinds are open.
    if (kinds.site)
        return pages::siteHomePage();
    if (kinds.company)
        return pages::companyHomePage();
    return pages::loginPage();
}
} // namespace

UIController::UIController(state::Container& container)
{
    auto& kinds = container.get(sessionKindsProvider);
    set(pageFor(kinds.get()));
    m_sessions = kinds.observe([this](const SessionKinds& now) { set(pageFor(now)); });
}

} // namespace halix
