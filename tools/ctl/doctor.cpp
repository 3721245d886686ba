// SPDX-License-Identifier: GPL-3.0-or-later
// doctor: every HID interface of the vendor, whether it opens and why not, and the commands
// that fix it, and whether the window's Chinese texts have a face; on Windows first the board
// maker's libraries, which the programs try first.
#include "app/cjkfont.h"
#ifdef ORVANTA_CTL_DOCTOR_HIDAPI
#include "device/transport/hidapiboard.h"
#endif
#include "device/protocol/models.h"
#include "device/simulator/simulatedboard.h"
#ifdef Q_OS_WIN
#include "device/transport/usbaccess.h"
#include "device/transport/vendorlibraries.h"
#endif
#include "tools/ctl/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <cerrno>
#include <cstring>
#ifdef ORVANTA_CTL_DOCTOR_HIDAPI
#include <hidapi.h>
#endif

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif

namespace ctl {

namespace {

#ifdef ORVANTA_CTL_DOCTOR_HIDAPI
#ifndef Q_OS_WIN
// Diagnoses in one pass whether a board can be used and turns each obstacle found into a fix the
// user can act on. runDoctor hands over to simulatedDoctor when a simulated model is selected;
// otherwise it enumerates the interfaces, tries to open each, marks the one that counts per
// product, and derives the fixes from those marks. Printing comes last, as JSON or as text, from
// the same collected values. The local usable is what decides the exit code: Done or NoBoard.
const char kRuleName[] = "70-orvanta.rules";
#endif

// What inspect learned about a device node. With exists false the other fields are empty; off Unix
// only exists is filled.
struct Node
{
    bool exists = false;
    QString owner, group, mode;
    QStringList acl;   // named entries: "user:alice:rw-"
};

#ifndef Q_OS_WIN
// Falls back to the bare number when no account has this id, so a report line is never left
// without an owner. The name is copied at once because getpwuid returns static storage that the
// next lookup overwrites.
QString userName(uint uid)
{
#ifdef Q_OS_UNIX
    if (const passwd *p = getpwuid(uid))
        return QString::fromLocal8Bit(p->pw_name);
#endif
    return QString::number(uid);
}

QString groupName(uint gid)
{
#ifdef Q_OS_UNIX
    if (const group *g = getgrgid(gid))
        return QString::fromLocal8Bit(g->gr_name);
#endif
    return QString::number(gid);
}

// The named entries of a POSIX ACL, from its extended attribute (the layout getfacl reads).
QStringList namedAclEntries(const QByteArray &path)
{
    QStringList out;
#ifdef Q_OS_LINUX
    // Room for the 4-byte header and 127 entries of 8 bytes. A longer attribute makes getxattr
    // fail, which then reads as no named entries.
    char buffer[1024];
    const ssize_t n = getxattr(path.constData(), "system.posix_acl_access", buffer, sizeof buffer);
    // Covers both -1 (no ACL, no such file, not supported) and a result too short to hold the
    // header.
    if (n < 4)
        return out;
    // Entries start after the 4-byte version header: 2 bytes of tag, 2 of permissions, 4 of id.
    // With n = 44 they sit at 4, 12, 20, 28 and 36; the bound at + 8 <= n drops an incomplete
    // tail.
    for (ssize_t at = 4; at + 8 <= n; at += 8) {
        quint16 tag, perm;
        quint32 id;
        // Copied out rather than read through a cast pointer, since a char buffer promises no
        // alignment for wider types.
        std::memcpy(&tag, buffer + at, 2);
        std::memcpy(&perm, buffer + at + 2, 2);
        std::memcpy(&id, buffer + at + 4, 4);
        // The three low bits in ls order: perm 6 gives "rw-", perm 4 gives "r--". These are the
        // entry's own bits; the ACL mask is not applied to them.
        const QString rights = QStringLiteral("%1%2%3").arg(perm & 4 ? 'r' : '-').arg(perm & 2 ? 'w' : '-').arg(perm & 1 ? 'x' : '-');
        // Tags 0x02 and 0x08 are the named user and named group. The owner, owning group, mask and
        // other entries carry no useful id and are left out.
        if (tag == 0x02)
            out << QStringLiteral("user:%1:%2").arg(userName(id), rights);
        else if (tag == 0x08)
            out << QStringLiteral("group:%1:%2").arg(groupName(id), rights);
    }
#else
    Q_UNUSED(path)
#endif
    return out;
}

// A failed stat returns the default Node, so callers must check exists before they use the owner,
// group or mode.
Node inspect(const QByteArray &path)
{
    Node node;
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return node;
    node.exists = true;
    node.owner = userName(st.st_uid);
    node.group = groupName(st.st_gid);
    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type. Four
    // octal digits, zero-filled: a character device with rw for owner and group gives "0660".
    node.mode = QStringLiteral("%1").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    node.acl = namedAclEntries(path);
#else
    node.exists = QFileInfo::exists(QString::fromLocal8Bit(path));
#endif
    return node;
}
#endif

#ifndef Q_OS_WIN
// Windows needs no rule: any user may open the vendor-defined interface.
QStringList ruleFolders()
{
    // A value set here replaces the standard folders altogether, it does not add to them. Folders
    // are separated by colons and empty parts are dropped.
    const QString custom = qEnvironmentVariable("ORVANTA_UDEV_RULES_DIRS");
    if (!custom.isEmpty())
        return custom.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Order matters: installedRule reports the first folder that holds a usable rule.
    return {QStringLiteral("/etc/udev/rules.d"), QStringLiteral("/run/udev/rules.d"),
            QStringLiteral("/usr/local/lib/udev/rules.d"), QStringLiteral("/usr/lib/udev/rules.d"),
            QStringLiteral("/lib/udev/rules.d")};
}

// The rule udev reads; an empty file (a failed copy) counts as none, and is named in *empty.
QString installedRule(QStringList *empty = nullptr)
{
    for (const QString &dir : ruleFolders()) {
        const QFileInfo rule(QDir(dir).filePath(QLatin1String(kRuleName)));
        if (rule.isFile() && rule.size() > 0)
            return rule.filePath();
        // Reached only for a file of size zero. The search goes on to the next folder, so *empty
        // names just the empty files met before a usable rule was found.
        if (rule.isFile() && empty)
            *empty << rule.filePath();
    }
    return {};
}

// The rule to install: the copy this install keeps, found from the program's own folder, else
// the source tree's of a build that is not installed; empty when there is neither.
QString ruleToInstall()
{
    // In order of preference. Either macro may be undefined in a build, so the list can be empty
    // and the result too.
    QStringList candidates;
#ifdef ORVANTA_UDEV_RULES_FROM_BIN
    candidates << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(ORVANTA_UDEV_RULES_FROM_BIN "/") + QLatin1String(kRuleName));
#endif
#ifdef ORVANTA_UDEV_RULE_SOURCE
    candidates << QStringLiteral(ORVANTA_UDEV_RULE_SOURCE);
#endif
    for (const QString &c : qAsConst(candidates)) {
        const QFileInfo rule(c);
        // The same size test as in installedRule, so an empty file is never offered for
        // installing. cleanPath resolves the way up from the program's folder: /usr/bin/../share/x
        // is shown as /usr/share/x.
        if (rule.isFile() && rule.size() > 0)
            return QDir::cleanPath(rule.absoluteFilePath());
    }
    return {};
}
#endif

// One enumerated HID interface; a keyboard usually has several with the same productId. The first
// fields come from the enumeration, then the open attempt sets opens or cause, detail and node,
// and chosen is set last, once all interfaces are known. On Windows node and detail keep their
// defaults.
struct Interface
{
    QByteArray path;
    quint16 productId = 0;
    QString product;
    quint16 usagePage = 0;
    int number = -1;
    bool opens = false;
    QString cause;      // permission, busy, vanished, or the system's text
    QString detail;
    Node node;
    bool chosen = false;   // the one Orvanta talks to
};

#endif

// Lower-case and zero-filled without a prefix, so 0xf39 becomes "0f39"; callers add "0x" where
// they want it.
QString hex4(uint v)
{
    return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0'));
}

#ifdef Q_OS_WIN
// What the programs find through the board maker's libraries, which they try before hidapi.
struct VendorReport
{
    bool loaded = false;
    QString error, production, query;
    qint32 pid = 0;
    QString model;
};

// The libraries object lives only for this call, so everything the report needs is copied into r
// before the return.
VendorReport checkVendorLibraries()
{
    VendorReport r;
    vendor::Libraries libraries;
    r.loaded = libraries.load();
    if (!r.loaded) {
        r.error = QString::fromStdString(libraries.error());
        return r;
    }
    r.production = QDir::toNativeSeparators(QString::fromStdString(libraries.productionPath()));
    r.query = QDir::toNativeSeparators(QString::fromStdString(libraries.queryPath()));
    std::vector<std::uint32_t> pids;
    // The search is given the product ids of the whole model table.
    for (const models::BoardModel &m : models::kModels)
        pids.push_back(m.pid);
    char name[UsbAccess::kNameSize] = {};
    r.pid = libraries.findKeyboard(models::kVendorId, pids.data(), std::uint32_t(pids.size()), name);
    // The sign is tested before the conversion: a negative result would turn into a huge unsigned
    // product id.
    if (const models::BoardModel *m = r.pid > 0 ? models::byPid(quint32(r.pid)) : nullptr)
        r.model = QString::fromLatin1(m->name);
    return r;
}
#endif

} // namespace

