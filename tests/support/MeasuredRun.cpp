/*
 * Spawns a program, waits for that one child with wait4 and reports how it ended, its standard
 * error and its peak memory. Standard error goes to a temporary file, not a pipe, so a child that
 * writes a lot cannot block while the parent only waits. When the file cannot be opened or the
 * spawn fails, the default result comes back.
 */
#include "support/MeasuredRun.h"

#include <QFile>
#include <QTemporaryFile>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <fcntl.h>
#include <vector>

extern char** environ;

namespace halix::test {

MeasuredRun runMeasured(const QString& program, const QStringList& arguments)
{
    MeasuredRun run;
    QTemporaryFile err;
    if (!err.open())
        return run;
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        texts.push_back(QFile::encodeName(argument));
    // Borrows the buffers of texts, so it is filled once texts is complete, and texts must outlive
    // the spawn.
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err.handle(), 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    // A signal can interrupt the wait before the child has ended; only then is it tried again.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.peakKb = usage.ru_maxrss;
    // The child wrote through a duplicate of this descriptor, which shares its offset, so reading
    // has to go back to the start.
    err.seek(0);
    run.err = err.readAll();
    return run;
}

} // namespace halix::test
