/*
 * Wraps a one-line or multi-line editor in an outlined frame and decides when its text is checked,
 * reported and replaced. A user's edit goes through onEdited(), which validates it and starts the
 * delayed report; fire() then emits it. The owner's values come the other way through showValue(),
 * which first asks keepsEdit() whether an unreported edit must stay. Both directions share the
 * dirty flag, the debouncer and the last given value. Texts too long to edit are kept whole beside
 * the editor, so reads must go through text(), not the editor.
 */
#include "components/OrvoTextField.h"

#include "components/Buttons.h"
#include "components/ElidedLabel.h"
#include "components/FieldWidth.h"
#include "components/IconPainter.h"
#include "components/OutlinedField.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace halix::ui {

namespace {
const QString kEditorStyle =
    QStringLiteral("QLineEdit, QPlainTextEdit { border: none; background: transparent; padding: 0; font-size: 16px; }");
} // namespace

// The line bounds are normalised first: a minimum below 1 becomes 1, and a maximum below the
// minimum is raised to it. A minimum of 3 with a maximum of 1 thus gives a multi-line editor of
// exactly 3 lines. Exactly one of m_line and m_multi is created and the other stays null, which
// the methods below test to pick the editor.
OrvoFieldBase::OrvoFieldBase(const Setup& s, QWidget* parent)
    : QWidget(parent),
      m_frame(new OutlinedField(this)),
      m_labelKey(s.label),
      m_translateLabel(s.translateLabel),
      m_mandatory(s.mandatory),
      m_validators(s.validators),
      m_maxLength(s.maxLength),
      m_minLines(std::max(1, s.minLines)),
      m_maxLines(std::max(std::max(1, s.minLines), s.maxLines)),
      m_alwaysValidate(s.alwaysValidate),
      m_fieldWidth(s.width),
      m_readOnly(s.readOnly)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    FieldWidth::apply(this, s.width);

    QWidget* editor = nullptr;
    if (m_maxLines > 1) {
        m_multi = new QPlainTextEdit(m_frame->box());
        m_multi->setStyleSheet(kEditorStyle);
        m_multi->setFont(appFont(16));
        m_multi->setReadOnly(s.readOnly);
        m_multi->setTabChangesFocus(true);
        m_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_multi->document()->setDocumentMargin(0);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            // This signal also fires when code sets the text, so setRawText() raises the flag to
            // keep such changes from counting as the user's edits.
            if (m_settingText)
                return;
            QString value = m_multi->toPlainText();
            // The plain text editor has no length limit of its own, so the excess is cut after the
            // fact. setRawText() silences the nested signal, leaving one onEdited() call, and the
            // cursor goes to the end because replacing the text resets it.
            if (m_maxLength && value.size() > *m_maxLength) {
                value.truncate(*m_maxLength);
                setRawText(value);
                m_multi->moveCursor(QTextCursor::End);
            }
            adjustLines();
            onEdited(value);
        });
        editor = m_multi;
    } else {
        m_line = new QLineEdit(m_frame->box());
        m_line->setStyleSheet(kEditorStyle);
        m_line->setFont(appFont(16));
        m_line->setReadOnly(s.readOnly);
        m_line->setFrame(false);
        if (s.obscureText)
            m_line->setEchoMode(QLineEdit::Password);
        if (s.maxLength)
            m_line->setMaxLength(*s.maxLength);
        // Unlike textChanged, textEdited is not emitted for setText(), so no guard flag is needed
        // here.
        connect(m_line, &QLineEdit::textEdited, this, [this](const QString& value) { onEdited(value); });
        // The label moves up for any text, however it came in.
        connect(m_line, &QLineEdit::textChanged, this, [this] { updateFloating(); });
        connect(m_line, &QLineEdit::returnPressed, this, [this] { onSubmit(); });
        editor = m_line;
    }
    editor->installEventFilter(this);
    if (m_multi)
        m_multi->viewport()->installEventFilter(this); // its drops and context menu
    editor->setEnabled(s.enabled);
    m_frame->box()->setEnabled(s.enabled);
    m_frame->row()->addWidget(editor, 1);

    if (s.obscureText && m_line) {
        m_reveal = new QToolButton(m_frame->box());
        m_reveal->setAutoRaise(true);
        m_reveal->setCheckable(true);
        m_reveal->setCursor(Qt::PointingHandCursor);
        m_reveal->setFixedSize(32, 32);
        m_reveal->setIconSize(QSize(20, 20));
        m_reveal->setIcon(tintedIcon(SVGIcon::incognito_mode, color(colors::midGrey), QSize(20, 20)));
        m_reveal->setToolTip(translate(QStringLiteral("shared.show_password")));
        m_reveal->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        connect(m_reveal, &QToolButton::toggled, this,
                [this](bool shown) { m_line->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
        m_frame->row()->addWidget(m_reveal);
    }
    for (QWidget* tail : s.tailWidgets) {
        // The frame's box becomes the parent, so it owns the tail widgets and deletes them with
        // itself.
        tail->setParent(m_frame->box());
        m_frame->row()->addWidget(tail, 0, Qt::AlignVCenter);
    }
    m_frame->setLabel(m_labelKey.isEmpty() ? QString() : (m_translateLabel ? translate(m_labelKey) : m_labelKey));
    if (m_multi)
        adjustLines();
}

QSize OrvoFieldBase::sizeHint() const
{
    return FieldWidth::hint(QWidget::sizeHint(), m_fieldWidth);
}

QString OrvoFieldBase::text() const
{
    if (m_whole)
        return *m_whole;
    return m_line ? m_line->text() : m_multi->toPlainText();
}

QString OrvoFieldBase::errorText() const
{
    return m_frame->error();
}

QString OrvoFieldBase::messageText() const
{
    return m_frame->message();
}

std::optional<QString> OrvoFieldBase::validate(const QString& value) const
{
    return firstFault(value, m_mandatory, m_validators);
}

void OrvoFieldBase::revalidate()
{
    // An untouched field stays without an error: an empty mandatory one shows none until the user
    // edits it or presses Enter, unless it is set to validate from the start.
    if (m_touched || m_alwaysValidate)
        m_errorKey = validate(text());
    else
        m_errorKey.reset();
    m_frame->setError(m_errorKey ? ui::translate(*m_errorKey) : QString());
    updateHelper();
}

void OrvoFieldBase::updateHelper()
{
    // The notice about an overlong text takes the place of the subclass's own helper text.
    m_frame->setHelper(m_whole ? ui::translate(QStringLiteral("field.text.too_long")) : helperText());
}

// Validation comes first because its result decides whether a report is scheduled. The field is
// marked dirty even when the text is refused, so that a refresh by the owner does not wipe out
// what the user must correct.
void OrvoFieldBase::onEdited(const QString& value)
{
    m_touched = true;
    m_dirty = true;
    revalidate();
    updateFloating();
    if (m_errorKey) {
        // A refused text is never reported, nor is an older text once this one was refused.
        m_debounce.cancel();
    } else if (isSignalConnected(QMetaMethod::fromSignal(&OrvoFieldBase::changed))) {
        // Each valid edit overwrites the pending text, so the report carries the latest one.
        m_pending = value;
        m_debounce.run([this] { fire(); });
    }
    Q_EMIT textEdited(value);
}

void OrvoFieldBase::onSubmit()
{
    // Enter counts as touching the field, so an empty mandatory field shows its error here instead
    // of being submitted.
    m_touched = true;
    revalidate();
    if (!m_errorKey)
        Q_EMIT submitted(text());
}

void OrvoFieldBase::flushPendingReport()
{
    if (!m_debounce.isPending())
        return;
    m_debounce.cancel();
    fire();
}

void OrvoFieldBase::fire()
{
    // The subclass records its state before the signal, and the dirty flag is cleared before it
    // too: a listener may call setValue() at once, and by then the flag must no longer hold its
    // value back.
    afterReport();
    m_dirty = false;
    Q_EMIT changed(m_pending);
}

void OrvoFieldBase::setRawText(const QString& value)
{
    const bool tooLong = value.size() > kEditableLength;
    // Set before the editor's text, because setText() triggers updateFloating(), which reads
    // text(). A text of 10000 characters is still editable; one of 12000 is kept here whole while
    // the editor gets its shortened start. A later short text clears this and restores the field's
    // own read-only setting.
    m_whole = tooLong ? std::optional<QString>(value) : std::nullopt;
    const QString shown = tooLong ? boundedText(value, kShownLength) : value;
    m_settingText = true;
    if (m_line) {
        m_line->setReadOnly(m_readOnly || tooLong);
        m_line->setText(shown);
    } else {
        m_multi->setReadOnly(m_readOnly || tooLong);
        m_multi->setPlainText(shown);
    }
    m_settingText = false;
}

bool OrvoFieldBase::keepsEdit(const QString& value) const
{
    const QWidget* editor = m_line ? static_cast<QWidget*>(m_line) : m_multi;
    // A refused edit has no report waiting, so only the dirty flag still marks it as unreported.
    const bool unreported = m_dirty || m_debounce.isPending();
    // The owner giving again the value the edit started from (a language change, another
    // holder) leaves the edit, refused or waiting, as typed.
    return unreported && (editor->hasFocus() || m_given == value);
}

void OrvoFieldBase::dropEdit()
{
    // A text already reported is the owner's, whether or not the owner gave it back.
    if (!m_dirty && !m_debounce.isPending())
        return;
    // The report and the flag must be cleared before showValue(), or keepsEdit() could keep the
    // very edit being dropped. Clearing the touched flag lets the revalidation there remove the
    // error.
    m_debounce.cancel();
    m_dirty = false;
    m_touched = false;
    showValue(m_given.value_or(QString()), std::nullopt);
}

void OrvoFieldBase::showValue(const QString& value, std::optional<int> cursor)
{
    if (keepsEdit(value))
        return;
    aboutToShow(value);
    m_given = value;
    // An identical text is not set again, which leaves the cursor and selection alone.
    if (value != text()) {
        setRawText(value);
        // A text is read from its start; one given while it is being typed in goes on at its end.
        const QWidget* editor = m_line ? static_cast<QWidget*>(m_line) : m_multi;
        const bool typing = editor->hasFocus() && !(m_line && m_line->isReadOnly());
        const qsizetype editable = m_whole ? 0 : value.size();
        const qsizetype fallback = typing ? editable : 0;
        // A requested position is limited to the text: 8 in a five-character value becomes 5. With
        // only the start of a long text shown, it is 0.
        const int position = int(std::clamp<qsizetype>(cursor.value_or(fallback), 0, editable));
        if (m_line) {
            m_line->setCursorPosition(position);
            m_showsStart = position == 0 && !m_line->hasFocus();
        } else {
            QTextCursor c = m_multi->textCursor();
            c.setPosition(position);
            m_multi->setTextCursor(c);
            adjustLines();
        }
    }
    m_dirty = false;
    revalidate();
    updateFloating();
}

void OrvoFieldBase::updateFloating()
{
    QWidget* editor = m_line ? static_cast<QWidget*>(m_line) : m_multi;
    m_frame->setFloating(!text().isEmpty() || editor->hasFocus());
}

void OrvoFieldBase::adjustLines()
{
    if (!m_multi)
        return;
    const int lineHeight = QFontMetrics(m_multi->font()).lineSpacing();
    int lines = 0;
    // Each paragraph counts its wrapped lines, and at least one when it is empty or not laid out
    // yet. With a maximum of 5 and a line height of 20, seven lines give 5 * 20 + 4 = 104 pixels
    // and the rest scrolls.
    for (QTextBlock block = m_multi->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = std::clamp(lines, m_minLines, m_maxLines);
    m_multi->setFixedHeight(lines * lineHeight + 4);
}

// Builds the text the paste would produce without touching the editor. False means nothing was
// changed and the editor should handle the paste itself.
bool OrvoFieldBase::takeLongPaste(const QString& pasted)
{
    const bool editable = m_line ? !m_line->isReadOnly() : !m_multi->isReadOnly();
    if (!editable || m_whole)
        return false;
    QString value;
    if (m_line) {
        const qsizetype start = m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
        // With "cd" selected in "abcdef", pasting "X" joins "ab", "X" and "ef". Without a
        // selection the length is 0 and the paste goes in at the cursor.
        value = m_line->text().left(start) + pasted + m_line->text().mid(start + m_line->selectionLength());
    } else {
        const QTextCursor cursor = m_multi->textCursor();
        const QString current = m_multi->toPlainText();
        value = current.left(cursor.selectionStart()) + pasted + current.mid(cursor.selectionEnd());
    }
    if (m_maxLength && value.size() > *m_maxLength)
        value.truncate(*m_maxLength);
    // The pasted text is tested as well: with a maximum length of 100, a paste of 50000 characters
    // leaves a short value, but the editor would still have to take in all of it.
    if (value.size() <= kEditableLength && pasted.size() <= kEditableLength)
        return false;
    setRawText(value);
    const int cursor = m_whole ? 0 : int(value.size());
    if (m_line) {
        m_line->setCursorPosition(cursor);
    } else {
        QTextCursor at = m_multi->textCursor();
        at.setPosition(cursor);
        m_multi->setTextCursor(at);
        adjustLines();
    }
    // setRawText() raises no edit of its own, so this one is passed on by hand.
    onEdited(value);
    return true;
}

void OrvoFieldBase::pasteClipboard()
{
    if (takeLongPaste(QGuiApplication::clipboard()->text()))
        return;
    if (m_line)
        m_line->paste();
    else
        m_multi->paste();
}

bool OrvoFieldBase::eventFilter(QObject* watched, QEvent* event)
{
    // A paste that makes the text too long to edit is taken as the value: the editor would lay
    // it out whole first.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) &&
        takeLongPaste(QGuiApplication::clipboard()->text()))
        return true;
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData()->hasText() && takeLongPaste(drop->mimeData()->text())) {
            // The event is swallowed here, so the drop has to be accepted explicitly for its
            // source to see it as done.
            drop->acceptProposedAction();
            return true;
        }
    }
    if (event->type() == QEvent::ContextMenu) {
        QMenu* menu = m_line ? m_line->createStandardContextMenu() : m_multi->createStandardContextMenu();
        // The menu's standard paste action is cut off from the editor and sent through
        // pasteClipboard(), so that it gets the same length check as the keyboard. A menu without
        // that action is shown as it is.
        if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
            disconnect(paste, &QAction::triggered, nullptr, nullptr);
            connect(paste, &QAction::triggered, this, [this] { pasteClipboard(); });
        }
        // popup() returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        m_frame->setFocused(event->type() == QEvent::FocusIn);
        updateFloating();
        if (m_line && watched == m_line && !m_line->isReadOnly()) {
            // Left, the field shows its text from the start; entered again, it is typed on at
            // the end (a click or a tab places the cursor or selects as usual).
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (event->type() == QEvent::FocusOut) {
                // Switching windows or opening a popup does not count as leaving the field, so the
                // cursor stays where the user was typing.
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                    m_line->setCursorPosition(0);
                    m_showsStart = true;
                }
            } else {
                if (m_showsStart && reason != Qt::MouseFocusReason && reason != Qt::TabFocusReason &&
                    reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
                    m_line->end(false);
                m_showsStart = false;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OrvoFieldBase::setLabelText(const QString& text)
{
    m_labelKey = text;
    m_translateLabel = false;
    m_frame->setLabel(text);
}

void OrvoFieldBase::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_frame->setLabel(m_labelKey.isEmpty() ? QString()
                                               : (m_translateLabel ? ui::translate(m_labelKey) : m_labelKey));
        if (m_reveal)
            m_reveal->setToolTip(ui::translate(QStringLiteral("shared.show_password")));
        // The error is stored as a translation key, so a language change can show it anew without
        // running the validators again.
        m_frame->setError(m_errorKey ? ui::translate(*m_errorKey) : QString());
        updateHelper();
    }
    QWidget::changeEvent(event);
}

