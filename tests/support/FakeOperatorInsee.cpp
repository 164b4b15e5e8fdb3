// /communes/: the public geographic service's commune lookup, answered from a small list.
#include "support/FakeOperatorRoutes.h"

namespace halix::test {

namespace {

// Answers commune searches from a fixed table, so a given query gets the same result on each run.
// The request's nom and codeDepartement values filter the table in its own order, and the matches
// go back as a JSON array, which is empty when nothing fits.
struct Commune
{
    const char* code;
    const char* nom;
};

constexpr Commune kCommunes[] = {
    {"75056", "Paris"},       {"69123", "Lyon"},       {"13055", "Marseille"}, {"33063", "Bordeaux"},
    {"2A004", "Ajaccio"},     {"2B033", "Bastia"},     {"44109", "Nantes"},    {"97411", "Saint-Denis"},
    {"93066", "Saint-Denis"}, {"67482", "Strasbourg"}, {"38185", "Grenoble"},  {"01053", "Bourg-en-Bresse"},
};

} // namespace

void registerInseeRoutes(FakeOperator& server)
{
    server.route("GET", QStringLiteral("/communes/"), [](FakeOperator&, const FakeRequest& request) {
        const QUrlQuery query = request.queryItems();
        const QString nom = query.queryItemValue(QStringLiteral("nom"), QUrl::FullyDecoded);
        const QString department = query.queryItemValue(QStringLiteral("codeDepartement"), QUrl::FullyDecoded);
        json::Json found = json::Json::array();
        for (const Commune& c : kCommunes) {
            const QString code = QString::fromUtf8(c.code);
            // A request without nom reads as an empty string, which is contained in any name, so
            // it filters nothing out.
            if (!QString::fromUtf8(c.nom).contains(nom, Qt::CaseInsensitive))
                continue;
            // The department is matched as a code prefix, whatever its length: "saint-denis" with
            // 974 keeps 97411 and drops 93066, while no department keeps both.
            if (!department.isEmpty() && !code.startsWith(department))
                continue;
            found.push_back({{"nom", c.nom}, {"code", c.code}, {"population", 1000}});
        }
        return FakeResponse::json(found);
    });
}

} // namespace halix::test