// Adds no options; the command's entry below still has a slot for a setup function.
void setupDoctor(QCommandLineParser &) {}

// The text report's end, the same for a real and a simulated board.
static void printVerdict(Session &s, const std::optional<QString> &cjkFace, const QStringList &fixes, bool usable)
{
    // Three cases: no value prints no line at all, an empty string means no face was found, and
    // other text is the face itself.
    if (cjkFace)
        s.out << "CJK font: " << (cjkFace->isEmpty() ? QStringLiteral("none, the window's Chinese texts are drawn as boxes") : *cjkFace) << "\n";
    if (!fixes.isEmpty()) {
        s.out << "to fix:\n";
        for (const QString &f : qAsConst(fixes))
            s.out << "  " << f << "\n";
    }
    s.out << (usable ? "a board can be used\n" : "no board can be used\n");
}

// With --simulate the board is the simulated one: its flash file, its cable and whether it
// answers; no USB is looked at.
int simulatedDoctor(Session &s)
{
    const QString model = s.selection().simulatedModel;
    // The resolved path is used for the board, the report and the suggested commands alike, so the
    // user sees the file that was really tried.
    const QString path = s.selection().flashPath.isEmpty() ? SimulatedBoard::defaultFlashPath(model) : s.selection().flashPath;
    const models::BoardModel *m = models::byName(model);
    SimulatedBoard board(model, path);
    const bool plugged = board.isPlugged();
    QString version;
    if (plugged && m) {
        board.open(models::kVendorId, m->pid);
        // Zeroed, so the version stays empty if nothing is written to it. That empty text is what
        // marks the board as not answering; the results of the calls are not looked at.
        char text[UsbAccess::kVersionSize] = {};
        board.getFirmwareVersion(text);
        board.close();
        // The length is bounded by the buffer, so a text that fills it without a terminating zero
        // is not read past its end.
        version = QString::fromLocal8Bit(text, int(qstrnlen(text, sizeof text)));
    }
    const bool usable = plugged && !version.isEmpty();
    QStringList fixes;
    if (!plugged)
        fixes << QStringLiteral("orvanta-board --model %1 --state %2 plug").arg(model, path);
    else if (!usable)
        fixes << QStringLiteral("another program holds the simulated board (%1.lock): close it").arg(path);
    const std::optional<QString> cjkFace = cjkfont::installedFace();
    // The first package goes into the command and the others into its shell comment: a, b, c gives
    // "sudo apt install a   # (or b, c)". value(0) yields an empty string for an empty list where
    // at(0) would assert.
    if (cjkFace && cjkFace->isEmpty())
        fixes << QStringLiteral("sudo apt install %1   # (or %2) a face for the window's Chinese texts")
                     .arg(cjkfont::packages().value(0), cjkfont::packages().mid(1).join(QStringLiteral(", ")));
    // Keeps the keys interfaces, udevRule, cjkFont, fixes and usable of the Unix report, with an
    // empty array and a null where USB has nothing to say, so a script can read both.
    if (s.json) {
        s.printJson({{QStringLiteral("simulated"), QJsonObject{{QStringLiteral("model"), model},
                                                               {QStringLiteral("file"), path},
                                                               {QStringLiteral("plugged"), plugged},
                                                               {QStringLiteral("answers"), usable},
                                                               {QStringLiteral("firmware"), version}}},
                     {QStringLiteral("interfaces"), QJsonArray()},
                     {QStringLiteral("udevRule"), QJsonValue()},
                     {QStringLiteral("cjkFont"), cjkFace ? QJsonValue(*cjkFace) : QJsonValue()},
                     {QStringLiteral("fixes"), QJsonArray::fromStringList(fixes)},
                     {QStringLiteral("usable"), usable}});
    } else {
        s.out << "simulated " << model << ": " << path << "\n    "
              << (!plugged ? QStringLiteral("unplugged")
                           : usable ? QStringLiteral("plugged, answers (firmware %1)").arg(version)
                                    : QStringLiteral("plugged, does not answer"))
              << "\n";
        printVerdict(s, cjkFace, fixes, usable);
    }
    // Goes to err in JSON mode too, which leaves out parseable.
    if (!usable)
        s.err << "orvanta-ctl: no board can be used (see above)\n";
    return usable ? Done : NoBoard;
}

