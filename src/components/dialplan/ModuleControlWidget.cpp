/*
 * Turns the abstract controls of a module form into widgets. create() picks a class by the
 * control's kind; the class builds its widget once, and later update() calls only push new values
 * into it through show(). What cannot be changed after building is compared by fits() and
 * sameShape(), and a difference there calls for a new widget. Edits leave as the changed signal
 * with the control's id. A group holds further controls and passes their reports up under their
 * own ids, so a form can nest to any depth.
 */
#include "components/dialplan/ModuleControlWidget.h"

#include "components/AppTheme.h"

#include "components/Buttons.h"
#include "components/DiscardWidget.h"
#include "components/ElidedLabel.h"
#include "components/FlowLayout.h"
#include "components/IconPainter.h"
#include "components/Kit.h"
#include "components/LanguagePicker.h"
#include "components/MultiDateCalendar.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoSwitch.h"
#include "components/OrvoTextField.h"
#include "components/OutlinedField.h"
#include "components/PlainScrollArea.h"
#include "components/music/MusicPicker.h"
#include "controllers/music/MusicController.h"
#include "models/dialplan/form/FormDate.h"
#include "utils/dialplan/ModuleFormText.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHeaderView>
#include <QLayout>
#include <QSet>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace halix::ui {

namespace {

// The entries of a choice as the combobox lists them, in the language in effect.
QList<std::pair<QString, ComboboxValue>> comboboxValues(const QList<ControlEntry>& entries)
{
    QList<std::pair<QString, ComboboxValue>> values;
    values.reserve(entries.size());
    for (const ControlEntry& entry : entries)
        values.append({entry.key, ComboboxValue::Simple(ModuleFormText::resolve(entry.text))});
    return values;
}

constexpr int kNarrowWidth = 120;
// A choice in a tight row still shows a text of this width whole.
constexpr int kWholeEntryCap = 160;

// The width of a field, narrow for short keys.
int fieldWidth(const ModuleControl& control)
{
    return control.look.narrow ? kNarrowWidth : 450;
}

// A narrow field keeps its width in a tight row: the fields beside it give way.
void keepNarrow(QWidget* field, const ModuleControl& control)
{
    if (control.look.narrow)
        field->setMinimumWidth(kNarrowWidth);
}

// The kit field's options for a text control: every option the control sets reaches the
// field here. Enabled and visible follow the control at each update instead.
OrvoTextField::Options textFieldOptions(const ModuleControl& control)
{
    OrvoTextField::Options options;
    options.label = control.label;
    options.translateLabel = control.translateLabel;
    options.width = fieldWidth(control);
    options.obscureText = control.secret;
    options.mandatory = control.mandatory;
    options.validators = control.validators;
    // Zero or less means no limit, so the option stays unset.
    if (control.maxLength > 0)
        options.maxLength = control.maxLength;
    options.minLines = control.lines;
    options.maxLines = control.lines;
    return options;
}

// The options a text field was made with, as far as they compare; a control whose options
// differ gets a new field. Checks compare by count: a control keeps its checks.
struct TextShape
{
    QString label;
    bool translateLabel;
    int width;
    bool readOnly;
    bool obscureText;
    bool mandatory;
    qsizetype validators;
    std::optional<int> maxLength;
    int minLines;
    int maxLines;

    explicit TextShape(const OrvoTextField::Options& o)
        : label(o.label),
          translateLabel(o.translateLabel),
          width(o.width),
          readOnly(o.readOnly),
          obscureText(o.obscureText),
          mandatory(o.mandatory),
          validators(o.validators.size()),
          maxLength(o.maxLength),
          minLines(o.minLines),
          maxLines(o.maxLines)
    {}
    // Compares member by member, so an option copied into this struct counts without further code,
    // while one left out could change and the old field would stay.
    friend bool operator==(const TextShape&, const TextShape&) = default;
};

class TextControl : public ModuleControlWidget
{
public:
    TextControl(const ModuleControl& control, QWidget* parent)
        : ModuleControlWidget(control, makeField(control, parent)), m_shape(textFieldOptions(control))
    {
        connect(field(), &OrvoFieldBase::changed, this,
                [this](const QString& text) { emit changed(m_id, ControlValue(text)); });
    }

protected:
    void show(const ModuleControl& control) override { field()->setValue(control.value); }
    bool sameShape(const ModuleControl& control) const override
    {
        return TextShape(textFieldOptions(control)) == m_shape;
    }

private:
    static OrvoTextField* makeField(const ModuleControl& control, QWidget* parent)
    {
        auto* field = new OrvoTextField(control.value, textFieldOptions(control), parent);
        keepNarrow(field, control);
        return field;
    }
    OrvoTextField* field() const { return static_cast<OrvoTextField*>(m_widget.data()); }

