#pragma once

#include "state/Coalescer.h"
#include "state/Container.h"

#include <QWidget>

class QPlainTextEdit;

namespace halix::ui {

class LabeledActionButton;

// The summary text in a read-only box, with its reveal button.
class ConfigSummaryView : public QWidget
{
public:
    explicit ConfigSummaryView(state::Container& ref, QWidget* parent = nullptr);

    QPlainTextEdit* text() const { return m_text; }
    LabeledActionButton* revealButton() const { return m_reveal; }
    bool revealed() const { return m_revealed; }
    void setRevealed(bool revealed);
    // How many times the text was built.
    int builds() const { return m_builds; }

    // The summary text of the site the holders of `ref` hold, in the interface language.
    static QString buildText(state::Container& ref, bool reveal);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    state::Container& m_ref;
    QPlainTextEdit* m_text;
    LabeledActionButton* m_reveal;
    bool m_revealed = false;
    int m_builds = 0;
    state::Coalescer m_coalescer;
    std::vector<state::Subscription> m_subscriptions;
};

} // namespace halix::ui
