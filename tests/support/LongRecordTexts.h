#pragma once

// The sample site with every text of its records long, for the views that must bound what they
// show of a record.
#include <QString>

namespace halix::test {

class FakeOperator;

inline constexpr qsizetype kLongRecordText = 100'000;

// `text`, then words, `kLongRecordText` characters at least.
QString longRecordText(const QString& text);

// Makes the texts of the sample site's records long: its users' and contacts' names, the labels
// of its groups, contact groups, dialplans, modules and devices, its music names (and the fields
// that name them), and the labels of the company tree's nodes.
void makeRecordTextsLong(FakeOperator& server);

} // namespace halix::test