    TextShape m_shape;
};

// A single choice from a list of keys. The box starts without entries and show() fills it, giving
// it new ones only when they differ from those last shown.
class ChoiceControl : public ModuleControlWidget
{
public:
    using Box = OrvoCombobox<QString>;

    ChoiceControl(const ModuleControl& control, QWidget* parent)
        : ModuleControlWidget(control, makeBox(control, parent)), m_search(control.search), m_look(control.look)
    {
        connect(box(), &ComboboxField::changed, this, [this] {
            // A box without a value reports nothing, so an unset box writes no key.
            if (const auto& key = box()->value())
                emit changed(m_id, ControlValue(*key));
        });
    }

protected:
    void show(const ModuleControl& control) override
    {
        auto values = comboboxValues(control.entries);
        // The first show sizes the box even when it has no entries.
        if (!m_values || !sameValues(values, *m_values)) {
            box()->setValues(values);
            m_values = std::move(values);
            // Squeezed in a row, the box still shows its longest entry whole when that is short.
            int minimum = std::min(kWholeEntryCap, box()->widthForWidestEntry());
            // A widest entry of 90 px gives a minimum of 90, raised to 120 in a narrow field; one
            // of 300 px is held at 160.
            if (m_look.narrow)
                minimum = std::max(minimum, kNarrowWidth);
            // The minimum may not exceed the box's own maximum, or the maximum would no longer
            // hold.
            box()->setMinimumWidth(std::min(box()->maximumWidth(), minimum));
        }
        box()->setValue(control.value);
        // A stored value that is missing from the entries is still shown, as the control's own
        // text or else as the bare key, so the user sees what the module holds.
        if (!control.entry(control.value))
            box()->showText(control.ownText ? ModuleFormText::resolve(*control.ownText) : control.value);
    }
    bool sameShape(const ModuleControl& control) const override
    {
        // Search and look go into the box when it is made, so a change in either needs a new one.
        return control.search == m_search && control.look == m_look;
    }

private:
    static Box* makeBox(const ModuleControl& control, QWidget* parent)
    {
        return Box::Standard({}, control.label, std::nullopt, control.translateLabel, fieldWidth(control),
                             control.search, parent);
    }
    Box* box() const { return static_cast<Box*>(m_widget.data()); }

    bool m_search;
    ControlLook m_look;
    std::optional<Box::Values> m_values; // the entries shown
};

// An on/off switch that reports the new state as a bool. Its label is fixed at building, which
// fits() already checks, so it has no shape of its own to compare.
class SwitchControl : public ModuleControlWidget
{
public:
    SwitchControl(const ModuleControl& control, QWidget* parent)
        : ModuleControlWidget(control, new OrvoSwitch(control.label, control.checked, control.translateLabel, false,
                                                      control.enabled, parent))
    {
        connect(static_cast<OrvoSwitch*>(m_widget.data()), &OrvoSwitch::toggled, this,
                [this](bool on) { emit changed(m_id, ControlValue(on)); });
    }

protected:
    void show(const ModuleControl& control) override
    {
        static_cast<OrvoSwitch*>(m_widget.data())->setValue(control.checked);
    }
};

// Several choices from one list; a change reports the complete selection, so the receiver needs no
// earlier state.
class MultipleChoiceControl : public ModuleControlWidget
{
public:
    using Box = OrvoMultiCombobox<QString>;

    MultipleChoiceControl(const ModuleControl& control, QWidget* parent)
        : ModuleControlWidget(control, new Box(control.label, {}, {}, control.search, parent)), m_search(control.search)
    {
        connect(box(), &ComboboxField::changed, this,
                [this] { emit changed(m_id, ControlValue(QStringList(box()->selected()))); });
    }

protected:
    void show(const ModuleControl& control) override
    {
        auto values = comboboxValues(control.entries);
        // The box is made without entries and m_values starts empty, so a control with no entries
        // needs no call here.
        if (!sameValues(values, m_values)) {
            box()->setValues(values);
            m_values = std::move(values);
        }
        // Equal size and each key contained counts as the same, whatever the order: with b, a
        // shown and a, b in the control, both tests hold and the box is left alone.
        const QList<QString>& shown = box()->selected();
        const bool same =
            shown.size() == control.selected.size() &&
            std::all_of(shown.begin(), shown.end(), [&](const QString& k) { return control.selected.contains(k); });
        if (!same)
            box()->setSelected(control.selected);
    }
    bool sameShape(const ModuleControl& control) const override { return control.search == m_search; }

private:
    Box* box() const { return static_cast<Box*>(m_widget.data()); }

