#pragma once

#include "models/json/Json.h"
#include "utils/Network.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace halix {

// Keeps secrets (passwords, voicemail codes, tokens) out of console lines and failure texts. Values
// are masked where they stand: under a key marked secret in the record tables, also inside a text
// that quotes JSON (a message repeating the document sent), as a JSON string equal to a secret of
// the request, and, for a secret long enough not to garble the rest, where it appears in a text (a
// short one, or one of the document sent, as a whole token only). A body that still holds a secret
// of the request after masking, a short one as it is or any one escaped, encoded, spaced out or cut
// by a line break, is withheld as a whole: a body or an event is examined whole before it is cut
// into console lines.
class SecretMask
{
public:
    static inline const QString kMask = QStringLiteral("****");
    // The longest body text a failure text holds; longer ones are clipped.
    static constexpr qsizetype kMaxBodyText = 8000;
    // A secret at least this long is masked inside any text: where it stands as a whole token,
    // or, from SecretPatterns::kMinFreeChars characters on, wherever it stands; a shorter one only
    // where it stands under its key or as a whole value.
    static constexpr qsizetype kMinInnerSecretChars = 4;

    // A JSON key of a secret field of the documents the console exchanges (marked in the
    // record tables), or of the sign-in and refresh bodies.
    static bool isSecretKey(std::string_view key);

    SecretMask() = default;
    // The secrets of one request: its bearer token and the values under secret keys of its body.
    SecretMask(const Headers& headers, const std::optional<json::Json>& data);
    // Known secret values, masked wherever they stand.
    explicit SecretMask(QStringList values) : m_values(std::move(values)) {}

    const QStringList& values() const { return m_values; }

    // The JSON value with every secret masked.
    json::Json masked(json::Json value) const;
    // An answer body as a console line may show it: masked, or withheld, and clipped.
    QString body(const QByteArray& bytes) const;
    // A text with the values under secret keys of the JSON it quotes masked, at any depth of
    // quoting ("pass": "x", \"pass\":\"x\"), and this mask's long secrets masked wherever
    // they stand. A value cut off by the end of the text is masked to its end.
    QString maskedText(QString text) const;
    // How far past the part of a text that is shown an escaped or encoded secret that starts
    // within it is looked for.
    static constexpr qsizetype kSecretReach = 4096;

    // Whether a secret still stands in `text` in any form once masked (see reveals()). Of a
    // text longer than `shownChars` (the console's cut), only that head and kSecretReach beyond
    // it are examined.
    bool withholds(QStringView text, qsizetype shownChars) const;
    // What stands for a withheld text.
    static QString withheldText(qsizetype characters);
    // Whether one of this mask's secrets of at least `minChars` characters stands in `text` in a
    // form a reader can turn back into it. Looked for at once, computed from the secrets
    // (SecretPatterns): the forms a reader sees at a glance (the text folded in NFKC without
    // format characters, without its line breaks and the blanks around them, or as a skeleton of
    // its letters and digits), encodings and chains of two of them. Then the text is decoded:
    // from JSON escapes (\u with hex digits in either case, some characters escaped or all, the
    // string values of JSON joined), Base64 (the standard or the url-safe alphabet, wrapped in
    // lines or not), Base32 or hex (alone or inside a longer encoding, at any alignment), hex
    // bytes apart (64 65, 64:65, 0x64,0x65), percent- or form-encoding, quoted-printable, \x or
    // octal escapes, HTML character references (numeric or named); what each gives is searched
    // again in every form: at any depth of JSON quoting, and through chains of up to three
    // decodings, within a budget of bytes decoded in proportion to the text. A text whose
    // reading would pass the budget reveals a secret, as unread. The encodings are read over
    // the UTF-8 bytes, the references over code points. Linear in the text.
    bool reveals(const QString& text, qsizetype minChars = 1) const;

private:
    void collect(const json::Json& value);
    void mask(json::Json& value) const;

    QStringList m_values;
    // The secrets of a document sent (voicemail codes and the like): found only as whole tokens.
    QStringList m_wholeOnly;
};

} // namespace halix
