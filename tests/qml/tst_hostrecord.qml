// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// What the board took but the host record could not keep: with the record unwritable, the outcome of each command that notes values for later backups says that a backup will not
// hold them; the board got its frames all the same.
FunctionTestCase {
    name: "HostRecord"

    readonly property string note: "注意：无法写入主机记录（"
    readonly property string noteEnd: "），之后的备份不会包含这些值。"

    function initTestCase() {
        openWindow()
    }

    function cleanupTestCase() {
        verify(TestBoard.setHostRecordWritable(true))
        closeWindow()
    }

    function init() {
        closeDialog()
        if (item("ckbRt").checked)
            click("ckbRt")
        verify(TestBoard.setHostRecordWritable(true))
        // Whatever an earlier case left unreported.
        Keyboard.hostRecordError()
        TestBoard.clear()
    }

    // `outcome`: the message before the note ("" when the command shows none of its own).
    function test_outcome_notes_an_unwritten_record_data() {
        return [
            { tag: "rapid trigger", outcome: "设置成功", frames: ["63 "], act: () => {
                click("tabPerformance")
                if (!item("ckbRt").checked)
                    click("ckbRt")
                clickKey(3)
                click("btnSetRt")
            } },
            { tag: "profile save", outcome: "", frames: ["65 02 11"], act: () => {
                click("tabFavourites")
                click("btnSave2")
            } },
            { tag: "profile apply", outcome: "", frames: ["65 03 12"], act: () => {
                click("tabFavourites")
                click("btnApply3")
                if (confirmation().visible)
                    answer("applyConfirm")
            } },
            { tag: "factory restore", outcome: "恢复出厂设置完成", frames: ["80 5a a5"], act: () => {
                click("tabOther")
                click("btnFactory")
                answer("factoryRestore")
            } },
        ]
    }

    function test_outcome_notes_an_unwritten_record(data) {
        verify(TestBoard.setHostRecordWritable(false))
        data.act()
        const shown = message()
        const expected = data.outcome !== "" ? data.outcome + "\n" + note : note
        verify(shown.startsWith(expected) && shown.endsWith(noteEnd), JSON.stringify(shown))
        verify(shown.indexOf("last-set-" + TestBoard.model() + ".json") > 0, "names the record: " + shown)
        for (const f of data.frames)
            verify(TestBoard.frames().some(sent => sent.startsWith(f)), f + " sent: " + TestBoard.frames())

        // Kept: no note.
        closeDialog()
        verify(TestBoard.setHostRecordWritable(true))
        data.act()
        compare(message(), data.outcome)
    }

    // The lighting panel shows no outcome: a note once the changes stop, once while the record
    // stays unwritable.
    function test_lighting_notes_an_unwritten_record_once() {
        click("tabLighting")
        verify(TestBoard.setHostRecordWritable(false))
        click("lampEffect1")
        click("lampEffect2")
        tryCompare(dialog(), "visible", true, 3000)
        const shown = message()
        verify(shown.startsWith(note) && shown.endsWith(noteEnd), shown)
        compare(TestBoard.frames().filter(f => f.startsWith("62 ")).length, 2, "both effects sent")
        closeDialog()
        click("lampEffect3")
        wait(1000)
        compare(message(), "", "said once")

        // Kept again, then lost again: said again.
        verify(TestBoard.setHostRecordWritable(true))
        click("lampEffect1")
        wait(1000)
        compare(message(), "")
        verify(TestBoard.setHostRecordWritable(false))
        click("lampEffect2")
        tryCompare(dialog(), "visible", true, 3000)
        verify(message().startsWith(note))
    }
}
