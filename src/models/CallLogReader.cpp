/*
 * Turns the bytes of a JSON array of call records into CallLog values without building a JSON
 * tree. Both entry points end in readRecords, which checks the opening byte, reserves the list,
 * and lets the parser send its events to a Handler. The Handler looks each key up in one table of
 * fields, stores the value that follows in the current record, and appends the record when its
 * object closes. A fault is kept in the Handler and stops the parser; readRecords then throws it.
 * In the freeing variant the parser walks the bytes through AnswerCursor, so whatever needs the
 * whole text must run before parsing starts.
 */
#include "models/CallLogReader.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace halix::models {

using json::Json;
using json::ReadError;

namespace {

// The values index both kFields and m_seen, so their order must match the rows of the table.
// fUnknown is no valid index: code that uses m_field as one must rule it out first.
enum Field : int {
    fCallDate,
    fAnswerDate,
    fHangupDate,
    fCallerId,
    fCallerName,
    fDestId,
    fDestName,
    fStatus,
    fDuration,
    fBillsec,
    fRxCount,
    fLostPacket,
    fRxJitter,
    fTxCount,
    fRlp,
    fTxJitter,
    fMaxRtt,
    fSipIp,
    fSipFrom,
    fSipTo,
    fSipTrunk,
    fieldCount,
    fUnknown = -1,
};

// The kind decides what null or an absent key means: the two required kinds refuse both, an
// optional text stays without a value, and a defaulted real is 0.
enum class Kind { requiredText, optionalText, requiredInteger, defaultedReal };

struct FieldInfo
{
    std::string_view key;
    Kind kind;
};

// Rows stand in the order of Field. A new field needs an enumerator, a row here at the same
// position, and a case in the accessor below that fits its member. With a row too few this still
// compiles, but the last entry then has an empty key and counts as a required text.
constexpr FieldInfo kFields[fieldCount] = {
    {"datetime_call", Kind::requiredText}, {"datetime_answer", Kind::optionalText}, {"phonehangup", Kind::optionalText},
    {"callerid", Kind::requiredText},      {"callername", Kind::optionalText},      {"destid", Kind::requiredText},
    {"destname", Kind::optionalText},      {"status", Kind::optionalText},          {"duration", Kind::requiredInteger},
    {"billsec", Kind::requiredInteger},    {"rxcount", Kind::defaultedReal},        {"lostpacket", Kind::defaultedReal},
    {"rxjitter", Kind::defaultedReal},     {"txcount", Kind::defaultedReal},        {"rlp", Kind::defaultedReal},
    {"txjitter", Kind::defaultedReal},     {"maxrtt", Kind::defaultedReal},         {"sip_ip", Kind::optionalText},
    {"sip_from", Kind::optionalText},      {"sip_to", Kind::optionalText},          {"sip_trunk", Kind::optionalText},
};

// Exact, case-sensitive match by a linear scan of the table.
int fieldOf(std::string_view key)
{
    for (int i = 0; i < fieldCount; ++i)
        if (kFields[i].key == key)
            return i;
    return fUnknown;
}

// The accessors from here to realOf map a field to its member in the record, or to null when the
// member has another type. scalar relies on that null to find the right one.
SharedText* textOf(CallLog& r, int field)
{
    switch (field) {
    case fCallerId:
        return &r.callerID;
    case fDestId:
        return &r.destinationID;
    default:
        return nullptr;
    }
}

OptionalText* optionalTextOf(CallLog& r, int field)
{
    switch (field) {
    case fCallerName:
        return &r.callerName;
    case fDestName:
        return &r.destinationName;
    case fStatus:
        return &r.status;
    case fSipIp:
        return &r.sipIp;
    case fSipFrom:
        return &r.sipFrom;
    case fSipTo:
        return &r.sipTo;
    case fSipTrunk:
        return &r.sipTrunk;
    default:
        return nullptr;
    }
}

// Its two fields are optionalText in the table, yet optionalTextOf gives null for them, so scalar
// has to treat dates separately.
std::optional<DateTimeText>* optionalDateOf(CallLog& r, int field)
{
    return field == fAnswerDate ? &r.answerDate : field == fHangupDate ? &r.hangupDate : nullptr;
}

// Non-null for exactly the fields whose kind is requiredInteger, which is why scalar dereferences
// the result unchecked.
qint64* integerOf(CallLog& r, int field)
{
    return field == fDuration ? &r.callDuration : field == fBillsec ? &r.billDuration : nullptr;
}

// Non-null for exactly the defaultedReal fields; scalar depends on this as well.
double* realOf(CallLog& r, int field)
{
    switch (field) {
    case fRxCount:
        return &r.rxCount;
    case fLostPacket:
        return &r.lostPacket;
    case fRxJitter:
        return &r.rxJitter;
    case fTxCount:
        return &r.txCount;
    case fRlp:
        return &r.rlp;
    case fTxJitter:
        return &r.txJitter;
    case fMaxRtt:
        return &r.maxRtt;
    default:
        return nullptr;
    }
}

// Drops the fraction towards zero and clamps to the range of qint64: 12.9 gives 12, -12.9 gives
// -12, 1e300 gives the maximum.
qint64 truncated(double d)
{
    d = std::trunc(d);
    // As a double this constant rounds up to 2^63, the first value that no longer fits, so the
    // test must include equality: casting it would be undefined.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(d);
}

// Builds the records as the parser reports the values. Depth 1 is the array, 2 a record;
// values below an unknown key are skipped.
class Handler : public nlohmann::json_sax<Json>
{
public:
    // Its size is also the index of the record being read, which the error paths use; a record is
    // therefore appended only once it is complete.
    QList<CallLog> records;
    std::optional<ReadError> error;

