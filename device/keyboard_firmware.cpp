// SPDX-License-Identifier: GPL-3.0-or-later
// Firmware version and update through the flashing program.
#include "device/keyboard.h"

#include "device/transport/commandcycle.h"
#include "device/flasherlookup.h"
#include "device/protocol/logging.h"
#include "device/protocol/models.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

namespace firmware {

QString flasherName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("RO_USB_FD.exe");
#else
    return QStringLiteral("RO_USB_FD");
#endif
}

QString locateFlasher(const QString &appDir)
{
    const QString override = qEnvironmentVariable("ORVANTA_FLASHER");
    if (!override.isEmpty()) {
        // A relative name would be looked up from wherever the program happens to run.
        if (QDir::isAbsolutePath(override))
            return override;
        qCWarning(lcFirmware) << "ORVANTA_FLASHER ignored, not an absolute path:" << override;
    }
    // Beside the program in the build tree; in the private folder once installed, found from
    // the program's own folder so any install prefix works.
    for (const QString &dir : {appDir, QDir(appDir).filePath(QStringLiteral(ORVANTA_PRIVATE_PROGRAM_DIR))}) {
        const QFileInfo candidate(QDir(dir).filePath(flasherName()));
        if (candidate.isFile() && candidate.isExecutable())
            return QDir::cleanPath(candidate.absoluteFilePath());
    }
    return QStandardPaths::findExecutable(flasherName());
}

} // namespace firmware

QString Keyboard::getFirmwareVer()
{
    char version[UsbAccess::kVersionSize] = {};
    {
        CommandCycle cycle(m_pid);
        cycle.access()->getFirmwareVersion(version);
    }
    return QString::fromLocal8Bit(version, int(qstrnlen(version, sizeof version)));
}

