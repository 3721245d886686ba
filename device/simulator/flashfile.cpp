// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/simulator/flashfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryFile>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace flashfile {

// Only the path is kept here; the folder and the lock file are made by the first lock().
Lock::Lock(const QString &path) : m_path(path) {}

Lock::~Lock()
{
    // However deep the nesting, the count is set to 1 so that this one unlock() really lets go;
    // from a depth of 3 it would only count down to 2 and leave the file locked.
    if (m_depth > 0) {
        m_depth = 1;
        unlock();
    }
}

#ifdef Q_OS_UNIX

Lock::Result Lock::lock(int timeoutMs)
{
    // A nested call must not reach flock(): a second descriptor from open() would conflict with
    // the one this object already holds.
    if (m_depth > 0) {
        ++m_depth;
        return Result::Locked;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // O_CLOEXEC matters because a flock() lasts while any copy of its descriptor is open, so a
    // started program that inherited it would keep the lock.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Result::Unavailable;
    // flock() has no time limit of its own: poll, briefly, since holders keep it for one command.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The first try comes before the deadline is looked at, so a timeout of 0 still takes a free
    // lock.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // Being held elsewhere or interrupted is worth another try until the deadline; other
        // errors will not pass by waiting and end the loop at once.
        if ((error != EWOULDBLOCK && error != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            const bool busy = error == EWOULDBLOCK || error == EINTR;
            ::close(fd);
            return busy ? Result::Busy : Result::Unavailable;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_fd = fd;
    m_depth = 1;
    return Result::Locked;
}

void Lock::unlock()
{
    // The first test keeps a surplus unlock() from driving the count below zero; the second
    // returns while outer holds remain, as when 2 drops to 1.
    if (m_depth == 0 || --m_depth > 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

int Lock::handOver()
{
    // A lock held more than once stays here, since the outer holders still count on it.
    if (m_depth != 1)
        return -1;
    const int fd = m_fd;
    // The descriptor is forgotten without being closed: the flock() goes with it, and neither
    // unlock() nor the destructor here can drop it any more.
    m_fd = -1;
    m_depth = 0;
    return fd;
}

void Lock::release(int handedOver)
{
    if (handedOver < 0)
        return;
    ::flock(handedOver, LOCK_UN);
    ::close(handedOver);
}

Stamp stamp(const QString &path)
{
    struct stat st{};
    // A missing file yields the default stamp with size -1, so two looks at a missing file compare
    // equal.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
#ifdef Q_OS_MACOS
    const qint64 ns = qint64(st.st_mtimespec.tv_sec) * 1'000'000'000 + st.st_mtimespec.tv_nsec;
#else
    const qint64 ns = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
#endif
    return {qint64(st.st_ino), qint64(st.st_size), ns};
}

bool replace(const QString &from, const QString &to)
{
    // rename() swaps the name atomically, but only within one file system.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

static_assert(std::atomic<quint64>::is_always_lock_free, "the count is shared between processes");

bool ChangeCount::attach()
{
    if (m_count)
        return true;
    // SimulatedBoard counts in the same file it locks for writing. Opening and closing another
    // descriptor here does not disturb that lock, because a flock() belongs to the open that took
    // it.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat st{};
    // A new, empty file is grown to 8 bytes before it is mapped, since touching a mapped page with
    // no file behind it raises SIGBUS. A file already long enough keeps its count.
    void *map = MAP_FAILED;
    // Growing it twice at once is harmless: both write zeros.
    if (::fstat(fd, &st) == 0 && (st.st_size >= qint64(sizeof(quint64)) || ::ftruncate(fd, sizeof(quint64)) == 0))
        map = ::mmap(nullptr, sizeof(quint64), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);  // the mapping stays
    if (map == MAP_FAILED)
        return false;
    m_count = static_cast<std::atomic<quint64> *>(map);
    return true;
}

ChangeCount::~ChangeCount()
{
    if (m_count)
        ::munmap(static_cast<void *>(m_count), sizeof(quint64));
}

#else

Lock::Result Lock::lock(int timeoutMs)
{
    if (m_depth > 0) {
        ++m_depth;
        return Result::Locked;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_file = std::make_unique<QLockFile>(m_path);
    m_file->setStaleLockTime(0);  // stale only when its holder is gone
    if (!m_file->tryLock(timeoutMs)) {
        // LockFailedError means another holder has it; other errors, such as a missing permission,
        // count as Unavailable.
        const bool busy = m_file->error() == QLockFile::LockFailedError;
        m_file.reset();
        return busy ? Result::Busy : Result::Unavailable;
    }
    m_depth = 1;
    return Result::Locked;
}

void Lock::unlock()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    // Destroying the QLockFile releases the lock and removes its file.
    m_file.reset();
}

// Nothing can be handed over here, so the caller still holds the lock and has to unlock it itself.
int Lock::handOver() { return -1; }

void Lock::release(int) {}

Stamp stamp(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // The id is 0 for want of an inode, and milliseconds are scaled to the stamp's nanoseconds: 5
    // ms becomes 5'000'000.
    return {0, info.size(), info.lastModified().toMSecsSinceEpoch() * 1'000'000};
}

bool replace(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING)
        != 0;
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

bool ChangeCount::attach() { return false; }

ChangeCount::~ChangeCount() = default;

#endif

ChangeCount::ChangeCount(const QString &path) : m_path(path) {}

Replacement::Replacement(const QString &target) : m_target(target) {}

Replacement::~Replacement() = default;  // an uncommitted file goes with its QTemporaryFile

bool Replacement::create()
{
    if (!m_file) {
        QDir().mkpath(QFileInfo(m_target).absolutePath());
        // Made beside the target, so that the rename in commit() stays on one file system.
        auto file = std::make_unique<QTemporaryFile>(m_target + QStringLiteral(".XXXXXX"));
        if (!file->open()) {
            m_error = file->errorString();
            return false;
        }
        // As a file made by QFile would be, not the private mode of a temporary file.
        file->setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        // Kept only once it is open, so after a failure create() can be tried again and commit()
        // has nothing to put in place.
        m_file = std::move(file);
    }
    return true;
}

bool Replacement::stage(const QByteArray &contents)
{
    if (!create())
        return false;
    // The resize cuts what a longer earlier stage left: 100 bytes written over 300 would otherwise
    // keep 200 old ones. The flush hands Qt's buffer to the system before the rename.
    if (!m_file->seek(0) || m_file->write(contents) != contents.size() || !m_file->resize(contents.size())
        || !m_file->flush()) {
        m_error = m_file->errorString();
        return false;
    }
    return true;
}

bool Replacement::commit()
{
    if (!m_file)
        return false;
    // The name is read now because the object is gone by the time of the rename; a second commit()
    // then needs a new stage().
    const QString staged = m_file->fileName();
    // Windows refuses to rename a file while a handle without delete sharing is open on it, and
    // Qt's QTemporaryFile::close() keeps its handle: the object itself is released first, and a
    // file that was not renamed is removed here instead.
    m_file->setAutoRemove(false);
    m_file.reset();
    if (!replace(staged, m_target)) {
        m_error = QStringLiteral("cannot rename %1 to %2").arg(staged, m_target);
        QFile::remove(staged);
        return false;
    }
    return true;
}

bool write(const QString &path, const QByteArray &contents, QString *error)
{
    Replacement next(path);
    // When staging fails, commit() is not reached, the target stays as it was, and the error is
    // that of the failed step.
    const bool ok = next.stage(contents) && next.commit();
    if (!ok && error)
        *error = next.errorString();
    return ok;
}

} // namespace flashfile
