#pragma once

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

#include <array>

namespace halix {

// One entry of the AI-driven menu.
struct SmartRAIChoice
{
    // Output key of the entry, decimal text.
    QString key;
    std::optional<QString> name;
    std::optional<QString> explain;
    std::optional<QString> example;
    // Name of the target module; none or "" when not linked.
    std::optional<QString> action;

    static const json::Fields<SmartRAIChoice>& jsonFields();
    friend bool operator==(const SmartRAIChoice&, const SmartRAIChoice&) = default;
};

// A synthesized voice of the speech service: its identifier and display name.
struct SmartRAIVoice
{
    const char* id;
    const char* name;
};

// The AI-driven voice menu: one output per entry, no time-out output. "OnTrue" and
// "OnFalse" are stored with the module but are no exits.
class SmartRAIModule final : public ModuleRecord<SmartRAIModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"IntelligentRAI", "smart_rai", ModuleIcons::ai_prompt_spark};
    // The voices offered by the form; the first is the default.
    static constexpr std::array<SmartRAIVoice, 4> kVoices{{
        {"3f1c2a9e-5b7d-4e21-9a6c-0d8e4b2f7a13", "Camille"},
        {"8a4e6c02-1d3f-4b59-b7e8-52c9f0a1d6e4", "Hugo"},
        {"c5d7e913-6a2b-4f80-8c4d-e1b3a7f9026c", "Léa"},
        {"e29b0f47-8c61-4d3a-a5f2-7b4d1e6c8390", "Louis"},
    }};
    // The persona name when none is stored.
    static constexpr const char* kDefaultAiName = "Camille";
    static constexpr QRgb kOutputColor = ModuleColors::kSmartRai;
    // The largest number of entries the form's count box offers.
    static constexpr int kMaxChoiceCount = 19;

    SmartRAIModule() = default;
    SmartRAIModule(QString companyName, QString name, double xPos, double yPos);

    QString voiceID = QString::fromLatin1(kVoices[0].id);
    // "slowest", "slow", "normal", "fast" or "fastest".
    QString voiceSpeed = QStringLiteral("normal");
    // The name of a prompt language ("fr").
    QString language = QStringLiteral("fr");
    QString aiName = QString::fromUtf8(kDefaultAiName);
    QString companyName;
    QList<SmartRAIChoice> choices;

    QRgb color() const override { return ModuleColors::kSmartRai; }

    static ModuleFieldList<SmartRAIModule> ownFields();

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    // The entries after the count box is set to `count`: fewer keeps the last ones; more
    // appends entries keyed by the free-key rule over the entries already in the list.
    static QList<SmartRAIChoice> choicesWithCount(const QList<SmartRAIChoice>& choices, qsizetype count);

    QList<ModuleOutput> getOutputs(const DialplanSelectionRef& ref, double height) const override;
    bool hasNext(const QString& name) const override;
    void setNext(DialplanSelectionRef& ref, const QString& key, const QString& name) const override;
    void removeNext(DialplanSelectionRef& ref, const QString& name) const override;
    // Places the new module three rows below the output, in the output's column.
    ModulePtr setNextWithCoordinates(DialplanSelectionRef& ref, const QString& key,
                                     const ModulePtr& newModule) const override;
};

} // namespace halix
