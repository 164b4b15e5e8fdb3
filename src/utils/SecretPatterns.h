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
// bytes or code points as decimal lists; each of the byte encodings of an encoding of the secret
// (Base64 of its percent-encoding, say), of its reversed, ROT13, misread or UTF-16 forms (hex of
// its UTF-16, percent-encoding of it reversed), and an encoding reversed or in ROT13. A long
// secret's encodings are those of its head (a shorter one for the chains); the secret itself is
// found from any kSliceChars of its characters in a row. A text is searched as it stands, folded
// as the secrets are, without its line breaks and the spacing around them, and as a skeleton of
// its letters and digits, against the skeletons of the secrets and of their Base64 and hex
// (written spaced or cut by punctuation), a long secret's from any kSliceChars of its letters and
// digits in a row, as the secret itself. Forms whose alphabet has no case of its own (the secret's
// letters, hex, Base32, escapes) are looked for without case; the secret as it is also in the text
// case-folded with its Cyrillic and Greek look-alikes read as Latin letters. A secret shorter than
// kMinFreeChars characters, a form shorter than kMinFreeChars bytes, and every form of a secret
// found only as a whole token, are found only where they stand apart from the letters and digits
// around them, in a text as it stands and in one decoded character by character; in one unpacked
// from bits, the secret as it is in its own case is found anywhere. A short skeleton of digits is
// never read across a separator that cuts a number in two (19:37 holds no 1937).
class SecretPatterns
{
public:
    // The patterns of these secrets, shared by the masks of the same secrets; those of
    // `wholeOnly` (also in `secrets`) are found only as whole tokens.
    static std::shared_ptr<const SecretPatterns> of(const QStringList& secrets, const QStringList& wholeOnly = {});

    explicit SecretPatterns(const QStringList& secrets, const QStringList& wholeOnly = {});

    // How many characters of a long secret its encodings hold, and its chains of two encodings.
    static constexpr qsizetype kEncodedChars = 16;
    static constexpr qsizetype kChainedChars = 8;
    // How many characters in a row of a long secret are enough to find it.
    static constexpr qsizetype kSliceChars = 16;
    // How many levels of JSON quoting are read: JSON quoted in a JSON string quoted in a
    // message, and so on.
    static constexpr int kQuotingLevels = 8;
    // In a text decoded from another, a form of fewer bytes than this that is not the secret
    // itself is not looked for: decoded bytes hold short strings by chance.
    static constexpr qsizetype kMinDecodedFormBytes = 6;
    // A secret of fewer characters, a form of one of fewer bytes, and a skeleton of fewer
    // characters, are found only where they stand apart from the letters and digits around them.
    static constexpr qsizetype kMinFreeChars = 8;

    // How a text was read from the text a reader sees.
    enum class Reading {
        // as it stands, or with a level of quoting removed
        asItStands,
        // decoded character by character (escapes, references): a token keeps its bounds
        decoded,
        // unpacked from bits (Base64, Base32, hex), or read on from such a text: a secret may
        // stand anywhere among the bytes around it
        unpacked,
    };

    // The fewest bytes a form of a secret of at least `minChars` characters looked for in a text
    // (`decoded` from another, or not) takes; 0 when there is none.
    qsizetype shortestBytes(qsizetype minChars, bool decoded) const;
    // Whether a form of one of the secrets of at least `minChars` characters stands in `text`
    // (UTF-8), read from the text a reader sees as `reading` says.
    bool foundIn(QByteArrayView text, qsizetype minChars, Reading reading) const;

    // Every kSliceChars characters in a row of `text`, a pair never cut: a long secret is found
    // from any of them, as it stands or spaced out.
    static QStringList slicesOf(QStringView text);

    // `text` read without case as the secrets are looked for: each character case-folded, its
    // Cyrillic and Greek look-alikes read as the Latin letters they look like. A character whose
    // folding takes another length stays as it is: each keeps its place.
    static QString caselessInPlace(QStringView text);

private:
    struct Form
    {
        qsizetype chars;     // of the secret
        qsizetype bytes;     // of the pattern
        bool derived;        // not the secret as it is
        bool wholeOnly;      // found only as a whole token
        bool wholeInDecoded; // so in a decoded text too
        bool digitBounded;   // found only between other characters than digits
        bool skeleton;       // looked for in the skeleton of a text
        bool number;         // a short skeleton of digits, never read across a number cut in two
    };

    void add(std::vector<std::pair<QByteArray, quint32>>& patterns, const QByteArray& bytes, Form form);
    bool accepts(const Form& form, qsizetype minChars, bool decoded) const;
    // `cased`: the text before its ASCII letters were put in lower case, against which a form read
    // in its case found in `text` is checked; null when `search` holds no such form.
    bool foundExactly(const PatternSearch& search, QByteArrayView text, qsizetype minChars, Reading reading,
                      QByteArrayView cased = {}) const;
    // `letters`: a text's letters and digits; `glued`: for each of their bytes, and one more for the
    // end, whether it goes on from a letter or digit before it.
    bool foundInSkeleton(const PatternSearch& search, QByteArrayView letters, QByteArrayView glued,
                         qsizetype minChars) const;

    std::vector<Form> m_forms;
    // Of each form read in its case, its bytes; empty for the others.
    std::vector<QByteArray> m_casedBytes;
    // Every form, those read in their case in lower case too; the secrets as they are, read
    // without case.
    PatternSearch m_anyCase;
    PatternSearch m_folded;
    PatternSearch m_skeletons;
    PatternSearch m_caselessSkeletons;
};

} // namespace halix
