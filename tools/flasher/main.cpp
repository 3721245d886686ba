// SPDX-License-Identifier: GPL-3.0-or-later
// RO_USB_FD: writes a firmware image to a board, reporting to a log file that the application
// reads afterwards. It also makes and checks images.
//
//   RO_USB_FD IMAGE LOG VENDOR PRODUCT          flash (VENDOR "0x0F39", PRODUCT hex such as d68)
//   RO_USB_FD --make-image OUT PRODUCT VERSION [PAYLOAD]
//   RO_USB_FD --damage-image IN OUT
//   RO_USB_FD --info IMAGE
//
// Only the simulated board can be flashed: the boards' bootloader protocol is not ours to know.

#include "device/boardselection.h"
#include "device/protocol/models.h"
#include "device/simulator/simulatedboard.h"
#include "tools/flasher/firmwareimage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

namespace {

// Flashes a firmware image to a simulated board, or makes, damages or inspects image files. main()
// allows at most one tool mode and passes the plain arguments to one function, whose return value
// becomes the exit code: 0 for success, 1 when the work failed, 2 for wrong usage or a log that
// cannot be opened. Flashing reports through a log file, and checks identifiers, image and board,
// in that order, before the write. The success line comes last, after the board's version has been
// read again. The tool modes report on stderr and stdout instead.
const char kSuccessLine[] = "Update successfully!";
constexpr int kSamplePayloadSize = 32 * 1024;

void printErr(const QString &text)
{
    std::fprintf(stderr, "RO_USB_FD: %s\n", text.toLocal8Bit().constData());
}

QString usage()
{
    return QStringLiteral(
        "Usage: RO_USB_FD IMAGE LOG VENDOR PRODUCT\n"
        "       RO_USB_FD --make-image OUT PRODUCT VERSION [PAYLOAD]\n"
        "       RO_USB_FD --damage-image IN OUT\n"
        "       RO_USB_FD --info IMAGE\n"
        "\n"
        "Flashes IMAGE to the board with vendor identifier VENDOR (0x0F39) and product identifier\n"
        "PRODUCT (hexadecimal, such as d68), writing progress and errors to LOG. Only the simulated\n"
        "board named by ORVANTA_SIMULATE and ORVANTA_BOARD_STATE can be flashed.\n"
        "\n"
        "  --make-image    writes an image for PRODUCT (hexadecimal or a model name) that makes the\n"
        "                  board report VERSION; the payload is the file PAYLOAD, else a stand-in\n"
        "  --damage-image  copies the image IN to OUT with one payload byte changed\n"
        "  --info          checks IMAGE and prints its header\n");
}

// Strict hexadecimal, with or without 0x: "d68", "0x0D68". -1 when it is anything else.
qint64 parseHex(const QString &text)
{
    // At most eight digits fit in 32 bits, so the conversion cannot overflow and -1 cannot be a
    // parsed value. "d68" and "0x0D68" both give 3432; "-d68" and an empty string do not match.
    static const QRegularExpression hex(QStringLiteral("^(?:0[xX])?([0-9a-fA-F]{1,8})$"));
    const QRegularExpressionMatch m = hex.match(text);
    return m.hasMatch() ? qint64(m.captured(1).toULongLong(nullptr, 16)) : -1;
}

QString hex4(quint32 v)
{
    return QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0'));
}

// Text from outside (paths, arguments, the image's version) goes into the log with spaces,
// percent signs and control characters percent-encoded, so that nothing but the flasher itself
// can ever put the success line there.
QString shown(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // The success line contains a space, so text without raw spaces or line breaks can never
        // reproduce it. The percent sign is encoded too, so that a literal "%20" stays distinct
        // from an encoded space.
        if (c == QLatin1Char(' ') || c == QLatin1Char('%') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString describe(const fwimage::Image &image)
{
    // An encoded version may itself contain %20 or %25, which arg() also takes for place markers.
    // It fills the lowest number first, so the size and the CRC still land in %3 and %4.
    return QStringLiteral("product %1, version %2, %3 bytes, CRC-32 0x%4")
        .arg(hex4(image.productId), shown(image.version))
        .arg(image.payload.size())
        .arg(image.payloadCrc, 8, 16, QLatin1Char('0'));
}

// Holds a stream on a file it does not own, so the QFile must outlive it; flash() declares the
// file first for that reason.
class Log
{
public:
    explicit Log(QFile *file) : m_out(file) { m_out.setCodec("UTF-8"); }
    void line(const QString &text)
    {
        m_out << text << '\n';
        // Flushing after each line keeps the log complete up to the last step, even if the process
        // ends early.
        m_out.flush();
    }
    // Returns the exit code 1, so a caller can log the reason and leave in one statement.
    int fail(const QString &reason)
    {
        line(QStringLiteral("Error: ") + reason);
        line(QStringLiteral("Update failed."));
        return 1;
    }

private:
    QTextStream m_out;
};

// Indexes four arguments without checking; main() has counted them before the call.
int flash(const QStringList &args)
{
    const QString &imagePath = args[0];
    QFile logFile(args[1]);
    // Truncating first removes the previous run's lines, so an old success line cannot be read as
    // this run's result.
    if (!logFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        printErr(QStringLiteral("cannot write the log %1: %2").arg(args[1], logFile.errorString()));
        return 2;
    }
    Log log(&logFile);
    log.line(QStringLiteral("RO_USB_FD " ORVANTA_VERSION ": image %1, vendor %2, product %3")
                 .arg(shown(imagePath), shown(args[2]), shown(args[3])));

    const qint64 vendor = parseHex(args[2]);
    // Malformed text parses to -1 and is refused by this same comparison.
    if (vendor != models::kVendorId)
        return log.fail(QStringLiteral("vendor identifier %1 is not 0x0F39").arg(shown(args[2])));
    const qint64 product = parseHex(args[3]);
    if (product < 1 || product > 0xFFFF)
        return log.fail(QStringLiteral("product identifier %1 is not a hexadecimal number from 1 to ffff")
                            .arg(shown(args[3])));

    fwimage::Image image;
    // The whole image, both checksums included, is judged before the board is looked at.
    const QString problem = fwimage::readFile(imagePath, image);
    if (!problem.isEmpty())
        return log.fail(problem);
    log.line(QStringLiteral("Image: ") + describe(image));
    if (image.vendorId != vendor)
        return log.fail(QStringLiteral("image is for vendor %1, not %2").arg(hex4(image.vendorId), hex4(quint32(vendor))));
    // The image must match the requested product here, and the attached board must match it
    // further down, so all three agree before the write.
    if (image.productId != product)
        return log.fail(QStringLiteral("image is for product %1, not %2").arg(hex4(image.productId), hex4(quint32(product))));

    const BoardSelection selection = BoardSelection::fromEnvironment();
    if (selection.simulatedModel.isEmpty())
        return log.fail(QStringLiteral("no simulated board in the environment (ORVANTA_SIMULATE); "
                                       "real boards cannot be flashed: their bootloader protocol is not known"));
    if (!models::byName(selection.simulatedModel))
        return log.fail(QStringLiteral("unknown simulated model %1").arg(shown(selection.simulatedModel)));
    const QString flashPath = selection.flashPath.isEmpty() ? SimulatedBoard::defaultFlashPath(selection.simulatedModel)
                                                            : selection.flashPath;
    SimulatedBoard board(selection.simulatedModel, flashPath);
    const SimulatedBoard::State before = board.state();
    // The state is copied before the write; it decides whether the right board is attached and
    // gives the old firmware version for the log.
    if (!before.plugged || before.pid != quint32(product))
        return log.fail(QStringLiteral("no board with product %1 is attached").arg(hex4(quint32(product))));
    log.line(QStringLiteral("Board: simulated %1, product %2, firmware %3")
                 .arg(before.model, hex4(before.pid), shown(before.version)));

    log.line(QStringLiteral("Writing %1 bytes...").arg(image.payload.size()));
    QString why;
    // The simulated board is given the image's version only; the payload counts for the checks
    // above and the logged size.
    if (!board.writeFirmware(image.version, &why))
        return log.fail(why.isEmpty() ? QStringLiteral("the board did not take the image") : why);
    log.line(QStringLiteral("Verifying..."));
    // The state is fetched again, because the copy taken before the write still holds the old
    // version.
    const QString now = board.state().version;
    if (now != image.version)
        return log.fail(QStringLiteral("the board reports %1 after writing, not %2").arg(shown(now), shown(image.version)));
    log.line(QStringLiteral("Board reports %1").arg(shown(now)));
    log.line(QLatin1String(kSuccessLine));
    return 0;
}

// A stand-in payload, the same for the same target and version, so sample images are
// reproducible from build to build.
QByteArray samplePayload(quint16 product, const QString &version)
{
    // Setting the lowest bit keeps the seed from being 0, from which the shifts below would yield
    // nothing but zeros.
    quint32 x = fwimage::crc32(QByteArray::number(product) + version.toLatin1()) | 1;
    QByteArray out(kSamplePayloadSize, '\0');
    for (char &b : out) {
        // A xorshift step; the shifts 13, 17 and 5 and their order fix the byte sequence, so
        // changing them changes each sample image.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = char(x & 0xFF);
    }
    return out;
}

bool writeFileAtomically(const QString &path, const QByteArray &data)
{
    const QString dir = QFileInfo(path).absolutePath();
    // The result is not looked at: a directory that could not be made shows up as a failed open()
    // below.
    QDir().mkpath(dir);
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If any of the
    // three steps fails, an existing file at the path keeps its content.
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        printErr(QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
        return false;
    }
    return true;
}

int makeImage(const QStringList &args)
{
    if (args.size() < 3 || args.size() > 4) {
        printErr(QStringLiteral("--make-image needs OUT PRODUCT VERSION [PAYLOAD]"));
        return 2;
    }
    // Model names are tried first, so a name that also reads as hexadecimal is taken as the name.
    const models::BoardModel *model = models::byName(args[1].toUpper());
    const qint64 product = model ? qint64(model->pid) : parseHex(args[1]);
    // The range is checked before the value is narrowed to 16 bits; otherwise 10d68 would be cut
    // to 0d68 and name another product. Malformed text, as -1, is refused here too.
    if (product < 1 || product > 0xFFFF) {
        printErr(QStringLiteral("product %1 is neither a model name nor a hexadecimal identifier").arg(args[1]));
        return 2;
    }
    QByteArray payload;
    if (args.size() == 4) {
        QFile in(args[3]);
        if (!in.open(QIODevice::ReadOnly)) {
            printErr(QStringLiteral("cannot read %1: %2").arg(args[3], in.errorString()));
            return 1;
        }
        // One byte past the limit is enough for parse() to refuse a larger file: it arrives as
        // 1048577 bytes instead of being cut silently to a valid size.
        payload = in.read(fwimage::kMaxPayload + 1);
    } else {
        payload = samplePayload(quint16(product), args[2]);
    }
    const QByteArray data = fwimage::build(models::kVendorId, quint16(product), args[2], payload);
    fwimage::Image check;
    // build() checks nothing, so its result is parsed back before it is written. Comparing the
    // version as well catches characters that Latin-1 cannot hold: they may come back as a
    // printable "?", which parse() accepts.
    const QString problem = fwimage::parse(data, check);
    if (!problem.isEmpty() || check.version != args[2]) {
        printErr(problem.isEmpty() ? QStringLiteral("bad version text") : problem);
        return 1;
    }
    return writeFileAtomically(args[0], data) ? 0 : 1;
}

// Reads and checks an image for the tool modes, saying on stderr what is wrong with it.
bool readImage(const QString &path, fwimage::Image &image)
{
    const QString problem = fwimage::readFile(path, image);
    if (problem.isEmpty())
        return true;
    printErr(QStringLiteral("%1: %2").arg(path, problem));
    return false;
}

int damageImage(const QStringList &args)
{
    if (args.size() != 2) {
        printErr(QStringLiteral("--damage-image needs IN OUT"));
        return 2;
    }
    fwimage::Image image;
    // Only a valid image is damaged, so the file has at least 65 bytes and its last one belongs to
    // the payload, not the header.
    if (!readImage(args[0], image))
        return 1;
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    // The raw bytes are needed because Image does not keep the header. XOR with 0xFF changes any
    // byte value, 0x00 to 0xFF for instance, so the payload CRC no longer matches while the
    // header's own still does.
    QByteArray data = in.readAll();
    // The last payload byte changes and the header still claims the old CRC.
    data[data.size() - 1] = char(data[data.size() - 1] ^ 0xFF);
    return writeFileAtomically(args[1], data) ? 0 : 1;
}

int info(const QStringList &args)
{
    if (args.size() != 1) {
        printErr(QStringLiteral("--info needs IMAGE"));
        return 2;
    }
    fwimage::Image image;
    if (!readImage(args[0], image))
        return 1;
    std::printf("%s: vendor %s, %s\n", args[0].toLocal8Bit().constData(),
                hex4(image.vendorId).toLatin1().constData(), describe(image).toLocal8Bit().constData());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    // Everything after the first plain argument is an argument: the flash form's identifiers
    // reach the log as given, however they look ("-d68" is refused there, not here).
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption makeImageMode(QStringLiteral("make-image"), QString());
    const QCommandLineOption damageImageMode(QStringLiteral("damage-image"), QString());
    const QCommandLineOption infoMode(QStringLiteral("info"), QString());
    parser.addOptions({help, makeImageMode, damageImageMode, infoMode});
    // parse() returns on a bad option, where process() would end the program itself; this way the
    // usage text and exit code 2 are chosen here.
    if (!parser.parse(QCoreApplication::arguments())) {
        printErr(parser.errorText());
        std::fputs(usage().toLocal8Bit().constData(), stderr);
        return 2;
    }
    // Tested before the modes, so --help wins over whatever else was given.
    if (parser.isSet(help)) {
        std::fputs(usage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    const QStringList args = parser.positionalArguments();
    // Counts the modes given; 0 means the flash form.
    const int modes = int(parser.isSet(makeImageMode)) + int(parser.isSet(damageImageMode)) + int(parser.isSet(infoMode));
    if (modes > 1) {
        printErr(QStringLiteral("--make-image, --damage-image and --info go alone"));
        return 2;
    }
    if (parser.isSet(makeImageMode))
        return makeImage(args);
    if (parser.isSet(damageImageMode))
        return damageImage(args);
    if (parser.isSet(infoMode))
        return info(args);
    // The tool modes count their own arguments, but flash() does not, so exactly four are required
    // here.
    if (args.size() != 4) {
        std::fputs(usage().toLocal8Bit().constData(), stderr);
        return 2;
    }
    return flash(args);
}