    bool m_search;
    QList<std::pair<QString, ComboboxValue>> m_values; // the entries shown
};

// Picks a piece of music. The control's value is only its name, so show() looks the music up by
// name, and an empty string stands for none in both directions.
class MusicControl : public ModuleControlWidget
{
public:
    MusicControl(state::Container& container, const ModuleControl& control, QWidget* parent)
        : ModuleControlWidget(control, new MusicPicker(container, control.label, std::nullopt, parent)),
          m_root(container)
    {
        connect(picker(), &MusicPicker::changed, this, [this] {
            const auto music = picker()->value();
            emit changed(m_id, ControlValue(music ? music->name : QString()));
        });
    }

protected:
    void show(const ModuleControl& control) override
    {
        picker()->setValue(control.value.isEmpty() ? std::nullopt
                                                   : MusicController::getMusicFromName(m_root, control.value));
    }

private:
    MusicPicker* picker() const { return static_cast<MusicPicker*>(m_widget.data()); }

    state::Container& m_root;
};

// Picks a language among those the entries name. The set is fixed in the picker, so the control
// keeps the entry keys, order included, to tell when a new picker is due.
class LanguageControl : public ModuleControlWidget
{
public:
    LanguageControl(const ModuleControl& control, QWidget* parent)
        : ModuleControlWidget(control, makePicker(control, parent)), m_keys(keysOf(control))
    {
        connect(picker(), &ComboboxField::changed, this,
                [this] { emit changed(m_id, ControlValue(languageName(picker()->language()))); });
    }

protected:
    void show(const ModuleControl& control) override
    {
        // A value that names no known language leaves the picker on the one it shows.
        if (auto language = fromLanguageName(control.value))
            picker()->setLanguage(*language);
    }
    bool sameShape(const ModuleControl& control) const override { return keysOf(control) == m_keys; }

private:
    static QStringList keysOf(const ModuleControl& control)
    {
        QStringList keys;
        for (const ControlEntry& entry : control.entries)
            keys.append(entry.key);
        return keys;
    }
    static LanguagePicker* makePicker(const ModuleControl& control, QWidget* parent)
    {
        QList<Language> languages;
        for (const ControlEntry& entry : control.entries)
            if (auto language = fromLanguageName(entry.key))
                languages.append(*language);
        // The picker starts on the control's own language, else on the first one offered, else on
        // French, so it has a language even when neither the value nor the entries name one.
        const Language first = fromLanguageName(control.value).value_or(languages.value(0, Language::fr));
        const bool compact = control.look.narrow; // flags only
        return new LanguagePicker(first, control.label, languages, compact, parent);
    }
    LanguagePicker* picker() const { return static_cast<LanguagePicker*>(m_widget.data()); }

    QStringList m_keys;
};

// A button that reports a press. Its widget may be the button itself or a line that centres it, so
// the real button is kept in a property of the outer widget.
class ButtonControl : public ModuleControlWidget
{
public:
    ButtonControl(const ModuleControl& control, QWidget* parent)
        : ModuleControlWidget(control, makeButton(control, parent)), m_look(control.look)
    {
        QWidget* button = m_widget->property("button").value<QWidget*>();
        auto report = [this] { emit changed(m_id, ControlValue(std::monostate{})); };
        // makeButton() builds just these two types, so what is not an ActionWidget can be cast to
        // the labelled one without a test.
        if (auto* icon = qobject_cast<ActionWidget*>(button))
            connect(icon, &ActionWidget::tapped, this, report);
        else
            connect(static_cast<LabeledActionButton*>(button), &LabeledActionButton::tapped, this, report);
    }

protected:
    // Label, icon and tone are fixed when the button is made; fits() and sameShape() see a change
    // in them, so nothing is left to update.
    void show(const ModuleControl&) override {}
    bool sameShape(const ModuleControl& control) const override { return control.look == m_look; }

private:
    static QColor toneColor(ControlLook::Tone tone)
    {
        switch (tone) {
        case ControlLook::Tone::Danger:
            return color(colors::error);
        case ControlLook::Tone::Success:
            return color(colors::success);
        case ControlLook::Tone::Plain:
            break;
        }
        return color(colors::primary);
    }

