/*
 * Lays out four boxes of codes in a two by two grid. The upper two are given the container and do
 * their own reading, while the lower two are filled once from lists of codes and have no listener
 * for changes to them. In those fixed boxes only the descriptive text is renewed, when the
 * language changes.
 */
#include "pages/route/InternalCodesPage.h"

#include "components/LanguageFollower.h"
#include "components/OrvoTextField.h"
#include "components/WidgetUtils.h"
#include "controllers/site/internal_codes/FlipFlopController.h"
#include "controllers/site/internal_codes/MessageRecordingCodeController.h"
#include "i18n/Translation.h"
#include "pages/route/FunctionKeysContainer.h"
#include "pages/route/InternalCodesContainer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// Callers pass a code or an empty text to be filled later, neither of which is a translation key,
// so label translation is switched off.
OrvoTextField* readOnly(const QString& text, int width)
{
    OrvoTextField::Options options;
    options.readOnly = true;
    options.translateLabel = false;
    options.width = width;
    return new OrvoTextField(text, options);
}

// A fixed family: the code, and the row key's text with the number.
CodesBox* fixedCodes(const Icon& icon, const QString& titleKey, const QString& rowKey,
                     const QList<models::InternalCode>& codes)
{
    auto* box = new CodesBox(icon, titleKey);
    for (const models::InternalCode& code : codes) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->addWidget(readOnly(code.code, 80));
        auto* text = readOnly(QString(), 300);
        // The field is made empty and gets its text here, so that it can be put together again in
        // another language. A code with dialplan 3 shows the translated row key, a space and 3.
        // The dialplan is copied into the lambda because code is a reference that is valid only
        // during the loop.
        LanguageFollower::follow(text, [text, rowKey, dialplan = code.dialplan] {
            text->setValue(getTranslation(rowKey) + QLatin1Char(' ') + dialplan);
        });
        line->addWidget(text, 1);
        box->rows()->addWidget(row);
    }
    return box;
}

} // namespace

QWidget* InternalCodesPage::getContent(const PageContext& context) const
{
    state::Container& ref = context.container();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("internalCodesPage"));
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(16);
    auto* functionKeys = new FunctionKeysContainer(ref);
    auto* additional = new InternalCodesContainer(ref);
    grid->addWidget(functionKeys, 0, 0);
    grid->addWidget(additional, 0, 1);
    grid->addWidget(
        fixedCodes(SVGIcon::recording_tape_bubble_circle, QStringLiteral("internal_codes.messages_recording"),
                   QStringLiteral("internal_codes.internal"), ref.get(messageRecordingCodeControllerProvider).get()),
        1, 0);
    grid->addWidget(fixedCodes(SVGIcon::warning_crescent_moon, QStringLiteral("internal_codes.day_night"),
                               QStringLiteral("internal_codes.day_night"), ref.get(flipFlopControllerProvider).get()),
                    1, 1);
    grid->setRowStretch(0, 55);
    grid->setRowStretch(1, 45);
    // Both columns share the width equally, whatever their boxes hold (their lists scroll).
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Has to run after the four boxes are added, as it reaches only items already in the grid.
    // Ignored makes the layout disregard a box's width hint, which could otherwise widen its
    // column despite the equal stretch; the vertical policy is kept.
    for (int i = 0; i < grid->count(); ++i)
        if (QWidget* box = grid->itemAt(i)->widget())
            box->setSizePolicy(QSizePolicy::Ignored, box->sizePolicy().verticalPolicy());
    return BannerUtils::getWithBanner(content);
}

} // namespace halix::ui