OrvoTextField::OrvoTextField(const std::optional<QString>& value, const Options& o, QWidget* parent)
    : OrvoFieldBase(Setup{o, false}, parent)
{
    setValue(value);
}

OrvoTextField* OrvoTextField::Standard(const std::optional<QString>& value, const QString& label, Options options,
                                       QWidget* parent)
{
    options.label = label;
    if (options.mandatory && options.validators.isEmpty())
        options.validators = {mandatoryValidator()};
    return new OrvoTextField(value, options, parent);
}

OrvoTextField* OrvoTextField::PasswordWithRefresh(const std::optional<QString>& value, const QString& label,
                                                  bool isMandatory, QWidget* parent)
{
    Options options;
    options.label = label;
    options.readOnly = true;
    options.obscureText = true;
    if (isMandatory)
        options.validators = {mandatoryValidator()};
    // Created without a parent; the field's constructor adopts it with the other tail widgets,
    // after the reveal button.
    auto* refresh = new ActionWidget(SVGIcon::lock_rotation, color(colors::primary), {}, nullptr, 24, 4);
    options.tailWidgets = {refresh};
    auto* field = new OrvoTextField(value, options, parent);
    connect(refresh, &ActionWidget::tapped, field, &OrvoTextField::refreshRequested);
    return field;
}

void OrvoTextField::setValue(const std::optional<QString>& value)
{
    showValue(value.value_or(QString()), m_cursor);
}

void OrvoTextField::afterReport()
{
    // The cursor is remembered at the moment of the report. If the owner answers with an altered
    // text, setValue() passes this position on, so the cursor does not jump while the user types.
    if (m_line)
        m_cursor = m_line->cursorPosition();
    else
        m_cursor = m_multi->textCursor().position();
}

} // namespace halix::ui
