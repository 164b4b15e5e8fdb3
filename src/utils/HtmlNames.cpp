/*
 * Maps HTML character names to code points and back. The table by name is built on first use from
 * a list of pairs and a run of Latin-1 names; the reverse table is then derived from it, choosing
 * one name where several share a code point. Both live until the program ends, and their views
 * point at string literals, so returned names stay valid.
 */
#include "utils/HtmlNames.h"

#include <tuple>

namespace halix {

const std::unordered_map<std::string_view, char32_t>& htmlNames()
{
    static const std::unordered_map<std::string_view, char32_t> names = [] {
        // Names are case-sensitive and stand without "&" or ";". Several may share a code point,
        // as "lsqb" and "lbrack" do.
        std::unordered_map<std::string_view, char32_t> all{
            {"excl", '!'},     {"quot", '"'},     {"QUOT", '"'},     {"num", '#'},       {"dollar", '$'},
            {"percnt", '%'},   {"amp", '&'},      {"AMP", '&'},      {"apos", '\''},     {"lpar", '('},
            {"rpar", ')'},     {"ast", '*'},      {"midast", '*'},   {"plus", '+'},      {"comma", ','},
            {"period", '.'},   {"sol", '/'},      {"colon", ':'},    {"semi", ';'},      {"lt", '<'},
            {"LT", '<'},       {"equals", '='},   {"gt", '>'},       {"GT", '>'},        {"quest", '?'},
            {"commat", '@'},   {"lsqb", '['},     {"lbrack", '['},   {"bsol", '\\'},     {"rsqb", ']'},
            {"rbrack", ']'},   {"Hat", '^'},      {"lowbar", '_'},   {"UnderBar", '_'},  {"grave", '`'},
            {"lcub", '{'},     {"lbrace", '{'},   {"verbar", '|'},   {"vert", '|'},      {"rcub", '}'},
            {"rbrace", '}'},   {"euro", 0x20ac},  {"ndash", 0x2013}, {"mdash", 0x2014},  {"lsquo", 0x2018},
            {"rsquo", 0x2019}, {"ldquo", 0x201c}, {"rdquo", 0x201d}, {"hellip", 0x2026}, {"bull", 0x2022},
            {"trade", 0x2122}};
        // U+00A0 to U+00FF, in order
        static constexpr std::string_view kLatin1[] = {
            "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
            "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
            "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
            "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
            "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
            "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
            "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
            "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
            "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
            "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
        // The position gives the code point, so a name added, dropped or moved shifts those after
        // it: "copy" is at index 9, hence 0xa0 + 9 = 0xa9.
        for (size_t i = 0; i < std::size(kLatin1); ++i)
            all.emplace(kLatin1[i], char32_t(0xa0 + i));
        return all;
    }();
    return names;
}

std::string_view htmlName(char32_t code)
{
    static const std::unordered_map<char32_t, std::string_view> byCode = [] {
        std::unordered_map<char32_t, std::string_view> all;
        // Of two names, the one in lower case, then the shorter.
        const auto rank = [](std::string_view name) {
            // False sorts before true, so a lower-case first letter wins: "amp" over "AMP". Length
            // comes next: "vert" over "verbar". The name itself settles ties, which keeps the
            // choice independent of the unordered map's iteration order.
            return std::tuple(!(name.front() >= 'a' && name.front() <= 'z'), name.size(), name);
        };
        for (const auto& [name, c] : htmlNames()) {
            const auto found = all.find(c);
            // A name with no rival is kept whatever its case, as "Hat" is for '^'.
            if (found == all.end() || rank(name) < rank(found->second))
                all[c] = name;
        }
        return all;
    }();
    const auto found = byCode.find(code);
    return found == byCode.end() ? std::string_view() : found->second;
}

} // namespace halix