    // An icon alone is an icon button; a centred button sits in a line of its own.
    static QWidget* makeButton(const ModuleControl& control, QWidget* parent)
    {
        const QColor tint = toneColor(control.look.tone);
        QWidget* button = nullptr;
        if (control.look.icon && control.label.isEmpty())
            button = new ActionWidget(*control.look.icon, tint, {}, nullptr);
        else
            button = new LabeledActionButton(control.label, control.translateLabel, control.look.icon, tint);
        QWidget* outer = button;
        if (control.look.centered) {
            outer = new QWidget;
            auto* line = new QHBoxLayout(outer);
            line->setContentsMargins(0, 0, 0, 0);
            line->addStretch();
            line->addWidget(button);
            line->addStretch();
        }
        // The parent goes to the outermost widget, since a centred button already belongs to its
        // line.
        outer->setParent(parent);
        outer->setProperty("button", QVariant::fromValue(button));
        return outer;
    }

    ControlLook m_look;
};

// A calendar marking the control's dates; a click reports the day's text.
class CalendarControl : public ModuleControlWidget
{
public:
    CalendarControl(const ModuleControl& control, QWidget* parent)
        : ModuleControlWidget(control, new MultiDateCalendar(control.firstDate, control.lastDate, parent)),
          m_first(control.firstDate),
          m_last(control.lastDate)
    {
        connect(calendar(), &MultiDateCalendar::toggled, this,
                [this](QDate date) { emit changed(m_id, ControlValue(FormDate::text(date))); });
    }

protected:
    void show(const ModuleControl& control) override
    {
        QList<QDate> dates;
        dates.reserve(control.selected.size());
        for (const QString& text : control.selected)
            if (const QDate date = FormDate::parse(text); date.isValid())
                dates.append(date);
        calendar()->setMarkedDates(dates);
    }
    bool sameShape(const ModuleControl& control) const override
    {
        // The range is given to the calendar only when it is made, so a new first or last date
        // needs a new calendar.
        return control.firstDate == m_first && control.lastDate == m_last;
    }

private:
    MultiDateCalendar* calendar() const { return static_cast<MultiDateCalendar*>(m_widget.data()); }

    QDate m_first;
    QDate m_last;
};

// The frame of a framed list: as wide as its rows when there is room, narrower in a narrow parent.
class ListFrame : public QFrame
{
public:
    using QFrame::QFrame;
    void setPreferredWidth(int width)
    {
        // An unchanged width returns early, since updateGeometry() makes the parent lay itself out
        // again.
        if (width == m_preferredWidth)
            return;
        m_preferredWidth = width;
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        const QSize natural = QFrame::sizeHint();
        return {std::max(natural.width(), m_preferredWidth), natural.height()};
    }

private:
    int m_preferredWidth = 0;
};

// Fields side by side in equal shares while each share shows its field's label whole, else one
// under the other; each field is at most as wide as its own maximum.
class FieldRow : public QLayout
{
public:
    FieldRow(QWidget* parent, int spacing, int stackedSpacing)
        : QLayout(parent), m_spacing(spacing), m_stackedSpacing(stackedSpacing)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    ~FieldRow() override
    {
        // A QLayout must delete its own items; their widgets belong to the parent widget and stay.
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem* item) override
    {
        m_items.append(item);
        invalidate();
    }
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        // Null past the end is what stops loops that call takeAt(0) until nothing is left.
        if (index < 0 || index >= m_items.size())
            return nullptr;
        invalidate();
        return m_items.takeAt(index);
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // Measures with the same code that places, but without moving anything, so height and
    // placement cannot disagree.
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override
    {
        // The fields can be stacked, so the widest single one sets the minimum width; the true
        // height for a width comes from heightForWidth().
        QSize size;
        for (const QLayoutItem* item : shown())
            size = size.expandedTo(item->minimumSize());
        return size;
    }
    QSize sizeHint() const override
    {
        int width = 0;
        int height = 0;
        for (const QLayoutItem* item : shown()) {
            // The gap is added from the second field on: hints of 100 and 200 with a gap of 8 give
            // 308.
            width += item->sizeHint().width() + (width > 0 ? m_spacing : 0);
            height = std::max(height, item->sizeHint().height());
        }
        return {width, height};
    }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        place(rect, true);
    }

private:
    QList<QLayoutItem*> shown() const
    {
        // Items of hidden widgets count as empty, so they take no share and no gap.
        QList<QLayoutItem*> items;
        for (QLayoutItem* item : m_items)
            if (!item->isEmpty())
                items.append(item);
        return items;
    }

