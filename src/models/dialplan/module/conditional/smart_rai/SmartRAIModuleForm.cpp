/*
 * Builds the edit form of the AI-driven menu: a general page, a configuration page for voice,
 * persona, company and number of entries, then one page per entry. Entries are not added or
 * deleted one by one; the count box resizes the list, and the pages follow from the list when the
 * form is built again. Entry fields write by position, so they check the index against the module
 * they are given.
 */
#include "models/dialplan/module/conditional/smart_rai/SmartRAIModule.h"

#include "models/Language.h"
#include "models/dialplan/form/ModuleFormRows.h"

namespace halix {

namespace {
using F = ModuleFormFields;
using R = ModuleFormRows;

// Makes the ids of the entry fields distinct from the module's own fields, together with the
// entry's position and the field name.
const QString kSmartRAIList = QStringLiteral("choices");

// A mandatory text of entry `i`, written at that position.
ModuleControl entryField(qsizetype i, const QString& field, const QString& label, bool translate, int lines,
                         const std::optional<QString>& value, std::optional<QString> SmartRAIChoice::*member)
{
    // `member` selects which text of the entry is written, so one function serves name,
    // explanation and example. It is captured by value together with the position.
    auto control = F::textField(R::rowId(kSmartRAIList, i, field), label, value,
                                writeIf<SmartRAIModule, QString>([i, member](SmartRAIModule& m, const QString& text) {
                                    // Lowering the count can remove this position after the page
                                    // was drawn; the text is then dropped.
                                    if (i >= m.choices.size())
                                        return false;
                                    m.choices[i].*member = text;
                                    return true;
                                }));
    // False for labels passed as finished text, such as "Exemple"; true for translation keys such
    // as "shared.label".
    control.translateLabel = translate;
    control.lines = lines;
    // This only marks the control; the callback above stores an empty text like any other.
    control.mandatory = true;
    return control;
}

ModuleControl mandatoryText(QString id, QString label, const QString& value, QString SmartRAIModule::*member)
{
    // The member pointer lets the persona and company names share this code. There is no index to
    // check, so the write is unconditional.
    auto control = F::textField(
        std::move(id), std::move(label), value,
        writeAs<SmartRAIModule, QString>([member](SmartRAIModule& m, const QString& v) { m.*member = v; }));
    control.mandatory = true;
    return control;
}
} // namespace

ModuleConfig SmartRAIModule::getConfig(const ModuleFormContext&) const
{
    const QString voiceSpeedKey = QStringLiteral("dialplans.modules.smart_rai.voice_speed");
    QList<ControlEntry> voices;
    // The identifier is what gets stored, the name is only shown. Names are read as UTF-8 because
    // of "Léa"; the identifiers are plain ASCII.
    for (const auto& voice : kVoices)
        voices.append({QString::fromLatin1(voice.id), FormText::plain(QString::fromUtf8(voice.name))});
    auto voice =
        F::choice(QStringLiteral("voiceID"), voiceSpeedKey, voices, voiceID, false,
                  writeAs<SmartRAIModule, QString>([](SmartRAIModule& m, const QString& v) { m.voiceID = v; }));
    QList<ControlEntry> speeds;
    // These words are both the stored values and the displayed text, so rewording one for display
    // would also change what is stored.
    for (const char* speed : {"slowest", "slow", "normal", "fast", "fastest"})
        speeds.append({QString::fromLatin1(speed), FormText::plain(QString::fromLatin1(speed))});
    auto speed =
        F::choice(QStringLiteral("voiceSpeed"), voiceSpeedKey, speeds, voiceSpeed, false,
                  writeAs<SmartRAIModule, QString>([](SmartRAIModule& m, const QString& v) { m.voiceSpeed = v; }));

    // The compact picker: flags only, no label.
    QList<ControlEntry> languages;
    // The stored value is the language's name, and the label key is built from it: "fr" gives
    // "languages.fr". A language added here needs a matching translation.
    for (Language offered : {Language::fr, Language::en, Language::de, Language::es, Language::nl, Language::it}) {
        const QString name = languageName(offered);
        languages.append({name, FormText::key(QStringLiteral("languages.") + name)});
    }
    auto languagePicker =
        F::choice(QStringLiteral("language"), QString(), languages, language, false,
                  writeAs<SmartRAIModule, QString>([](SmartRAIModule& m, const QString& v) { m.language = v; }));
    // `F::choice` builds an ordinary choice; the kind is changed afterwards, while entries and
    // callback stay as they are.
    languagePicker.kind = ControlKind::Language;
    languagePicker.look.narrow = true;
    languagePicker.translateLabel = false;

    QList<ControlEntry> counts;
    // The upper bound is included, which gives twenty choices from 0 to 19.
    for (int n = 0; n <= kMaxChoiceCount; ++n)
        counts.append({QString::number(n), FormText::plain(QString::number(n))});
    // The count is not a field of the module: the selected value is taken from the length of the
    // list.
    auto count = F::choice(QStringLiteral("choiceCount"), QStringLiteral("dialplans.modules.smart_rai.nb_choices"),
                           counts, QString::number(choices.size()), false,
                           writeAs<SmartRAIModule, QString>([](SmartRAIModule& m, const QString& v) {
                               // Starts from the entries in `m`, so texts edited since the form
                               // was built are kept. Going from 5 to 3 discards the first two
                               // entries with their texts and targets; going back to 5 appends two
                               // blank ones.
                               m.choices = choicesWithCount(m.choices, v.toLongLong());
                           }));

    QList<ModuleConfigPage> pages{
        {QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}},
        {QStringLiteral("shared.configuration"),
         true,
         {
             F::row(QStringLiteral("voice"), {voice, speed}),
             F::row(QStringLiteral("persona"),
                    {mandatoryText(QStringLiteral("aiName"), QStringLiteral("dialplans.modules.smart_rai.ai_name"),
                                   aiName, &SmartRAIModule::aiName),
                     languagePicker}),
             mandatoryText(QStringLiteral("companyName"), QStringLiteral("shared.company"), companyName,
                           &SmartRAIModule::companyName),
             count,
         }},
    };
    // Titles and field ids use the zero-based position, not the entry's key. After a cut from 5 to
    // 3 entries, the one shown as "Output 2" becomes "Output 0".
    for (qsizetype i = 0; i < choices.size(); ++i) {
        // Used only while the page is built; the fields' callbacks keep the position and not this
        // reference.
        const SmartRAIChoice& entry = choices[i];
        pages.append({QStringLiteral("Output %1").arg(i),
                      false,
                      {
                          entryField(i, QStringLiteral("name"), QStringLiteral("shared.label"), true, 1, entry.name,
                                     &SmartRAIChoice::name),
                          entryField(i, QStringLiteral("explain"), QStringLiteral("Explications"), false, 2,
                                     entry.explain, &SmartRAIChoice::explain),
                          entryField(i, QStringLiteral("example"), QStringLiteral("Exemple"), false, 2, entry.example,
                                     &SmartRAIChoice::example),
                      }});
    }
    return {pages, 1};
}

} // namespace halix