namespace {

// The page hands over the file dialog's URL as text, percent-escapes and all; a plain path
// (tests, scripts) passes through as it is.
QString localPath(const QString &text)
{
    if (!text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return text;
    const QUrl url(text);
    return url.isLocalFile() ? url.toLocalFile() : text;
}

// Why a log without the success line failed: the reason of its first "Error:" line.
QString failureReason(const QString &log)
{
    const QLatin1String error("Error:");
    for (const QStringRef &line : log.splitRef(QLatin1Char('\n'))) {
        const QStringRef trimmed = line.trimmed();
        if (trimmed.startsWith(error)) {
            const QString reason = trimmed.mid(error.size()).trimmed().toString();
            return reason.isEmpty() ? trimmed.toString() : reason;  // never empty: empty is success
        }
    }
    return QStringLiteral("the log reports no success");
}

} // namespace

namespace {

// The reasons go through the translator: English where none is installed (orvanta-ctl), the
// window's language in the window.
struct Firmware
{
    Q_DECLARE_TR_FUNCTIONS(Firmware)
};

// The flasher's reasons as the window shows them, recognised by their form; one of another
// form (another flasher's) is shown as it came.
QString shownReason(const QString &reason)
{
    static const struct
    {
        const char *form;
        const char *text;
    } forms[] = {
        {"^image file not found$", QT_TRANSLATE_NOOP("Firmware", "image file not found")},
        {"^image path is not a file$", QT_TRANSLATE_NOOP("Firmware", "image path is not a file")},
        {"^image is empty$", QT_TRANSLATE_NOOP("Firmware", "image is empty")},
        {"^not a firmware image: bad magic$", QT_TRANSLATE_NOOP("Firmware", "not a firmware image: bad magic")},
        {"^image is for product (0x[0-9a-f]+), not (0x[0-9a-f]+)$", QT_TRANSLATE_NOOP("Firmware", "image is for product %1, not %2")},
        {"^image is for vendor (0x[0-9a-f]+), not (0x[0-9a-f]+)$", QT_TRANSLATE_NOOP("Firmware", "image is for vendor %1, not %2")},
        {"^payload is corrupt: CRC-32 (0x[0-9a-f]+), header says (0x[0-9a-f]+)$",
         QT_TRANSLATE_NOOP("Firmware", "payload is corrupt: CRC-32 %1, header says %2")},
        {"^image header is corrupt: CRC-32 (0x[0-9a-f]+), header says (0x[0-9a-f]+)$",
         QT_TRANSLATE_NOOP("Firmware", "image header is corrupt: CRC-32 %1, header says %2")},
        {"^no board with product (0x[0-9a-f]+) is attached$", QT_TRANSLATE_NOOP("Firmware", "no board with product %1 is attached")},
        {"^the board was unplugged while writing$", QT_TRANSLATE_NOOP("Firmware", "the board was unplugged while writing")},
        {"^the board stayed busy for (\\d+) s$", QT_TRANSLATE_NOOP("Firmware", "the board stayed busy for %1 s")},
        {"^cannot write the simulated board's flash file (.+): ([^:]+)$",
         QT_TRANSLATE_NOOP("Firmware", "cannot write the simulated board's flash file %1: %2")},
        {"^the board did not take the image$", QT_TRANSLATE_NOOP("Firmware", "the board did not take the image")},
        {"^could not start the flashing program$", QT_TRANSLATE_NOOP("Firmware", "could not start the flashing program")},
        {"^the flashing program (.+) is missing$", QT_TRANSLATE_NOOP("Firmware", "the flashing program %1 is missing")},
        {"^no log$", QT_TRANSLATE_NOOP("Firmware", "no log")},
        {"^the log reports no success$", QT_TRANSLATE_NOOP("Firmware", "the log reports no success")},
    };
    for (const auto &f : forms) {
        const QRegularExpressionMatch m = QRegularExpression(QLatin1String(f.form)).match(reason);
        if (!m.hasMatch())
            continue;
        QString text = Firmware::tr(f.text);
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            text = text.arg(m.captured(i));
        return text;
    }
    return reason;
}

} // namespace

QString Keyboard::firmwareUpdateError() const
{
    return shownReason(m_firmwareUpdateError);
}

bool Keyboard::updateFirmware(QString filePath, int pid)
{
    m_firmwareUpdateError = runFlasher(localPath(filePath), pid);
    return m_firmwareUpdateError.isEmpty();
}

QVariantMap Keyboard::firmwareImageInfo(QString filePath)
{
    const QString program = firmware::locateFlasher(QCoreApplication::applicationDirPath());
    if (program.isEmpty())
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("could not start the flashing program")}};
    const QString path = localPath(filePath);
    QProcess flasher;
    flasher.start(program, {QStringLiteral("--info"), path}, QIODevice::ReadOnly);
    // It reads one header and checks the payload: a moment, unless something is wrong.
    if (!flasher.waitForFinished(10000)) {
        flasher.kill();
        flasher.waitForFinished();
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("the flashing program did not answer")}};
    }
    const QString out = QString::fromLocal8Bit(flasher.readAllStandardOutput());
    // "<path>: vendor 0x0f39, product 0x0d68, version V1.0.4, 32768 bytes, CRC-32 0x…"; the
    // version has its spaces and controls as %XX.
    static const QRegularExpression header(QStringLiteral(", product 0x([0-9a-f]{4}), version (\\S+), \\d+ bytes, CRC-32 0x[0-9a-f]{8}$"));
    const QRegularExpressionMatch m = header.match(out.trimmed());
    if (flasher.exitStatus() != QProcess::NormalExit || flasher.exitCode() != 0 || !m.hasMatch()) {
        // "RO_USB_FD: <path>: <reason>"
        QString reason = QString::fromLocal8Bit(flasher.readAllStandardError()).trimmed();
        const QString prefix = QStringLiteral("RO_USB_FD: %1: ").arg(path);
        if (reason.startsWith(prefix))
            reason = reason.mid(prefix.size());
        if (reason.isEmpty())
            reason = QStringLiteral("the flashing program cannot read the image");
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), reason}};
    }
    const quint32 pid = m.captured(1).toUInt(nullptr, 16);
    const models::BoardModel *model = models::byPid(pid);
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("productId"), int(pid)},
            {QStringLiteral("model"), model ? QString::fromLatin1(model->name) : QString()},
            {QStringLiteral("version"), QUrl::fromPercentEncoding(m.captured(2).toLatin1())}};
}

QString Keyboard::runFlasher(const QString &imagePath, int pid)
{
    const QString cannotStart = QStringLiteral("could not start the flashing program");
    const QString noLog = QStringLiteral("no log");
    const QString program = firmware::locateFlasher(QCoreApplication::applicationDirPath());
    if (program.isEmpty() || !QFileInfo::exists(program)) {
        qCDebug(lcFirmware) << "flasher not found:" << firmware::flasherName();
        return QStringLiteral("the flashing program %1 is missing").arg(program.isEmpty() ? firmware::flasherName() : program);
    }
    // A folder of our own for this one run: a log left by an earlier run, or planted by another
    // user in the shared temporary folder, can never be taken for this run's result.
    QTemporaryDir logDir;
    if (!logDir.isValid()) {
        qCDebug(lcFirmware) << "no temporary folder for the flasher log:" << logDir.errorString();
        return noLog;
    }
    const QString logPath = logDir.filePath(QStringLiteral("log.txt"));

    QProcess flasher;
    flasher.setProgram(program);
    flasher.setArguments({imagePath, logPath, QStringLiteral("0x0F39"), QString::number(pid, 16)});
    flasher.start(QIODevice::ReadWrite);
    if (!flasher.waitForStarted(-1)) {
        qCDebug(lcFirmware) << "flasher failed to start:" << program << flasher.errorString();
        return cannotStart;
    }
    // No time limit: the GUI waits for as long as the flash takes.
    flasher.waitForFinished(-1);

    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return noLog;
    const QString text = QTextStream(&log).readAll();
    return text.contains(QLatin1String("Update successfully!")) ? QString() : failureReason(text);
}