    // The width an item needs: its minimum, and its field's label whole.
    static int needed(const QLayoutItem* item)
    {
        int width = item->minimumSize().width();
        if (QWidget* widget = item->widget())
            if (auto* field = widget->findChild<OutlinedField*>())
                width = std::max(width, field->widthForWholeLabel());
        return width;
    }

    static int heightAt(const QLayoutItem* item, int width)
    {
        return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    }

    // Places the visible items in rect, or only measures when apply is false, and returns the
    // height used in either case. Fields stand side by side only if every one fits its share; a
    // single one that does not sends them all under each other.
    int place(const QRect& rect, bool apply) const
    {
        const QList<QLayoutItem*> items = shown();
        if (items.isEmpty())
            return 0;
        const int n = int(items.size());
        // Two fields in 416 px with a gap of 8 get (416 - 8) / 2 = 204 each; if one needs 210,
        // they stack.
        const int share = (rect.width() - (n - 1) * m_spacing) / n;
        const bool sideBySide =
            std::all_of(items.begin(), items.end(), [&](const QLayoutItem* item) { return needed(item) <= share; });
        if (sideBySide) {
            int height = 0;
            // The tallest field sets the line's height, and it must be known before the shorter
            // ones can be centred against it.
            for (const QLayoutItem* item : items)
                height = std::max(height, heightAt(item, std::min(share, item->maximumSize().width())));
            int x = rect.left();
            for (QLayoutItem* item : items) {
                const int width = std::min(share, item->maximumSize().width());
                const int own = heightAt(item, width);
                if (apply)
                    item->setGeometry(QRect(x, rect.top() + (height - own) / 2, width, own));
                // Moves on by the share and not by the field's width, so a field held at its
                // maximum does not pull the next column to the left.
                x += share + m_spacing;
            }
            return height;
        }
        int y = rect.top();
        for (QLayoutItem* item : items) {
            const int width = std::min(rect.width(), item->maximumSize().width());
            const int own = heightAt(item, width);
            if (apply)
                item->setGeometry(QRect(rect.left(), y, width, own));
            y += own + m_stackedSpacing;
        }
        // The loop adds a gap after the last field too, which is taken off here: heights 40 and 50
        // with a gap of 16 end at 122, less 16 is 106.
        return y - m_stackedSpacing - rect.top();
    }

    QList<QLayoutItem*> m_items;
    int m_spacing;
    int m_stackedSpacing;
};

// True when each of `controls` is drawn in an outlined field.
bool allFields(const QList<ModuleControl>& controls)
{
    // An empty list would pass all_of(), so it is ruled out first.
    return !controls.isEmpty() && std::all_of(controls.begin(), controls.end(), [](const ModuleControl& control) {
        return control.kind == ControlKind::Text || control.kind == ControlKind::Choice ||
               control.kind == ControlKind::Music;
    });
}

// The height of a one-line field, which an empty framed list keeps.
int fieldHeight()
{
    // Measures a throwaway field; it is polished first, so that the hint counts the style and font
    // in effect.
    OrvoTextField probe(QString(), OrvoTextField::Options{});
    probe.ensurePolished();
    return probe.sizeHint().height();
}

// A row (side by side) or a row list (one under the other) of controls. A framed list stands
// in a frame, scrolling when it has a fixed height.
class GroupControl : public ModuleControlWidget
{
public:
    // The frame's margin on each side; with the vertical scroll bar beside the rows.
    static constexpr int kFrameMargin = 8;
    static constexpr int kFrameChrome = 2 * kFrameMargin + 24;
    // Between the rows of a list, and between the controls of a row.
    static constexpr int kSpacing = 16;
    static constexpr int kRowSpacing = 8;

