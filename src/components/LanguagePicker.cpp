/*
 * Offers languages in a combo box and reports the user's choice. The constructor and each language
 * change lead to rebuild, which makes one entry per offered language and then shows the former
 * state again, a language or none. A choice in the list goes through onChosen, which calls
 * setLanguage and then emits changed; setLanguage itself does not emit it. Flags are drawn from
 * SVG resources at the size asked for.
 */
#include "components/LanguagePicker.h"

#include "components/Kit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

namespace halix::ui {

QPixmap languageFlag(Language language, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(flagResourcePath(language));
    // When the flag cannot be loaded, the result is still an image of the asked size, fully
    // transparent.
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return pixmap;
}

namespace {
constexpr int kCompactWidth = 96;
} // namespace

LanguagePicker::LanguagePicker(Language language, const std::optional<QString>& labelKey,
                               const QList<Language>& languages, bool compact, QWidget* parent)
    : ComboboxField(labelKey.value_or(QString()), true, false, compact ? kCompactWidth : kFieldWidth, {}, parent),
      m_language(language),
      m_languages(languages),
      m_compact(compact)
{
    // The lines of a compact list show flags only: the names they carry for the search do not
    // widen it.
    if (compact)
        popup()->setListWidth(kCompactWidth);
    rebuild();
}

void LanguagePicker::rebuild()
{
    QList<ComboboxValue> entries;
    for (Language language : m_languages) {
        const QString name = getLanguageFullName(language);
        // A local copy lets the line builder capture values only, so it needs neither the loop's
        // variables nor the picker when it runs.
        const bool compact = m_compact;
        entries.append(ComboboxValue{[language, name, compact] {
                                         auto* line = new QWidget;
                                         auto* row = new QHBoxLayout(line);
                                         row->setContentsMargins(0, 0, 0, 0);
                                         if (!compact) {
                                             auto* label = new QLabel(name, line);
                                             label->setTextFormat(Qt::PlainText);
                                             label->setFont(appFont(16));
                                             row->addWidget(label);
                                         }
                                         row->addStretch(1);
                                         auto* flag = new QLabel(line);
                                         flag->setPixmap(languageFlag(language, QSize(32, 24)));
                                         flag->setFixedSize(32, 24);
                                         row->addWidget(flag);
                                         // Alone in a compact line, the flag stands in its middle,
                                         // under the control's own.
                                         if (compact)
                                             row->addStretch(1);
                                         return line;
                                     },
                                     name, name});
    }
    // The shown state is set again from the members, as the former entries carried names in the
    // previous language.
    setEntries(entries);
    if (m_cleared)
        clearLanguage();
    else
        setLanguage(m_language);
}

void LanguagePicker::clearLanguage()
{
    // m_language keeps its last value here, so check hasLanguage() before relying on language().
    m_cleared = true;
    showEntry(-1);
}

void LanguagePicker::setLanguage(Language language)
{
    m_cleared = false;
    m_language = language;
    // A language outside the offered ones gives -1 and is shown by name, without an entry; with
    // three offered, the last gives 2.
    const int index = int(m_languages.indexOf(language));
    if (index >= 0)
        showEntry(index);
    else
        showText(languageName(language));
}

void LanguagePicker::onChosen(int index)
{
    // Entries are built in the order of m_languages, so an entry's index is also its language's
    // index there.
    m_language = m_languages[index];
    setLanguage(m_language);
    Q_EMIT changed();
}

void LanguagePicker::changeEvent(QEvent* event)
{
    ComboboxField::changeEvent(event);
    // The change may come from a choice in this very list: rebuild after it returns.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(
            this, [this] { rebuild(); }, Qt::QueuedConnection);
}

} // namespace halix::ui
