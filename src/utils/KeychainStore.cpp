/*
 * Stores, reads and removes secrets through QtKeychain jobs, each wrapped in a coroutine. Every
 * operation builds its job, hands it to `runJob` and gets it back finished, then looks at its
 * error. Failures surface as SecretStoreError where the caller awaits the task.
 */
#include "utils/KeychainStore.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

#include <memory>

namespace halix {

namespace {
template <class JobType> QCoro::Task<std::unique_ptr<JobType>> runJob(std::unique_ptr<JobType> job)
{
    // A job deletes itself once finished by default, which would clash with the unique_ptr and
    // leave no result to read.
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    co_return job;
}

[[noreturn]] void fail(const QKeychain::Job& job)
{
    throw SecretStoreError(
        QStringLiteral("SecureStorage error %1: %2").arg(job.error()).arg(job.errorString()).toStdString());
}
} // namespace

KeychainStore::KeychainStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<> KeychainStore::write(QString key, QString value)
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(m_service);
    job->setKey(key);
    job->setTextData(value);
    job = co_await runJob(std::move(job));
    if (job->error() != QKeychain::NoError)
        fail(*job);
}

QCoro::Task<std::optional<QString>> KeychainStore::read(QString key)
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(m_service);
    job->setKey(key);
    job = co_await runJob(std::move(job));
    // An absent key is an ordinary answer, not a failure.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail(*job);
    co_return job->textData();
}

QCoro::Task<> KeychainStore::remove(QString key)
{
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(m_service);
    job->setKey(key);
    job = co_await runJob(std::move(job));
    // Removing a key that is not there counts as done, so a removal can be repeated.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail(*job);
}

} // namespace halix