    GroupControl(state::Container& container, const ModuleControl& control, QWidget* parent)
        : ModuleControlWidget(control, makeOuter(control, parent)), m_root(container), m_look(control.look)
    {
        // For an unframed group the inner widget is the outer one itself; for a framed one it is
        // the widget inside the frame that holds the rows.
        m_inner = m_widget->property("inner").value<QWidget*>();
        const bool sideBySide = control.kind == ControlKind::Row && !control.look.vertical;
        // A wrapping row made up of fields alone gets equal columns or a stack; other wrapping
        // rows flow, and everything else uses a plain box layout. The new layout attaches itself
        // to m_inner, which owns it.
        if (sideBySide && control.look.wraps && allFields(control.children)) {
            new FieldRow(m_inner, kRowSpacing, kSpacing);
            return;
        }
        if (sideBySide && control.look.wraps) {
            // The free room of a line goes between and beside its controls, which stand at least
            // the row's spacing apart.
            auto* flow = new FlowLayout(m_inner, FlowLayout::Spread::SpaceEvenly, 0, kRowSpacing / 2);
            flow->setGap(kRowSpacing);
            return;
        }
        auto* layout = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout(m_inner))
                                  : static_cast<QBoxLayout*>(new QVBoxLayout(m_inner));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(sideBySide ? kRowSpacing : kSpacing);
    }

    QWidget* find(const QString& id) const override
    {
        // The group's own id gives its outer widget, frame included; otherwise the search goes
        // down through nested groups.
        if (id == m_id)
            return m_widget;
        for (const auto& child : m_children)
            if (QWidget* found = child->find(id))
                return found;
        return nullptr;
    }

protected:
    void show(const ModuleControl& control) override
    {
        // A child's report goes up with the child's id, not the group's, so however deep a control
        // lies, the form learns which one changed.
        const bool relay = reconcile(m_root, control.children, m_order, m_children, m_inner.data(),
                                     [this](const QString& id, const ControlValue& value) { emit changed(id, value); });
        if (relay) {
            // relayout() empties the layout, earlier stretch included, so the stretch is added
            // again below and never piles up.
            relayout(m_inner->layout(), m_order, m_children);
            // In a box of a fixed height the rows stack from the top at their own height; the
            // room left stays below them.
            if (m_look.framed && m_look.height > 0)
                if (auto* column = qobject_cast<QVBoxLayout*>(m_inner->layout()))
                    column->addStretch();
        }
        // A framed list is as wide as its rows (a scrolling one scrolls only up and down), and
        // at least as wide as a field and as high as one, so that an empty one still takes its
        // line; narrower only as its parent allows.
        if (m_look.framed) {
            const int chrome = m_look.height > 0 ? kFrameChrome : 2 * kFrameMargin;
            m_inner->setMinimumHeight(m_order.isEmpty() ? fieldHeight() : 0);
            // The cast holds because makeOuter() makes a ListFrame for each framed look, and
            // sameShape() keeps a control of another look out.
            static_cast<ListFrame*>(m_widget.data())
                ->setPreferredWidth(std::max(m_inner->sizeHint().width(), kFieldWidth) + chrome);
            // The rows cannot be scrolled sideways, so the frame must not get narrower than they
            // can.
            m_widget->setMinimumWidth(m_inner->minimumSizeHint().width() + chrome);
        }
    }
    bool sameShape(const ModuleControl& control) const override { return control.look == m_look; }

private:
    // Returns the outer widget and leaves the one for the rows in its property, since the base
    // class takes a single widget and the constructor needs both.
    static QWidget* makeOuter(const ModuleControl& control, QWidget* parent)
    {
        if (!control.look.framed) {
            auto* plain = new QWidget(parent);
            plain->setProperty("inner", QVariant::fromValue(plain));
            return plain;
        }
        auto* frame = new ListFrame(parent);
        frame->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(kFrameMargin, kFrameMargin, kFrameMargin, kFrameMargin);
        auto* inner = new QWidget;
        // A fixed height needs a scroller for rows that do not fit; without one the frame grows
        // with its rows.
        if (control.look.height > 0) {
            frame->setFixedHeight(control.look.height);
            auto* scroller = new PlainScrollArea(inner, PlainScrollArea::Axes::VerticalOnly, frame);
            layout->addWidget(scroller);
        } else {
            layout->addWidget(inner);
        }
        frame->setProperty("inner", QVariant::fromValue(inner));
        return frame;
    }

    state::Container& m_root;
    ControlLook m_look;
    QPointer<QWidget> m_inner;
    QList<QString> m_order;
    Map m_children;
};

// The check table prefers the width of a field; its heading keeps the rounded corners.
class CheckTable : public QTableWidget
{
public:
    explicit CheckTable(QWidget* parent) : QTableWidget(parent) { roundHeadingCorners(*this); }
    QSize sizeHint() const override { return {kFieldWidth, QTableWidget::sizeHint().height()}; }
};

