#pragma once

#include "models/Language.h"
#include "state/AsyncHolder.h"
#include "state/Container.h"

#include <QCoroTask>
#include <QString>

namespace halix {

// The interface language: the language code of the interface locale ("fr"), read from the
// preference "language" when first used.
class LanguageController : public state::AsyncHolder<QString>
{
public:
    // The initial value: the stored language, or "fr" when none is stored or it cannot be read.
    QCoro::Task<QString> build();

    // Stores the language's name (without waiting) and switches the value at once.
    void setLanguage(Language language);

    // The current code, "fr" while loading or after a failure.
    QString languageCodeOrDefault() const;
};

inline const state::Provider<LanguageController> languageControllerProvider{
    "languageController", [](state::Container&) {
        auto controller = std::make_unique<LanguageController>();
        auto* self = controller.get();
        self->load([self] { return self->build(); });
        return controller;
    }};

} // namespace halix