    bool null() override { return scalar(Value::null); }
    bool boolean(bool) override { return scalar(Value::other); }
    // Each number event fills both m_integer and m_real where the two forms differ only in type,
    // so scalar can store whichever the field needs.
    bool number_integer(number_integer_t v) override
    {
        m_integer = static_cast<qint64>(v);
        m_real = static_cast<double>(v);
        return scalar(Value::integer);
    }
    bool number_unsigned(number_unsigned_t v) override
    {
        // Values above the signed maximum are clamped, as a plain cast would turn them negative.
        m_integer = v > static_cast<number_unsigned_t>(std::numeric_limits<qint64>::max())
                        ? std::numeric_limits<qint64>::max()
                        : static_cast<qint64>(v);
        m_real = static_cast<double>(v);
        return scalar(Value::integer);
    }
    bool number_float(number_float_t v, const string_t&) override
    {
        m_real = v;
        m_integer = truncated(v);
        return scalar(Value::real);
    }
    bool string(string_t& v) override
    {
        // Points into the parser's buffer and is good only during this event; scalar copies what
        // it needs before returning.
        m_string = &v;
        return scalar(Value::string);
    }
    bool binary(binary_t&) override { return scalar(Value::other); }

    bool start_object(std::size_t) override
    {
        if (m_depth == 0)
            return fail(ReadError({}, QStringLiteral("expected an array")));
        if (m_depth == 1) {
            // Starts from a blank record, so neither values nor seen marks carry over from the one
            // before.
            m_record = CallLog{};
            m_seen.fill(false);
        } else if (m_depth == 2 && m_field != fUnknown) {
            // An object below a known key is a type error. Below an unknown key only the depth
            // grows, and scalar ignores what is inside.
            return fail(typeError());
        }
        ++m_depth;
        return true;
    }
    bool key(string_t& k) override
    {
        // Deeper keys belong to a skipped value. Leaving m_field at fUnknown there keeps a nested
        // "duration" from being taken for the record's own.
        if (m_depth == 2)
            m_field = fieldOf(k);
        return true;
    }
    bool end_object() override
    {
        --m_depth;
        // Back at depth 1 means a record has closed. In [{"x":{}}] the inner object goes from 3 to
        // 2 and finishes nothing; the outer goes from 2 to 1.
        if (m_depth == 1)
            return finishRecord();
        return true;
    }
    bool start_array(std::size_t) override
    {
        // Depth 0 is the reply's own array and passes; an array directly inside it stands where a
        // record should be.
        if (m_depth == 1)
            return fail(ReadError({}, QStringLiteral("expected an object")).at(records.size()));
        if (m_depth == 2 && m_field != fUnknown)
            return fail(typeError());
        ++m_depth;
        return true;
    }
    bool end_array() override
    {
        --m_depth;
        return true;
    }
    // Parser errors are stored like the others, so readRecords has one place to throw from.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override
    {
        return fail(ReadError({}, QStringLiteral("malformed JSON: %1").arg(QString::fromUtf8(e.what()))));
    }

private:
    enum class Value { null, integer, real, string, other };

    // The false returned here travels back through the event method and makes the parser stop, so
    // the first error is the one kept.
    bool fail(ReadError e)
    {
        error = std::move(e);
        return false;
    }

    // Needs m_field to be a known field. The key is added first and the index around it, so a
    // fault in the fourth record reads "[3].duration".
    ReadError fieldError(const QString& reason) const
    {
        return ReadError({}, reason)
            .under(QString::fromLatin1(kFields[m_field].key.data(), kFields[m_field].key.size()))
            .at(records.size());
    }