// A table of check boxes: the row texts, then one check column per entry under its icon.
// Rows are known by position; a check reports the id of its switch.
class TableControl : public ModuleControlWidget
{
public:
    static constexpr int kHeight = 260;
    static constexpr int kMinimumWidth = 240;

    TableControl(const ModuleControl& control, QWidget* parent) : ModuleControlWidget(control, new CheckTable(parent))
    {
        QTableWidget* t = table();
        t->setFixedHeight(kHeight);
        t->setMaximumWidth(kFieldWidth);
        t->setMinimumWidth(kMinimumWidth);
        t->setSelectionMode(QAbstractItemView::NoSelection);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->verticalHeader()->hide();
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // itemChanged also comes for texts; a cell that holds no id, such as the first column's,
        // is passed over.
        QObject::connect(t, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            const QString id = item->data(Qt::UserRole).toString();
            if (!id.isEmpty())
                emit changed(id, ControlValue(item->checkState() == Qt::Checked));
        });
    }

    QWidget* find(const QString& id) const override
    {
        // A check box is part of the table and has no widget of its own, so its id leads to the
        // whole table.
        return id == m_id || m_ids.contains(id) ? m_widget.data() : nullptr;
    }

protected:
    void show(const ModuleControl& control) override
    {
        QTableWidget* t = table();
        // Filling the cells would emit itemChanged and come back as edits by the user; the blocker
        // lasts until show() returns by either way out.
        const QSignalBlocker blocker(t);
        const int columns = int(control.entries.size()) + 1;
        if (t->columnCount() != columns) {
            t->setColumnCount(columns);
            for (int c = 1; c < columns; ++c)
                t->setColumnWidth(c, 56);
            // Column 0 takes the width that the 56 px check columns leave; its mode can be set
            // only once the column exists.
            t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        }
        setHeader(0, QIcon(), translate(control.label));
        for (int c = 1; c < columns; ++c) {
            const ControlEntry& entry = control.entries[c - 1];
            const QIcon icon = entry.icon ? tintedIcon(*entry.icon, color(colors::lightGrey), QSize(20, 20)) : QIcon();
            setHeader(c, icon, ModuleFormText::resolve(entry.text));
        }
        m_ids.clear();
        if (control.children.isEmpty()) {
            t->setRowCount(1);
            cell(0, 0)->setText(translate(QStringLiteral("shared.no_data")));
            for (int c = 1; c < columns; ++c) {
                QTableWidgetItem* item = cell(0, c);
                // Cells may be left from a fuller table: without an id they report nothing, and an
                // invalid check state removes the box.
                item->setData(Qt::UserRole, QString());
                item->setData(Qt::CheckStateRole, QVariant());
            }
            return;
        }
        t->setRowCount(int(control.children.size()));
        for (int r = 0; r < control.children.size(); ++r) {
            const ModuleControl& row = control.children[r];
            QTableWidgetItem* text = cell(r, 0);
            // A member's name is a record's text: the cell lays out its bounded start.
            if (const QString shown = boundedText(row.label); text->text() != shown)
                text->setText(shown);
            for (int c = 1; c < columns; ++c) {
                QTableWidgetItem* item = cell(r, c);
                // A row may have fewer checks than there are columns: with three entries and two
                // checks, column 3 looks for index 2, finds none and is cleared.
                const ModuleControl* check = c - 1 < row.children.size() ? &row.children[c - 1] : nullptr;
                if (!check) {
                    item->setData(Qt::UserRole, QString());
                    item->setData(Qt::CheckStateRole, QVariant());
                    continue;
                }
                m_ids.insert(check->id);
                item->setData(Qt::UserRole, check->id);
                item->setFlags(check->enabled ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
                const Qt::CheckState state = check->checked ? Qt::Checked : Qt::Unchecked;
                // A new cell has no check state, yet checkState() reads it as unchecked; without
                // the null test an unchecked box would never be drawn.
                if (item->data(Qt::CheckStateRole).isNull() || item->checkState() != state)
                    item->setCheckState(state);
            }
        }
    }

private:
    QTableWidget* table() const { return static_cast<QTableWidget*>(m_widget.data()); }

    // Makes the item on first use; the table owns it from setItem() on. It starts out enabled but
    // not checkable, which suits the text column.
    QTableWidgetItem* cell(int row, int column) const
    {
        QTableWidgetItem* item = table()->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled);
            table()->setItem(row, column, item);
        }
        return item;
    }

    void setHeader(int column, const QIcon& icon, const QString& text)
    {
        QTableWidgetItem* item = table()->horizontalHeaderItem(column);
        if (!item) {
            item = new QTableWidgetItem;
            table()->setHorizontalHeaderItem(column, item);
        }
        // With an icon the heading shows no words and the text moves to the tooltip.
        if (icon.isNull()) {
            item->setText(text);
        } else {
            item->setIcon(icon);
            item->setToolTip(text);
        }
    }

    QSet<QString> m_ids;
};

} // namespace

