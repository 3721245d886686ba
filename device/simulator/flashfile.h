// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file that several processes read and write in turn, as the simulated board's flash file is:
// a lock each writer holds, a replacement that no reader sees half-done, and a stamp that tells
// cheaply whether the file was replaced since it was last read.

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <memory>

class QLockFile;
class QTemporaryFile;

namespace flashfile {

// An exclusive lock on a lock file, held by one object (re-entrant for that object, counted).
// On Unix it is a flock(): the kernel drops it when its holder dies, and taking it costs
// microseconds, where QLockFile syncs its file to disk (3-5 ms a time here, more than a
// command's whole budget beyond its pauses).
class Lock
{
public:
    explicit Lock(const QString &path);
    ~Lock();
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

    enum class Result { Locked, Busy, Unavailable };
    // Waits at most timeoutMs for another holder. Unavailable: the lock file cannot be made.
    Result lock(int timeoutMs);
    void unlock();
    bool isLocked() const { return m_depth > 0; }
    // Gives the lock, held once, to whoever calls release() with the result later, maybe on
    // another thread; -1 (and the lock stays here) when it cannot be given on this system.
    int handOver();
    static void release(int handedOver);

private:
    QString m_path;
    int m_depth = 0;
#ifdef Q_OS_UNIX
    int m_fd = -1;
#else
    std::unique_ptr<QLockFile> m_file;
#endif
};

// Takes a lock for a scope; release() gives it back early.
class Locker
{
public:
    Locker(Lock &lock, int timeoutMs) : m_lock(lock), m_result(lock.lock(timeoutMs)) {}
    ~Locker() { release(); }
    Locker(const Locker &) = delete;
    Locker &operator=(const Locker &) = delete;
    Lock::Result result() const { return m_result; }
    void release()
    {
        if (m_result == Lock::Result::Locked)
            m_lock.unlock();
        m_result = Lock::Result::Unavailable;
    }

private:
    Lock &m_lock;
    Lock::Result m_result;
};

// What identifies one version of a file: every replacement makes a new file.
struct Stamp
{
    qint64 id = -1;       // inode where there is one
    qint64 size = -1;     // -1: no file
    qint64 modified = 0;  // nanoseconds where known
    bool operator==(const Stamp &o) const { return id == o.id && size == o.size && modified == o.modified; }
    bool operator!=(const Stamp &o) const { return !(*this == o); }
};
Stamp stamp(const QString &path);

// A number in a small file that every writer moves on once it has replaced the file it guards,
// mapped into memory: a reader learns that the file may have changed without a system call.
// On Unix only; elsewhere nothing attaches and readers look at the file itself.
class ChangeCount
{
public:
    explicit ChangeCount(const QString &path);
    ~ChangeCount();
    ChangeCount(const ChangeCount &) = delete;
    ChangeCount &operator=(const ChangeCount &) = delete;

    // Maps the file (making it when needed); false when it cannot be.
    bool attach();
    bool attached() const { return m_count != nullptr; }
    quint64 value() const { return m_count ? m_count->load(std::memory_order_acquire) : 0; }
    void bump()
    {
        if (m_count)
            m_count->fetch_add(1, std::memory_order_acq_rel);
    }

private:
    QString m_path;
    std::atomic<quint64> *m_count = nullptr;
};

// Renames from over to in one step, replacing what to held.
bool replace(const QString &from, const QString &to);

// The next contents of a file, written beside it under a name of its own (so two writers never
// share one) and then put in its place in one step. No fsync: QSaveFile's costs 4-5 ms a write
// here, and a simulated flash need not survive a power cut.
class Replacement
{
public:
    explicit Replacement(const QString &target);
    ~Replacement();
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    // Creates the file, empty, so that a folder that takes no file says so early.
    bool create();
    // Creates the file when needed and (re)writes all of it.
    bool stage(const QByteArray &contents);
    // Puts the staged file in place of the target.
    bool commit();
    QString errorString() const { return m_error; }

private:
    QString m_target;
    std::unique_ptr<QTemporaryFile> m_file;
    QString m_error;
};

// The whole file replaced by contents at once.
bool write(const QString &path, const QByteArray &contents, QString *error = nullptr);

} // namespace flashfile