    ReadError typeError() const
    {
        switch (kFields[m_field].kind) {
        case Kind::requiredText:
        case Kind::optionalText:
            return fieldError(QStringLiteral("expected a string"));
        default:
            return fieldError(QStringLiteral("expected a number"));
        }
    }

    // Common end of all single-value events. The caller must have set m_integer, m_real or
    // m_string to match the value passed.
    bool scalar(Value value)
    {
        if (m_depth == 0)
            return fail(ReadError({}, QStringLiteral("expected an array")));
        if (m_depth == 1)
            return fail(ReadError({}, QStringLiteral("expected an object")).at(records.size()));
        if (m_depth > 2 || m_field == fUnknown)
            return true;
        // A key given twice is stored twice, so the last value stands.
        m_seen[m_field] = true;
        const Kind kind = kFields[m_field].kind;
        if (value == Value::null) {
            if (kind == Kind::requiredText || kind == Kind::requiredInteger)
                return fail(fieldError(QStringLiteral("null where a value is required")));
            // Resetting, rather than leaving the member alone, also clears a value set by an
            // earlier duplicate of the key.
            if (auto* t = optionalTextOf(m_record, m_field))
                t->reset();
            else if (auto* date = optionalDateOf(m_record, m_field))
                date->reset();
            else if (auto* d = realOf(m_record, m_field))
                *d = 0;
            return true;
        }
        switch (kind) {
        case Kind::requiredText:
        case Kind::optionalText: {
            if (value != Value::string)
                return fail(typeError());
            if (m_field == fCallDate || m_field == fAnswerDate || m_field == fHangupDate) {
                // The date-times differ from call to call: kept compact, not shared.
                DateTimeText date =
                    DateTimeText::fromUtf8(QByteArrayView(m_string->data(), static_cast<qsizetype>(m_string->size())));
                if (m_field == fCallDate)
                    m_record.callDate = std::move(date);
                else
                    *optionalDateOf(m_record, m_field) = std::move(date);
                return true;
            }
            OptionalText text = readText(*m_string);
            // The required texts have a target in textOf; the remaining non-date texts are
            // optional ones.
            if (auto* t = textOf(m_record, m_field))
                *t = text.shared();
            else
                *optionalTextOf(m_record, m_field) = std::move(text);
            return true;
        }
        case Kind::requiredInteger:
            // A real is accepted too, already truncated: a duration of 12.7 is stored as 12.
            if (value != Value::integer && value != Value::real)
                return fail(typeError());
            *integerOf(m_record, m_field) = m_integer;
            return true;
        case Kind::defaultedReal:
            // A whole number is fine here, since the integer events set m_real as well.
            if (value != Value::integer && value != Value::real)
                return fail(typeError());
            *realOf(m_record, m_field) = m_real;
            return true;
        }
        return true;
    }

    bool finishRecord()
    {
        // Checks in table order, so with several required keys missing the first row is the one
        // reported.
        for (int f = 0; f < fieldCount; ++f) {
            const Kind kind = kFields[f].kind;
            if (!m_seen[f] && (kind == Kind::requiredText || kind == Kind::requiredInteger)) {
                // fieldError names the field in m_field, which still holds the last key read.
                m_field = f;
                return fail(fieldError(QStringLiteral("missing")));
            }
        }
        records.append(std::move(m_record));
        m_record = CallLog{};
        return true;
    }

    // The text of a field. A text that repeats across records (a name, a number called, a status)
    // is read once and shared by them.
    OptionalText readText(const string_t& utf8)
    {
        // Wraps the parser's bytes without copying them, so a text already known costs no
        // allocation for its key.
        const QByteArray key = QByteArray::fromRawData(utf8.data(), static_cast<qsizetype>(utf8.size()));
        if (const auto known = m_texts.constFind(key); known != m_texts.cend())
            return *known;
        OptionalText text(QString::fromUtf8(key));
        // Once the table is full, known texts are still found and shared; only new ones are left
        // out. The key inserted is a deep copy, because the wrapped bytes do not outlive the
        // event.
        if (m_texts.size() < kSharedTexts)
            m_texts.insert(QByteArray(key.constData(), key.size()), text);
        return text;
    }