// Works in a fixed order: look, open, choose, collect fixes, print. Fixes depend on chosen and
// cause, and both output forms depend on the finished fixes and usable, so a new check belongs
// before the printing.
int runDoctor(Session &s, const QCommandLineParser &p)
{
    if (!positionals(p).isEmpty())
        return s.usage(QStringLiteral("doctor takes no arguments"));
    // Returns before the vendor libraries or hidapi are touched.
    if (!s.selection().simulatedModel.isEmpty())
        return simulatedDoctor(s);

    bool usable = false;
    QStringList fixes;
#ifdef Q_OS_WIN
    const VendorReport vendorReport = checkVendorLibraries();
    usable = vendorReport.pid > 0;
#endif
#ifdef ORVANTA_CTL_DOCTOR_HIDAPI
    // The backend's bookkeeping initialises hidapi for as long as one of its objects lives.
    HidapiBoard library;
    std::vector<Interface> found;
    // Product id 0 matches every product, so boards missing from the model table are listed too.
    // With nothing attached the list is null and the loop does not run.
    hid_device_info *list = hid_enumerate(models::kVendorId, 0);
    for (const hid_device_info *d = list; d; d = d->next) {
        if (!d->path)
            continue;
        Interface i;
        // path and the strings below are copied, because the list that owns them is freed before
        // the interfaces are opened.
        i.path = d->path;
        i.productId = d->product_id;
        i.product = d->product_string ? QString::fromWCharArray(d->product_string) : QString();
        i.usagePage = d->usage_page;
        i.number = d->interface_number;
        found.push_back(i);
    }
    hid_free_enumeration(list);

    for (Interface &i : found) {
        // Cleared for each interface: if the open fails without setting errno, an older value
        // would be taken for this one's cause.
        errno = 0;
        // Opened only to see whether it works and closed at once, so the handle does not stay in
        // the way of other programs.
        if (hid_device *h = hid_open_path(i.path.constData())) {
            hid_close(h);
            i.opens = true;
            continue;
        }
        // After a failed open there is no handle to ask, so null asks hidapi for its global last
        // error.
        const wchar_t *why = hid_error(nullptr);
#ifdef Q_OS_WIN
        // hidapi on Windows sets no errno: the system's text is the cause.
        i.cause = why ? QString::fromWCharArray(why) : QStringLiteral("cannot be opened");
#else
        // Saved before inspect runs, whose system calls may overwrite errno.
        const int e = errno;
        i.node = inspect(i.path);
        if (e == EACCES || e == EPERM) {
            i.cause = QStringLiteral("permission");
            // Reads for example "owner root:root, mode 0600, ACL none". It stays empty if the node
            // was gone by the time inspect looked.
            i.detail = i.node.exists ? QStringLiteral("owner %1:%2, mode %3, ACL %4")
                                           .arg(i.node.owner, i.node.group, i.node.mode,
                                                i.node.acl.isEmpty() ? QStringLiteral("none") : i.node.acl.join(QLatin1Char(',')))
                                     : QString();
        } else if (e == EBUSY) {
            i.cause = QStringLiteral("busy");
            i.detail = QStringLiteral("another program holds it");
        } else if (e == ENOENT || e == ENODEV || e == ENXIO || !i.node.exists) {
            i.cause = QStringLiteral("vanished");
            i.detail = QStringLiteral("unplugged while looking");
        } else {
            i.cause = why ? QString::fromWCharArray(why) : QStringLiteral("cannot be opened");
        }
#endif
    }

    // The interface the backend picks per product: the vendor-defined one, else the first.
    std::vector<quint16> products;
    for (const Interface &i : found)
        if (std::find(products.begin(), products.end(), i.productId) == products.end())
            products.push_back(i.productId);
    for (quint16 pid : products) {
        Interface *pick = nullptr;
        // The first interface is the start value and is replaced only while it is not
        // vendor-defined. With usage pages 0x0001, 0xff60, 0xff61 the pick is 0xff60; the third no
        // longer replaces it. pick cannot be null afterwards, since each pid came from found.
        for (Interface &i : found)
            if (i.productId == pid && (!pick || (pick->usagePage < hidwire::kVendorUsagePageMin && i.usagePage >= hidwire::kVendorUsagePageMin)))
                pick = &i;
        pick->chosen = true;
        // An opening interface is not enough: it must be the chosen one and its product must be in
        // the model table. One such product makes the whole result usable.
        if (pick->opens && models::byPid(pid))
            usable = true;
    }

#ifdef Q_OS_WIN
    bool unopened = false;
    for (const Interface &i : found)
        unopened |= i.chosen && !i.opens;
    if (unopened)
        fixes << QStringLiteral("close every other program that uses the keyboard (the board maker's own tool among "
                                "them), then unplug the keyboard and plug it in again");
#else
    QStringList emptyRules;
    const QString rule = installedRule(&emptyRules);
    bool permission = false, busy = false, vanished = false;
    QStringList busyNodes;
    for (const Interface &i : found) {
        // Only chosen interfaces lead to fixes. Another interface that cannot be opened is still
        // listed with its cause, but asks nothing of the user.
        if (!i.chosen || i.opens)
            continue;
        // Compared with the exact words set in the open loop above; both places must change
        // together. A cause that is hidapi's own text matches none of them and adds no fix.
        permission |= i.cause == QLatin1String("permission");
        vanished |= i.cause == QLatin1String("vanished");
        if (i.cause == QLatin1String("busy")) {
            busy = true;
            busyNodes << QString::fromLocal8Bit(i.path);
        }
    }
    // Without a rule the file must be installed before udev reloads and triggers, so the order of
    // the lines is the order to run them in. With no copy at hand the command names the bare file
    // and says where to get it.
    if (permission && rule.isEmpty()) {
        const QString source = ruleToInstall();
        fixes << (source.isEmpty()
                      ? QStringLiteral("sudo install -m 0644 %1 /etc/udev/rules.d/   # the rule of the Orvanta package "
                                       "(packaging/udev/ in its sources)").arg(QLatin1String(kRuleName))
                      : QStringLiteral("sudo install -m 0644 %1 /etc/udev/rules.d/").arg(source))
              << QStringLiteral("sudo udevadm control --reload-rules")
              << QStringLiteral("sudo udevadm trigger")
              << QStringLiteral("then unplug the keyboard and plug it in again");
    } else if (permission) {
        // The rule is already in place, so the install step is left out and the note explains who
        // gets access through it.
        fixes << QStringLiteral("sudo udevadm control --reload-rules")
              << QStringLiteral("sudo udevadm trigger")
              << QStringLiteral("then unplug the keyboard and plug it in again; the rule gives the node to the user "
                                "of the active local session (loginctl shows it), not to ssh or another seat");
    }
    // One command for all busy nodes, their paths joined by spaces.
    if (busy)
        fixes << QStringLiteral("sudo fuser -v %1   # which program holds it; close that program").arg(busyNodes.join(QLatin1Char(' ')));
    if (vanished)
        fixes << QStringLiteral("plug the keyboard in again and run orvanta-ctl doctor once more");
#endif
#endif
#ifdef Q_OS_WIN
    // Asked for only if hidapi did not find a usable board either; when it did, the libraries are
    // not needed.
    if (!vendorReport.loaded && !usable)
        fixes << QStringLiteral("put the board maker's %1 and %2 (64-bit) beside orvanta.exe and orvanta-ctl.exe")
                     .arg(QLatin1String(vendor::kProductionLibrary), QLatin1String(vendor::kQueryLibrary));
#endif
#ifdef ORVANTA_CTL_DOCTOR_HIDAPI
    // Separates no board at all from a board that is there but cannot be used; only the first gets
    // the advice to plug it in.
    const bool noBoard = found.empty() && !usable;
#else
    // Without hidapi the libraries are the only way to look for a board.
    const bool noBoard = vendorReport.loaded && !usable;
#endif
    if (noBoard)
        fixes << QStringLiteral("plug the keyboard in (no interface of vendor 0x0f39 is present)");
    const std::optional<QString> cjkFace = cjkfont::installedFace();
    if (cjkFace && cjkFace->isEmpty())
        fixes << QStringLiteral("sudo apt install %1   # (or %2) a face for the window's Chinese texts")
                     .arg(cjkfont::packages().value(0), cjkfont::packages().mid(1).join(QStringLiteral(", ")));

    if (s.json) {
        QJsonObject report;
#ifdef Q_OS_WIN
        QJsonObject libraries{{QStringLiteral("loaded"), vendorReport.loaded}};
        if (vendorReport.loaded) {
            libraries.insert(QStringLiteral("production"), vendorReport.production);
            libraries.insert(QStringLiteral("query"), vendorReport.query);
            // Null both when no board was found and when the found one is not in the model table.
            libraries.insert(QStringLiteral("model"), vendorReport.model.isEmpty() ? QJsonValue() : QJsonValue(vendorReport.model));
        } else {
            libraries.insert(QStringLiteral("error"), vendorReport.error);
        }
        report.insert(QStringLiteral("vendorLibraries"), libraries);
#endif
#ifdef ORVANTA_CTL_DOCTOR_HIDAPI
        QJsonArray rows;
        for (const Interface &i : found) {
            const models::BoardModel *m = models::byPid(i.productId);
            QJsonObject row{{QStringLiteral("path"), QString::fromLocal8Bit(i.path)},
                            {QStringLiteral("productId"), QStringLiteral("0x") + hex4(i.productId)},
                            {QStringLiteral("model"), m ? QString::fromLatin1(m->name) : QString()},
                            {QStringLiteral("product"), i.product},
                            {QStringLiteral("usagePage"), QStringLiteral("0x") + hex4(i.usagePage)},
                            {QStringLiteral("interface"), i.number},
                            {QStringLiteral("opens"), i.opens},
                            {QStringLiteral("usedByOrvanta"), i.chosen}};
            // cause and detail are present only for an interface that did not open; readers must
            // not expect them in each row.
            if (!i.opens) {
                row.insert(QStringLiteral("cause"), i.cause);
                row.insert(QStringLiteral("detail"), i.detail);
            }
            rows.append(row);
        }
        report.insert(QStringLiteral("interfaces"), rows);
#ifndef Q_OS_WIN
        report.insert(QStringLiteral("udevRule"), rule.isEmpty() ? QJsonValue() : QJsonValue(rule));
#endif
#endif
        // Null if there is no answer about the font, an empty string if no face is installed.
        report.insert(QStringLiteral("cjkFont"), cjkFace ? QJsonValue(*cjkFace) : QJsonValue());
        report.insert(QStringLiteral("fixes"), QJsonArray::fromStringList(fixes));
        report.insert(QStringLiteral("usable"), usable);
        s.printJson(report);
    } else {
#ifdef Q_OS_WIN
        if (vendorReport.loaded) {
            s.out << "board maker's libraries: loaded (" << vendorReport.production << ", " << vendorReport.query << ")\n    "
                  << (vendorReport.pid > 0 ? QStringLiteral("board found: %1 (0f39:%2)")
                                                 .arg(vendorReport.model.isEmpty() ? QStringLiteral("not supported") : vendorReport.model,
                                                      hex4(uint(vendorReport.pid)))
                                           : QStringLiteral("no board found through them"))
                  << "\n";
        } else {
            s.out << "board maker's libraries: not used: " << vendorReport.error << "\n";
        }
#endif
#ifdef ORVANTA_CTL_DOCTOR_HIDAPI
        if (found.empty())
            s.out << "no HID interface of vendor 0x0f39 found\n";
        for (const Interface &i : found) {
            const models::BoardModel *m = models::byPid(i.productId);
            s.out << QString::fromLocal8Bit(i.path) << "  0f39:" << hex4(i.productId) << " "
                  << (m ? QString::fromLatin1(m->name) : QStringLiteral("(not supported)"))
                  << " \"" << i.product << "\", usage page 0x" << hex4(i.usagePage) << ", interface " << i.number
                  << (i.chosen ? ", used by Orvanta" : "") << "\n    "
                  << (i.opens ? QStringLiteral("opens")
                              : QStringLiteral("cannot be opened: %1%2").arg(i.cause, i.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(i.detail)))
                  << "\n";
        }
#ifndef Q_OS_WIN
        s.out << "udev rule: " << (rule.isEmpty() ? QStringLiteral("not installed (%1 in %2)").arg(QLatin1String(kRuleName), ruleFolders().join(QStringLiteral(", "))) : rule) << "\n";
        // Explains why a file the user can see in the folder is still not counted.
        for (const QString &e : qAsConst(emptyRules))
            s.out << "    " << e << " is empty: counted as not installed\n";
#endif
#endif
        printVerdict(s, cjkFace, fixes, usable);
    }
    // "(see above)" is dropped when no board is present, as there is no failing interface to point
    // to.
    if (!usable)
        s.err << "orvanta-ctl: no board can be used" << (noBoard ? "" : " (see above)") << "\n";
    return usable ? Done : NoBoard;
}

// extern is needed: a const at namespace scope is otherwise local to its source file, and no other
// file could link to the command.
extern const Command kDoctorCommand{"doctor", "",
                                    "Lists every HID interface of vendor 0x0f39, whether it opens and why not, "
                                    "whether a face for the window's Chinese texts is installed, and the commands "
                                    "that fix what was found.",
                                    setupDoctor, runDoctor};

} // namespace ctl
