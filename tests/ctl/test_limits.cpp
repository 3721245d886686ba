// SPDX-License-Identifier: GPL-3.0-or-later
// One table of limits per model: set, restore and the host record take exactly what the model
// takes, each limit at its value and one step beyond.
#include "device/protocol/models.h"
#include "tests/ctl/ctlrun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace {

// Checks that set, restore and the host record accept the same range of values for a keyboard
// model. The tests are parameterised by model name: it picks the simulated board through CtlTest
// and the matching limits through models::byName, so the expected bounds come from the program's
// own table and are not repeated here. Values go in as command arguments or as edited JSON files
// in the fixture's folder. Results are judged by exit code, error text and the frames the board
// received, which must be none after a refused value.
class Limits : public CtlTest, public ::testing::WithParamInterface<const char *>
{
protected:
    Limits() : CtlTest(QString::fromLatin1(GetParam())) {}

    // Dereferenced without a check, so a name added to the instantiation below must be one
    // models::byName knows.
    const models::BoardModel &model() const { return *models::byName(QString::fromLatin1(GetParam())); }
    // Limits are whole hundredths of a millimetre, while commands and backups take text with two
    // decimals: 125 becomes "1.25" and 5 becomes "0.05".
    static QString mm(int hundredths) { return QString::number(hundredths / 100.0, 'f', 2); }

    QJsonObject read(const QString &name) const
    {
        QFile f(fx.dir() + '/' + name);
        // An unreadable file gives an empty object, so the failure shows up in the caller's own
        // checks.
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    void write(const QString &name, const QJsonObject &o) const
    {
        QFile f(fx.dir() + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(o).toJson());
    }
    // The backup with the first key changed by edit.
    void writeWithKey(const QJsonObject &backup, const std::function<void(QJsonObject &)> &edit) const
    {
        // Qt's JSON containers hand out copies, so the changed key must be put back into the array
        // and the array into the object. The result goes to edited.json and leaves the backup as
        // it was.
        QJsonObject b = backup;
        QJsonArray keys = b["keys"].toArray();
        QJsonObject k = keys[0].toObject();
        edit(k);
        keys[0] = k;
        b["keys"] = keys;
        write("edited.json", b);
    }
};

TEST_P(Limits, SetAndRestoreTakeEachLimitAndRefuseOneStepBeyondBeforeSendingAnything)
{
    const models::BoardModel &m = model();
    ASSERT_EQ(ctl({"backup", "board.json"}).code, 0);
    const QJsonObject backup = read("board.json");

    // The value is in hundredths of a millimetre; taken says whether the commands must accept it.
    struct Case
    {
        const char *what;
        int value;
        bool taken;
    };
    // One step beyond a limit is 0.01 mm, the smallest difference the two-decimal text can show.
    const Case cases[] = {
        {"travel", m.travel.min, true},          {"travel", m.travel.min - 1, false},
        {"travel", m.travel.max, true},          {"travel", m.travel.max + 1, false},
        {"travel", 0, false},                    // the travel frame's "leave alone"
        {"press", m.sensitivity.min, true},      {"press", m.sensitivity.min - 1, false},
        {"press", m.sensitivity.max, true},      {"press", m.sensitivity.max + 1, false},
        {"release", m.sensitivity.min, true},    {"release", m.sensitivity.min - 1, false},
        {"deadZone", m.deadZone.min, true},      {"deadZone", m.deadZone.min - 1, false},
        {"deadZone", m.deadZone.max, true},      {"deadZone", m.deadZone.max + 1, false},
    };
    for (const Case &c : cases) {
        const QString what = QString::fromLatin1(c.what);
        const QString value = mm(c.value);
        SCOPED_TRACE((what + ' ' + value).toStdString());
        // Starts from the unedited backup for each case, so an earlier bad value cannot cause a
        // later refusal.
        writeWithKey(backup, [&](QJsonObject &k) {
            if (what == "travel") {
                k["travel"] = value;
                return;
            }
            // The other two settings stay at fixed middle values, so a refusal can only come from
            // the one under test.
            QJsonObject rt{{"press", "0.50"}, {"release", "0.50"}, {"deadZone", "1.00"}};
            rt[what] = value;
            k["mode"] = "rapid-trigger";
            k["rapidTrigger"] = rt;
        });
        // Forgets earlier traffic, so that the empty list expected below speaks for this command
        // alone.
        fx.clear();
        const CtlRun restore = ctl({"restore", "edited.json", "--dry-run"});
        if (c.taken) {
            EXPECT_EQ(restore.code, 0) << restore.err.toStdString();
        } else {
            EXPECT_EQ(restore.code, 2);
            EXPECT_TRUE(restore.err.contains(" mm is outside ")) << restore.err.toStdString();
            EXPECT_TRUE(restore.err.endsWith(QStringLiteral(" on the %1\n").arg(GetParam()))) << restore.err.toStdString();
            EXPECT_EQ(fx.frames(), QStringList());
        }

        if (what == "deadZone")
            continue;   // set has no dead zone: it always sends 1.00
        fx.clear();
        // set rt takes press before release, so the tested value moves from fourth to fifth place
        // and 0.50 fills the other.
        const QStringList args = what == "travel" ? QStringList{"set", "travel", "Q", value}
                                 : what == "press" ? QStringList{"set", "rt", "Q", value, "0.50"}
                                                   : QStringList{"set", "rt", "Q", "0.50", value};
        const CtlRun set = ctl(args);
        EXPECT_EQ(set.code, c.taken ? 0 : 2) << set.err.toStdString();
        if (!c.taken) {
            EXPECT_EQ(fx.frames(), QStringList());
        }
    }
}

TEST_P(Limits, NumbersAndColoursOnlyInTheirPlainForm)
{
    // These are forms a lenient number parser might let through. 4294967296 is 2 to the power 32
    // and would wrap to 0 in 32 bits, and "1.001" is finer than a hundredth.
    const QStringList travels{"99999999999999999999", "4294967296.00", "1e3", "+1.00", " 1.00", "1.001", "-1"};
    for (const QString &t : travels) {
        // The "--" ends the options, so "-1" is judged as a travel value and not as an unknown
        // option.
        const CtlRun r = ctl({"set", "travel", "Q", "--", t});
        EXPECT_EQ(r.code, 2) << t.toStdString() << ": " << r.err.toStdString();
    }
    if (!model().lighting) {
        const CtlRun r = ctl({"set", "light", "static"});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "orvanta-ctl: the NR22A has no lighting\n");
        return;
    }
    // The first three have the right length of seven characters, but hold a sign, a space or an 0x
    // prefix that a loose hex parser would accept. The rest are too short, too long, or have the #
    // at the wrong end.
    for (const char *colour : {"#+2e030", "# 2e030", "#0x2e03", "#2e03", "#2e03000", "2e0300#"}) {
        const CtlRun r = ctl({"set", "light", "static", "--colour", colour});
        EXPECT_EQ(r.code, 2) << colour;
        EXPECT_EQ(r.err, QStringLiteral("orvanta-ctl: colour \"%1\" is not #RRGGBB\n").arg(colour));
    }
    for (const char *brightness : {"+3", " 3", "7", "-1"})
        EXPECT_EQ(ctl({"set", "light", "static", "--brightness", brightness}).code, 2) << brightness;
    // The plain forms pass, so the refusals above are due to how the values were written.
    EXPECT_EQ(ctl({"set", "light", "static", "--colour", "#2e0300", "--brightness", "3"}).code, 0);
}