// Keeps what fits() later compares. The values come with update(), as show() is virtual and would
// not reach the derived class from here.
ModuleControlWidget::ModuleControlWidget(const ModuleControl& control, QWidget* widget)
    : m_id(control.id),
      m_kind(control.kind),
      m_label(control.label),
      m_translateLabel(control.translateLabel),
      m_widget(widget)
{
    m_widget->setObjectName(control.id);
}

ModuleControlWidget::~ModuleControlWidget()
{
    // The widget's life is tied to its control: when the last shared pointer goes, as in
    // ModuleConfigView's m_widgets.clear(), the widget is discarded.
    discardWidget(m_widget.data());
}

// Only music and groups get the container: the music is looked up through it, and a group hands it
// on to its children.
std::shared_ptr<ModuleControlWidget> ModuleControlWidget::create(state::Container& container,
                                                                 const ModuleControl& control, QWidget* parent)
{
    switch (control.kind) {
    case ControlKind::Text:
        return std::make_shared<TextControl>(control, parent);
    case ControlKind::Choice:
        return std::make_shared<ChoiceControl>(control, parent);
    case ControlKind::Switch:
        return std::make_shared<SwitchControl>(control, parent);
    case ControlKind::MultipleChoice:
        return std::make_shared<MultipleChoiceControl>(control, parent);
    case ControlKind::Music:
        return std::make_shared<MusicControl>(container, control, parent);
    case ControlKind::Language:
        return std::make_shared<LanguageControl>(control, parent);
    case ControlKind::Button:
        return std::make_shared<ButtonControl>(control, parent);
    case ControlKind::Row:
    case ControlKind::RowList:
        return std::make_shared<GroupControl>(container, control, parent);
    case ControlKind::Table:
        return std::make_shared<TableControl>(control, parent);
    case ControlKind::Calendar:
        return std::make_shared<CalendarControl>(control, parent);
    }
    // A kind with no case above falls back to a button.
    return std::make_shared<ButtonControl>(control, parent);
}

QWidget* ModuleControlWidget::find(const QString& id) const
{
    return id == m_id ? m_widget.data() : nullptr;
}

// Tells whether the present widget can go on showing this control or a new one is needed. The kind
// is tested before sameShape(), so each class compares only controls of its own kind.
bool ModuleControlWidget::fits(const ModuleControl& control) const
{
    return m_widget && control.kind == m_kind && control.label == m_label &&
           control.translateLabel == m_translateLabel && sameShape(control);
}

bool ModuleControlWidget::sameShape(const ModuleControl&) const
{
    // Enough for switches, music and tables, which have nothing else fixed at building.
    return true;
}

void ModuleControlWidget::update(const ModuleControl& control)
{
    show(control);
    // Set on the outer widget, so a disabled group disables the controls inside it too, whatever
    // their own flag says.
    m_widget->setEnabled(control.enabled);
    m_widget->setHidden(!control.visible);
}

void ModuleControlWidget::relayout(QLayout* layout, const QList<QString>& order, const Map& widgets)
{
    // Deletes the layout items, not the widgets, which are added again below in their new order.
    while (QLayoutItem* item = layout->takeAt(0))
        delete item;
    // Side by side, a control keeps its own height instead of taking the tallest one's.
    auto* row = qobject_cast<QHBoxLayout*>(layout);
    QWidget* previous = nullptr;
    for (const QString& id : order) {
        const auto item = widgets.value(id);
        if (!item || !item->widget())
            continue;
        if (row)
            row->addWidget(item->widget(), 0, Qt::AlignVCenter);
        else
            layout->addWidget(item->widget());
        // Tab order otherwise follows the order in which widgets were created, and a control added
        // in the middle would come last.
        if (previous)
            QWidget::setTabOrder(previous, item->widget());
        previous = item->widget();
    }
}

} // namespace halix::ui