    static constexpr qsizetype kSharedTexts = 65536; // past that, new texts are no longer shared
    QHash<QByteArray, OptionalText> m_texts;
    int m_depth = 0;
    int m_field = fUnknown;
    CallLog m_record;
    std::array<bool, fieldCount> m_seen{};
    qint64 m_integer = 0;
    double m_real = 0;
    string_t* m_string = nullptr;
};

// Walks the bytes of an answer for the parser. Where it may (`release`), it gives the pages it
// has walked past back to the system as it goes, so the answer and its records are not both
// whole in memory: the pages read as zeros afterwards, and nobody reads them again.
class AnswerCursor
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // Kept outside the cursor because iterators get copied: all copies must agree on what has been
    // given back.
    struct Pages
    {
        char* released; // the first byte not given back
        const char* nextRelease;
    };

    AnswerCursor() = default;
    AnswerCursor(const char* at, Pages* pages) : m_at(at), m_pages(pages) {}

    reference operator*() const { return *m_at; }
    AnswerCursor& operator++()
    {
        // A single comparison per byte. Equality is enough, since the position moves one byte at a
        // time and cannot jump over the mark.
        if (++m_at == m_pages->nextRelease)
            release();
        return *this;
    }
    AnswerCursor operator++(int)
    {
        AnswerCursor before = *this;
        ++*this;
        return before;
    }
    bool operator==(const AnswerCursor& other) const { return m_at == other.m_at; }

    // 1 MiB between releases, to keep system calls rare.
    static constexpr std::ptrdiff_t kReleaseStep = 1 << 20;

private:
    void release()
    {
#if defined(__linux__)
        static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        // Whole pages only, and only those wholly behind the parser.
        const auto from = (std::uintptr_t(m_pages->released) + page - 1) & ~(page - 1);
        // The start is rounded up and the end down. With 4096-byte pages, a text starting at 16
        // and the parser at 1048592, the range is 4096 to 1048576. Bytes before the text and the
        // page still being read stay untouched.
        const auto to = std::uintptr_t(m_at) & ~(page - 1);
        // On failure `released` stays put, so the next step tries the same pages again.
        if (to > from && madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) == 0)
            m_pages->released = reinterpret_cast<char*>(to);
#endif
        m_pages->nextRelease = m_at + kReleaseStep;
    }

    const char* m_at = nullptr;
    Pages* m_pages = nullptr;
};

// `text` must cover the same bytes as the iterators: it serves the checks that need the whole
// reply, while the iterators feed the parser.
template <class Iterator> QList<CallLog> readRecords(Iterator first, Iterator last, std::string_view text)
{
    // A text that is no array is refused at its first byte, before it is read.
    if (!json::opensWith(text, '['))
        throw ReadError({}, QStringLiteral("expected an array"));
    Handler handler;
    // Room for the records made once, rather than grown (and copied) as they come: one per
    // "datetime_call" key, and never more than the smallest readable record leaves room for.
    constexpr qsizetype kSmallestRecord = 64;
    const QByteArrayView bytes(text.data(), qsizetype(text.size()));
    // For 3200 bytes holding 100 such keys this reserves min(100, 50) = 50 records. It is only an
    // estimate; the list can still grow.
    handler.records.reserve(std::min(bytes.count("\"datetime_call\""), bytes.size() / kSmallestRecord));
    // Looked for before the parser passes: the pages it passes may be given back.
    const std::size_t nul = text.find('\0');
    const bool ok = Json::sax_parse(std::move(first), std::move(last), &handler);
    // Tested before `ok`, as it says what went wrong and where.
    if (handler.error)
        throw *handler.error;
    if (!ok)
        throw ReadError({}, QStringLiteral("malformed JSON"));
    // Uses the position found earlier: a search made now could stop at the zeros of a released
    // page.
    if (nul != std::string_view::npos)
        json::refuseTextAfterNul(text.substr(0, nul + 1));
    return std::move(handler.records);
}

} // namespace

QList<CallLog> CallLogReader::read(const QByteArray& bytes)
{
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return readRecords(text.begin(), text.end(), text);
}

// The caller has to move its array in for the bytes to be freed early; a copy kept elsewhere makes
// this an ordinary read.
QList<CallLog> CallLogReader::readAndFree(QByteArray bytes)
{
    if (!bytes.isDetached())
        return read(bytes); // shared or not ours: left as it is
    // Does not copy, as the array was just found to be unshared.
    char* data = bytes.data();
    const std::string_view text(data, static_cast<std::size_t>(bytes.size()));
    AnswerCursor::Pages pages{data, data + AnswerCursor::kReleaseStep};
    QList<CallLog> records = readRecords(AnswerCursor(data, &pages), AnswerCursor(data + text.size(), &pages), text);
    bytes = QByteArray(); // the rest, before the records go
    return records;
}

} // namespace halix::models
