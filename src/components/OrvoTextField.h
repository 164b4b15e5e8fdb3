#pragma once

#include "components/Kit.h"

#include "utils/Debouncer.h"

#include <QWidget>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace halix::ui {

class OutlinedField;

struct OrvoTextFieldOptions
{
    QString label;
    bool translateLabel = true;
    int width = 450;
    bool enabled = true;
    bool readOnly = false;
    bool obscureText = false;
    bool mandatory = false;
    QList<Validator> validators;
    std::optional<int> maxLength;
    int minLines = 1;
    int maxLines = 1;
    QList<QWidget*> tailWidgets;
};

// Shared behaviour of the text and integer fields: the validator chain (mandatory first), the
// error line, the 300 ms report of valid text (`changed`) and the report on Enter
// (`submitted`). Its owner gives it the value at every refresh; a field that has focus and an
// edit not yet reported keeps its text, and so does an unreported edit while the owner's value
// stays the one it replaced. A user's action that sets values anew drops that edit instead
// (`dropEdit`). Edits are debounced only while `changed` is connected.
// The editors lay out their whole text, an unbroken word wrapped in lines in quadratic time: a
// text longer than `kEditableLength` shows its first `kShownLength` characters, read-only, with a
// helper line, while the field keeps the whole text as its value.
class OrvoFieldBase : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDebounceMs = Debouncer::kDelayMs;
    static constexpr qsizetype kEditableLength = 10000;
    static constexpr qsizetype kShownLength = 1000;

    // The whole text, also while the editor shows only its start.
    QString text() const;
    // Whether the editor shows only the start of a text too long to edit.
    bool showsStartOnly() const { return m_whole.has_value(); }
    // The displayed error (translated), or empty when the text is valid or not yet checked.
    QString errorText() const;
    QString messageText() const;
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textEdit() const { return m_multi; }
    OutlinedField* frame() const { return m_frame; }
    // Shows `text` as the label from now on, a language change included.
    void setLabelText(const QString& text);
    bool hasPendingReport() const { return m_debounce.isPending(); }
    // Delivers a report still waiting for its quiet period at once.
    void flushPendingReport();
    // Drops the edit not yet reported, refused or waiting, with its error, and shows the owner's
    // last value again: a user's action sets the values anew.
    void dropEdit();
    QSize sizeHint() const override;
    // Replaces the timer of the quiet period (tests give a manual one).
    void setDebounceTimer(std::unique_ptr<Debouncer::Timer> timer) { m_debounce.setTimer(std::move(timer)); }

Q_SIGNALS:
    void changed(const QString& text);
    void submitted(const QString& text);
    // The text as shown, at once after each edit by the user, valid or not: for what follows
    // the field live (a button it enables), never for the stored value.
    void textEdited(const QString& text);

protected:
    struct Setup : OrvoTextFieldOptions
    {
        // Checks the text from the start, not only once the user has typed.
        bool alwaysValidate = false;
    };

    OrvoFieldBase(const Setup& setup, QWidget* parent);

    // Puts the owner's text in the field unless the user is editing it, or has edited it without
    // a report since the owner last gave that same text.
    void showValue(const QString& value, std::optional<int> cursor);
    // Whether showValue(value) leaves the text as the user typed it.
    bool keepsEdit(const QString& value) const;
    // Called by showValue with the owner's text it is about to show.
    virtual void aboutToShow(const QString&) {}
    std::optional<QString> validate(const QString& text) const;
    void revalidate();
    virtual QString helperText() const { return {}; }
    virtual void afterReport() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

    void onEdited(const QString& text);
    void onSubmit();
    void fire();
    void updateFloating();
    void setRawText(const QString& text);
    void adjustLines();
    void updateHelper();
    // Takes a paste (into the selection) as the value when the text would be too long to edit.
    bool takeLongPaste(const QString& pasted);
    void pasteClipboard();

    OutlinedField* m_frame;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    QToolButton* m_reveal = nullptr;
    Debouncer m_debounce;
    QString m_pending;
    QString m_labelKey;
    bool m_translateLabel;
    bool m_mandatory;
    QList<Validator> m_validators;
    std::optional<int> m_maxLength;
    int m_minLines;
    int m_maxLines;
    bool m_alwaysValidate;
    int m_fieldWidth;
    bool m_readOnly;
    bool m_touched = false;
    bool m_dirty = false;
    // The one-line editor shows its start while the user is elsewhere; entering it goes to the end.
    bool m_showsStart = false;
    bool m_settingText = false;
    std::optional<QString> m_errorKey;
    std::optional<QString> m_given; // the text the owner last put in the field
    std::optional<QString> m_whole; // the text whose start alone the editor shows
};

// The text field.
class OrvoTextField : public OrvoFieldBase
{
    Q_OBJECT

public:
    using Options = OrvoTextFieldOptions;

    explicit OrvoTextField(const std::optional<QString>& value, const Options& options = {}, QWidget* parent = nullptr);

    // Value and label first; with `mandatory` and no validators, the mandatory rule alone.
    static OrvoTextField* Standard(const std::optional<QString>& value, const QString& label, Options options = {},
                                   QWidget* parent = nullptr);
    // A read-only, masked field for generated passwords, with a reveal button and a button
    // that emits `refreshRequested`.
    static OrvoTextField* PasswordWithRefresh(const std::optional<QString>& value, const QString& label,
                                              bool mandatory = false, QWidget* parent = nullptr);

    // The owner's refresh: shows `value` unless the user is editing the field.
    void setValue(const std::optional<QString>& value);

Q_SIGNALS:
    void refreshRequested();

protected:
    void afterReport() override;

private:
    std::optional<int> m_cursor;
};

} // namespace halix::ui
