#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

namespace halix::models {

// The counted block that holds the characters of a shared text, written once.
class TextBlock
{
public:
    // A block holding `text`; none for an empty text unless `evenEmpty`.
    static TextBlock* make(QStringView text, bool evenEmpty)
    {
        if (text.isEmpty() && !evenEmpty)
            return nullptr;
        void* memory = std::malloc(sizeof(TextBlock) + sizeof(char16_t) * std::size_t(text.size()));
        if (!memory)
            throw std::bad_alloc();
        auto* block = new (memory) TextBlock(int(text.size()));
        if (!text.isEmpty())
            std::memcpy(block->chars(), text.utf16(), sizeof(char16_t) * std::size_t(text.size()));
        return block;
    }
    static void hold(TextBlock* block)
    {
        if (block)
            block->m_refs.fetch_add(1, std::memory_order_relaxed);
    }
    static void drop(TextBlock* block)
    {
        if (block && block->m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            block->~TextBlock();
            std::free(block);
        }
    }
    static QStringView view(const TextBlock* block)
    {
        return block ? QStringView(block->chars(), block->m_size) : QStringView();
    }

private:
    explicit TextBlock(int size) : m_size(size) {}
    char16_t* chars() { return reinterpret_cast<char16_t*>(this + 1); }
    const char16_t* chars() const { return reinterpret_cast<const char16_t*>(this + 1); }

    std::atomic<int> m_refs{1};
    int m_size;
};

// One holder of a block (or of none): copies hold it too, and the last to go frees it.
class TextRef
{
public:
    TextRef() = default;
    explicit TextRef(TextBlock* made) : m_block(made) {} // takes the reference `made` came with
    TextRef(const TextRef& other) noexcept : m_block(other.m_block) { TextBlock::hold(m_block); }
    TextRef(TextRef&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    TextRef& operator=(TextRef other) noexcept
    {
        std::swap(m_block, other.m_block);
        return *this;
    }
    ~TextRef() { TextBlock::drop(m_block); }

    const TextBlock* get() const { return m_block; }
    QStringView view() const { return TextBlock::view(m_block); }

private:
    TextBlock* m_block = nullptr;
};

class OptionalText;

// A text that many records hold at little cost: one pointer to a counted block of its UTF-16
// characters, shared by its copies and never changed once made. The empty text has no block.
class SharedText
{
public:
    SharedText() = default;
    SharedText(QStringView text) : m_ref(TextBlock::make(text, false)) {} // NOLINT(google-explicit-constructor)
    SharedText(const QString& text) : SharedText(QStringView(text)) {}    // NOLINT(google-explicit-constructor)
    SharedText(QLatin1StringView text) : SharedText(QString(text)) {}     // NOLINT(google-explicit-constructor)

    QStringView view() const { return m_ref.view(); }
    QString toString() const { return view().toString(); }
    operator QString() const { return toString(); } // NOLINT(google-explicit-constructor)
    qsizetype size() const { return view().size(); }
    bool isEmpty() const { return size() == 0; }

    friend bool operator==(const SharedText& a, const SharedText& b)
    {
        return a.m_ref.get() == b.m_ref.get() || a.view() == b.view();
    }
    friend bool operator==(const SharedText& a, const QString& b) { return a.view() == QStringView(b); }
    friend bool operator==(const SharedText& a, QLatin1StringView b) { return a.view() == b; }
    friend bool operator<(const SharedText& a, const SharedText& b) { return a.view().compare(b.view()) < 0; }

private:
    friend class OptionalText;
    explicit SharedText(TextRef ref) : m_ref(std::move(ref)) {}

    TextRef m_ref;
};

// A text that may be missing, in one pointer: no block is no text; the empty text has a block.
// Reads like a std::optional<QString>, whose value it gives as a copy.
class OptionalText
{
public:
    using value_type = QString;

    OptionalText() = default;
    OptionalText(std::nullopt_t) {}                                        // NOLINT(google-explicit-constructor)
    OptionalText(QStringView text) : m_ref(TextBlock::make(text, true)) {} // NOLINT(google-explicit-constructor)
    OptionalText(const QString& text) : OptionalText(QStringView(text)) {} // NOLINT(google-explicit-constructor)
    OptionalText(QLatin1StringView text) : OptionalText(QString(text)) {}  // NOLINT(google-explicit-constructor)
    OptionalText(const std::optional<QString>& text)                       // NOLINT(google-explicit-constructor)
        : m_ref(text ? TextBlock::make(*text, true) : nullptr)
    {}

    bool has_value() const { return m_ref.get() != nullptr; }
    explicit operator bool() const { return has_value(); }
    void reset() { *this = OptionalText(); }
    // The text; empty when missing.
    QStringView view() const { return m_ref.view(); }
    QString operator*() const { return view().toString(); }
    QString value_or(const QString& fallback) const { return has_value() ? view().toString() : fallback; }
    std::optional<QString> toOptional() const
    {
        return has_value() ? std::optional<QString>(view().toString()) : std::nullopt;
    }
    operator std::optional<QString>() const { return toOptional(); } // NOLINT(google-explicit-constructor)
    // The text, sharing its block; empty when missing.
    SharedText shared() const { return SharedText(m_ref); }

    friend bool operator==(const OptionalText& a, const OptionalText& b)
    {
        return a.m_ref.get() == b.m_ref.get() || (a.has_value() == b.has_value() && a.view() == b.view());
    }
    friend bool operator==(const OptionalText& a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const OptionalText& a, const QString& b)
    {
        return a.has_value() && a.view() == QStringView(b);
    }
    friend bool operator==(const OptionalText& a, QLatin1StringView b) { return a.has_value() && a.view() == b; }
    friend bool operator==(const OptionalText& a, const std::optional<QString>& b)
    {
        return b ? a == *b : !a.has_value();
    }

private:
    TextRef m_ref;
};

} // namespace halix::models
