#pragma once

#include "utils/PatternSearch.h"

#include <QByteArrayView>
#include <QStringList>

#include <memory>
#include <vector>

namespace halix {

// The forms a reader turns back into a secret at a glance or in a step or two, computed from the
// secrets themselves so that nothing of a text needs decoding to find them, and looked for all
// at once. A secret's forms: as it is (in NFC, NFD, and folded: NFKC without format
// characters), reversed, in ROT13, its UTF-8 read as Latin-1 or Windows-1252, JSON escapes at
// every depth of quoting, Base64 (both alphabets) and Base32 at every alignment, Ascii85, hex,
// Base64 and hex of its UTF-16 in either byte order, percent- and form-encoding, %uXXXX,
// \u{...}, U+XXXX, CSS escapes, HTML references, quoted-printable, \x and octal escapes, its
// bytes or code points as decimal lists; and each of the byte encodings of an encoding of
// the secret (Base64 of its percent-encoding, say). A long secret's encodings are those of its
// head (a shorter one for the chains). A text is searched as it stands, folded as the secrets are, without its line
// breaks and the spacing around them, and as a skeleton of its letters and digits, against the skeletons of the secrets
// and of their Base64 and hex (written spaced or cut by punctuation).
class SecretPatterns
{
public:
    // The patterns of these secrets, shared by the masks of the same secrets.
    static std::shared_ptr<const SecretPatterns> of(const QStringList& secrets);

    explicit SecretPatterns(const QStringList& secrets);

    // How many characters of a long secret its encodings hold, and its chains of two encodings.
    static constexpr qsizetype kEncodedChars = 16;
    static constexpr qsizetype kChainedChars = 8;
    // How many levels of JSON quoting are read: JSON quoted in a JSON string quoted in a
    // message, and so on.
    static constexpr int kQuotingLevels = 8;
    // In a text decoded from another, a form of fewer bytes than this that is not the secret
    // itself is not looked for: decoded bytes hold short strings by chance.
    static constexpr qsizetype kMinDecodedFormBytes = 6;
    // A skeleton of fewer characters is found only where it stands apart from the letters and
    // digits around it.
    static constexpr qsizetype kMinFreeSkeletonChars = 8;

    // The fewest bytes a form of a secret of at least `minChars` characters looked for in a text
    // (`decoded` from another, or not) takes; 0 when there is none.
    qsizetype shortestBytes(qsizetype minChars, bool decoded) const;
    // Whether a form of one of the secrets of at least `minChars` characters stands in `text`
    // (UTF-8); `decoded`: the text was decoded from another.
    bool foundIn(QByteArrayView text, qsizetype minChars, bool decoded) const;

private:
    struct Form
    {
        qsizetype chars; // of the secret
        qsizetype bytes; // of the pattern
        bool derived;    // not the secret as it is
        bool bounded;    // found only where it stands apart
        bool skeleton;   // looked for in the skeleton of a text
    };

    void add(std::vector<std::pair<QByteArray, quint32>>& patterns, const QByteArray& bytes, Form form);
    bool accepts(const Form& form, qsizetype minChars, bool decoded) const;
    bool foundExactly(QByteArrayView text, qsizetype minChars, bool decoded) const;

    std::vector<Form> m_forms;
    PatternSearch m_exact;
    PatternSearch m_skeletons;
};

} // namespace halix
