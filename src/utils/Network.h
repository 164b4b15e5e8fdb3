#pragma once

#include <QMap>
#include <QString>

class QNetworkAccessManager;

namespace halix {

// Request headers: name to text.
using Headers = QMap<QString, QString>;

// The one network access manager of the console (REST calls, uploads, event streams).
// Lives on the interface thread for the whole run. Redirects are followed only to the same
// origin (same scheme, host and port), so a token never leaves the host it was meant for.
QNetworkAccessManager& sharedNetworkManager();

// How long a request may go without any byte moving before it fails, in milliseconds: the
// deployment setting HALIX_TRANSFER_TIMEOUT_MS (a positive whole number), 30 seconds by
// default.
int transferTimeoutMs();

// How long one request may take in all, from sending it to the last byte of its answer, in
// milliseconds: the deployment setting HALIX_REQUEST_DEADLINE_MS (a positive whole number),
// kRequestDeadlineMs by default. The idle timeout restarts on every byte, so a peer that trickles
// bytes would hold a request for good without it; the default leaves room for the largest upload
// or download (an installer, a music file) on a slow line.
inline constexpr int kRequestDeadlineMs = 15 * 60 * 1000;
int requestDeadlineMs();

// Largest answers read: JSON and text answers (the configuration document among them), and the
// bytes of an error answer that are kept for its console line.
inline constexpr qint64 kMaxJsonAnswerBytes = 64ll * 1024 * 1024;
inline constexpr qint64 kMaxErrorBodyBytes = 64ll * 1024;

// Why an answer is refused that is, or says it is, larger than `maxBytes`.
QString answerTooLarge(qint64 maxBytes);

} // namespace halix
