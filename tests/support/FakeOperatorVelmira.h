#pragma once

#include <QByteArray>
#include <QString>

namespace halix::test {

// The event stream the assistant route answers for `dialplanName`: events 1, 2, 3 ("Wait")
// and 10, then 4 carrying the proposal fixture renamed, with `sessionId`. Tests script
// split, dropped or kept-open answers from it.
QByteArray velmiraStream(const QString& dialplanName, const QString& sessionId);

// One "data: <json>" event of the stream.
QByteArray velmiraEvent(int messageType, const QString& dialplanName, const QString& answer = {},
                        const QString& sessionId = {}, const QString& moduleType = {});

// The proposal fixture renamed to `dialplanName`.
QByteArray velmiraProposal(const QString& dialplanName);

// The sentence the transcription route answers for a good recording in `language`.
QString velmiraSentence(const QString& language);

} // namespace halix::test