TEST_P(Limits, AHostRecordValueOutsideTheTableIsIgnoredSoTheBackupRestores)
{
    // Creates the host record with two good entries: one to be spoiled, one to stay as a control.
    ASSERT_EQ(ctl({"set", "rt", "S,D", "0.20", "0.30"}).code, 0);
    const QString record = QStringLiteral("orvanta/last-set-%1.json").arg(GetParam());
    QJsonObject r = read(record);
    QJsonObject rt = r["rapidTrigger"].toObject();
    ASSERT_TRUE(rt.contains("0x16"));   // S
    QJsonObject s = rt["0x16"].toObject();
    // Still well-formed text, but outside the range, so only a check against the table can catch
    // it.
    s["press"] = "0.00";
    rt["0x16"] = s;
    r["rapidTrigger"] = rt;
    r["lighting"] = QJsonObject{{"effect", "0x99"}, {"brightness", "0x37"}, {"colour", "#+2e030"}};
    write(record, r);

    ASSERT_EQ(ctl({"backup", "board.json"}).code, 0);
    const QJsonArray keys = read("board.json")["keys"].toArray();
    for (const QJsonValue &k : keys) {
        if (k["legend"] == "S") {
            // One bad value drops the key's whole entry, including its valid release of 0.30,
            // while D keeps its own.
            EXPECT_TRUE(k["rapidTrigger"].isNull());
        }
        if (k["legend"] == "D") {
            EXPECT_EQ(k["rapidTrigger"]["press"].toString(), "0.20");
        }
    }
    EXPECT_TRUE(read("board.json")["lighting"].isNull());
    // Had the bad values reached the backup, restore would refuse the program's own file.
    const CtlRun restore = ctl({"restore", "board.json", "--dry-run"});
    EXPECT_EQ(restore.code, 0) << restore.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Models, Limits, ::testing::Values("TX11A", "NR22A"));

} // namespace
