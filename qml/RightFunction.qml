import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Qt.labs.platform 1.1 as Platform
import com.velmora.keyboard 1.0
import com.velmora.UpdateWorkerThread 1.0

// The function area below the key view: the message dialog, the tab bar and its five pages.
// Commands take no key list: before each call the pages mark the keys they mean on the key
// objects (allowTouchConfig, and deep for travel) from the selection the key view holds.
Item {
    id: functionArea
    objectName: "rightFunction"

    // The rapid-trigger command has no control for the dead zone; the board gets this one.
    readonly property real deadZone: 1.00

    function showMessage(text) {
        myDialog.content = text
        myDialog.open()
    }

    // The actions of a click on tab `index`, in the order the pages rely on: the mode first,
    // then the selection cleared, then the travels read again (a summary built afterwards
    // describes what the board holds now).
    function openTab(index) {
        switch (index) {
        case 0:
            currentFun = MyFun.Fun.BacklitConfig
            resetAllKey()
            myBacklit.clearBacklitEffect()
            getTouchDeepValue()
            break
        case 1:
            currentFun = MyFun.Fun.TouchConfig
            console.log("currentFun:", currentFun)
            resetAllKey()
            getTouchDeepValue()
            myBacklit.clearBacklitEffect()
            break
        case 2:
            currentFun = MyFun.Fun.AdvancedConfig
            console.log("currentFun:", currentFun)
            resetAllKey()
            myAdvancedConfig.onDefualtFocus()
            getMultiCodeKey()
            myBacklit.clearBacklitEffect()
            getTouchDeepValue()
            break
        case 3:
            currentFun = MyFun.Fun.FavouriteConfig
            resetAllKey()
            myBacklit.clearBacklitEffect()
            getTouchDeepValue()
            txtFavouritePerformance1.text = ""
            txtFavouriteAdv1.text = ""
            loadCurFavourite()
            break
        case 4:
            currentFun = MyFun.Fun.OtherConfig
            resetAllKey()
            getTouchDeepValue()
            break
        }
    }

    // Renders the board's configuration summary into slot 1's two blocks. Keys that read as
    // numbers are travels; the others are legends of keys that send several codes.
    function loadCurFavourite() {
        const info = Keyboard.getConfigurationInfo()
        let perform = ""
        let adv = ""
        for (let m = 0; m < info.length; ++m) {
            const map = info[m]
            for (const key in map) {
                const value = map[key]
                console.log("Key:", key, "Value:", value)
                if (isNaN(key))
                    adv += "<b>" + key + "：</b>" + value + "<br/>"
                else
                    perform += "<b>" + key + "mm：</b>" + value + "<br/>"
            }
        }
        txtFavouriteAdv1.text = adv === "" ? qsTr("未设定") : adv
        txtFavouritePerformance1.text = perform === "" ? qsTr("未设定") : perform
    }

    // Marks the keys selected on screen for the next command, with their shown travel when
    // asked; false when no key is selected.
    function markSelectedKeys(withTravel) {
        const keys = Keyboard.usKeyList
        const count = Math.min(keys.length, keyButtonList.length)
        let any = false
        for (let i = 0; i < count; ++i) {
            const selected = keyButtonList[i].isSelected
            keys[i].allowTouchConfig = selected
            if (withTravel)
                keys[i].deep = selected ? keyButtonList[i].touchValue : "0"
            any = any || selected
        }
        return any
    }

    // Both select-all boxes: every key follows the box and shows the slider's travel, so
    // unticking still leaves each key the travel a following set would send.
    function selectAllKeys(selected) {
        console.log("keys:", keyButtonList.length)
        const travel = Number(touchSlider.value).toFixed(2)
        for (let i = 0; i < keyButtonList.length; ++i) {
            keyButtonList[i].selectKey(selected)
            keyButtonList[i].touchValue = travel
        }
    }

    function setTravels() {
        if (!markSelectedKeys(true)) {
            showMessage(qsTr("请先选择要设置的键"))
            return
        }
        showMessage(Keyboard.triggleDepthCommand() ? qsTr("设置成功") : qsTr("设置失败"))
    }

    function setRapidTrigger() {
        if (!markSelectedKeys(false)) {
            showMessage(qsTr("请先选择要设置的键"))
            return
        }
        const ok = Keyboard.setRtModeCommand(Number(rtDownDeepSlider.value).toFixed(2),
                                             Number(rtUpDeepSlider.value).toFixed(2),
                                             deadZone.toFixed(2))
        showMessage(ok ? qsTr("设置成功") : qsTr("设置失败"))
    }

    function rapidTriggerOn() {
        console.log("快速触发" + true)
        currentFun = MyFun.Fun.RtConfig
        colRt.visible = true
        // Runs the calibration box's own switch-off actions when it was ticked.
        ckbAjust.checked = false
        ckbSelectDeepTouch.checked = false
        ckbSelectAdjust.checked = false
        performanceRec.enabled = false
        touchDeepRec.enabled = false
    }

    function rapidTriggerOff() {
        console.log("快速触发")
        currentFun = MyFun.Fun.TouchConfig
        getTouchDeepValue()
        colRt.visible = false
        touchDeepRec.enabled = true
        performanceRec.enabled = true
    }

    // Calibration only changes the page: the board is told nothing until the start button.
    function calibrationOn() {
        currentFun = MyFun.Fun.AdjustConfig
        btnAjustAxoplast.visible = true
        ckbSelectAdjust.checked = false
        ckbSelectAdjust.visible = true
        ckbSelectDeepTouch.checked = false
        ckbRt.checked = false
        rtRec.enabled = false
        touchDeepRec.enabled = false
    }

    // Nothing ends the board's calibration here; it runs by itself once started.
    function calibrationOff() {
        btnAjustAxoplast.visible = false
        ckbSelectAdjust.checked = false
        ckbSelectAdjust.visible = false
        rtRec.enabled = true
        touchDeepRec.enabled = true
        currentFun = MyFun.Fun.TouchConfig
        getTouchDeepValue()
        const keys = Keyboard.usKeyList
        for (let i = 0; i < keyButtonList.length; ++i) {
            keyButtonList[i].selectKey(false)
            if (i < keys.length)
                keys[i].allowTouchConfig = false
        }
    }

    function startCalibration() {
        if (!markSelectedKeys(false)) {
            showMessage(qsTr("请先选择要校准的键"))
            return
        }
        // The reminder is up before the board starts: the user has to press the keys now.
        showMessage(qsTr("温馨提示：为了使键盘达到更好的稳定性与一致性，点击校准按键后需手动按下按键，保持每个按键稳定按压1秒钟，重复2-3次。"))
        Keyboard.setAdjustAxoplast()
    }

    function updateFirmware(file) {
        // The flasher aims the image at this identifier, so it must be the board attached now.
        const flag = Keyboard.updateFirmware(String(file), Keyboard.pid)
        console.log("flag:", flag)
        if (flag)
            delayTimer.start()
    }

    function restoreFactorySettings() {
        if (Keyboard.setFactoryMode()) {
            // Slot 1 describes the current configuration, which the restore has replaced.
            Keyboard.delUserFavourite(1)
            showMessage(qsTr("恢复出厂设置完成"))
        } else {
            showMessage(qsTr("恢复出厂设置错误"))
        }
    }

    // A value text that turns into a field when clicked. A typed number within range is taken
    // as it is, without snapping to the slider's step.
    component TypedValue: Item {
        id: typed

        property real value
        property real minimum
        property real maximum
        property bool emptyOnReject: false
        property string accessibleName
        readonly property alias editor: field

        signal typedValue(real value)

        implicitWidth: Math.max(shown.implicitWidth, field.visible ? field.width : 0)
        implicitHeight: 30

        function edit() {
            field.visible = true
            field.forceActiveFocus()
        }

        function finish() {
            // Hiding the field takes its focus, which reports the end of editing once more.
            if (!field.visible)
                return
            field.visible = false
            var entered = field.text.trim()
            if (entered === "")
                return
            var number = Number(entered)
            if (isFinite(number) && number >= minimum && number <= maximum) {
                typedValue(number)
                return
            }
            if (emptyOnReject)
                field.text = ""
        }

        Text {
            id: shown
            objectName: "valueText"
            anchors.verticalCenter: parent.verticalCenter
            visible: !field.visible
            text: Number(typed.value).toFixed(2) + "mm"
            color: "white"
            font.pixelSize: 14
            Accessible.role: Accessible.Button
            Accessible.name: typed.accessibleName
            Accessible.description: text

            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                cursorShape: Qt.IBeamCursor
                onClicked: typed.edit()
            }
        }

        TextField {
            id: field
            objectName: "valueField"
            anchors.verticalCenter: parent.verticalCenter
            width: 80
            height: 28
            visible: false
            padding: 4
            font.pixelSize: 14
            color: "white"
            selectByMouse: true
            Accessible.name: typed.accessibleName
            background: Rectangle {
                color: "#2C2D31"
                radius: 4
                border.color: field.activeFocus ? MySkin.bgColor : "#666"
            }
            onEditingFinished: typed.finish()
        }
    }

    // A list box in the dark look of the page. It stays quiet until the page has shown its
    // first reading from the board, so that reading is not sent straight back.
    component ListBox: ComboBox {
        id: box

        property bool ignoreCurrentIndexChanged: true

        width: 100
        height: 30
        textRole: "text"
        font.pixelSize: 14

        contentItem: Text {
            leftPadding: 10
            rightPadding: box.indicator.width
            text: box.displayText
            font: box.font
            color: "white"
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        indicator: Canvas {
            x: box.width - width - 8
            y: (box.height - height) / 2
            width: 10
            height: 6
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                ctx.moveTo(0, 0)
                ctx.lineTo(width, 0)
                ctx.lineTo(width / 2, height)
                ctx.closePath()
                ctx.fillStyle = "#bababa"
                ctx.fill()
            }
        }

        background: Rectangle {
            radius: 5
            color: "#2C2D31"
            border.color: box.activeFocus || box.popup.visible ? MySkin.bgColor : "#666"
        }
    }

    component FavouriteHeading: Text {
        color: "#eee"
        font.pixelSize: 14
    }

    component FavouriteBlock: Text {
        width: parent ? parent.width : 0
        color: "#999"
        font.pixelSize: 13
        textFormat: Text.RichText
        wrapMode: Text.WrapAnywhere
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // One profile slot: its description as the store holds it, read once when the page is
    // made; the blocks are given by the page so that each keeps an id of its own.
    component FavouritePanel: Rectangle {
        id: panel

        property int slot
        property string title
        property Item performBlock
        property Item advBlock
        default property alias blocks: blockColumn.data

        color: "transparent"
        radius: 10
        border.color: hover.hovered ? MySkin.bgColor : "#999"

        function save() {
            Keyboard.setFavorite(slot, 0x11)
            // Slot 1's blocks show the current configuration: that is what every slot stores.
            Keyboard.saveUserFavourite(slot, txtFavouritePerformance1.text.trim(), txtFavouriteAdv1.text.trim())
            load()
        }

        function apply() {
            Keyboard.setFavorite(slot, 0x12)
            getTouchDeepValue()
        }

        function load() {
            var stored = Keyboard.getUserFavourite(slot)
            performBlock.text = stored.perform
            advBlock.text = stored.adv
        }

        HoverHandler {
            id: hover
        }

        Column {
            anchors.fill: parent
            anchors.margins: 10
            spacing: 20

            Text {
                text: panel.title
                color: "white"
                font.pixelSize: 14
            }

            Flickable {
                width: panel.width * 0.9
                height: 280
                clip: true
                contentWidth: width
                contentHeight: blockColumn.height
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {
                    Accessible.name: panel.title
                }

                Column {
                    id: blockColumn
                    width: parent.width
                    spacing: 10
                }
            }

            Row {
                spacing: 10

                MyButton {
                    objectName: "btnSave" + panel.slot
                    width: 80
                    height: 30
                    font.pixelSize: 14
                    text: qsTr("保存")
                    onClicked: panel.save()
                }

                MyButton {
                    objectName: "btnApply" + panel.slot
                    width: 80
                    height: 30
                    font.pixelSize: 14
                    text: qsTr("应用")
                    onClicked: panel.apply()
                }
            }
        }

        Component.onCompleted: load()
    }

    Dialog {
        id: myDialog
        objectName: "myDialog"

        property string content

        width: 320
        height: 150
        anchors.centerIn: parent
        modal: true
        padding: 16

        background: Rectangle {
            color: "#232324"
            radius: 8
            border.color: "#666"
        }

        Text {
            objectName: "myDialogText"
            width: parent.width
            text: myDialog.content
            color: "white"
            font.pixelSize: 14
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        footer: DialogButtonBox {
            alignment: Qt.AlignRight
            padding: 12
            background: Item {}

            MyButton {
                objectName: "myDialogOk"
                width: 80
                height: 30
                font.pixelSize: 14
                text: qsTr("OK")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
    }

    TabBar {
        id: tabBar
        objectName: "tabBar"
        width: parent.width
        height: 40
        spacing: 10
        background: Item {}

        MyTabButton {
            id: lightingTab
            objectName: "tabLighting"
            width: 150
            opacity: enabled ? 1 : 0.4
            font.pixelSize: 14
            text: qsTr("灯效设定")
            onClicked: functionArea.openTab(0)
        }

        MyTabButton {
            objectName: "tabPerformance"
            width: 150
            font.pixelSize: 14
            text: qsTr("性能")
            onClicked: functionArea.openTab(1)
        }

        MyTabButton {
            objectName: "tabAdvanced"
            width: 150
            font.pixelSize: 14
            text: qsTr("高级配置")
            onClicked: functionArea.openTab(2)
        }

        MyTabButton {
            objectName: "tabFavourites"
            width: 150
            font.pixelSize: 14
            text: qsTr("用户喜好")
            onClicked: functionArea.openTab(3)
        }

        MyTabButton {
            objectName: "tabOther"
            width: 150
            font.pixelSize: 14
            text: qsTr("其它设置")
            onClicked: functionArea.openTab(4)
        }

        Component.onCompleted: {
            if (Keyboard.mode !== "NR22A")
                return
            // NR22A has no backlight to set.
            lightingTab.enabled = false
            lightingPage.enabled = false
            touchSlider.maxValue = 3.8
            rtDownDeepSlider.from = 0.1
            rtUpDeepSlider.from = 0.1
            currentIndex = 1
            // As if the tab had been clicked, so that the keys show, and a set sends, the
            // travels the board holds. The key view registers its buttons after this runs.
            Qt.callLater(functionArea.openTab, 1)
        }
    }

    StackLayout {
        id: pages
        anchors.top: tabBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        currentIndex: tabBar.currentIndex

        Item {
            id: lightingPage
            objectName: "lightingPage"

            MyBacklit2 {
                id: myBacklit
            }
        }

        Item {
            id: performancePage
            objectName: "performancePage"

            readonly property real columnsWidth: width - 2

            Item {
                id: header
                width: parent.width
                height: 30

                Text {
                    x: 10
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("设置触发键程")
                    color: "#bababa"
                    font.pixelSize: 16
                }

                Text {
                    id: rtTitle
                    x: touchDeepRec.width + 1 + 10
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("快速触发")
                    color: "#bababa"
                    font.pixelSize: 16
                }

                MyCheckBox {
                    id: ckbRt
                    objectName: "ckbRt"
                    x: rtTitle.x + rtTitle.width + 50
                    anchors.verticalCenter: parent.verticalCenter
                    padding: 0
                    Accessible.name: qsTr("快速触发")
                    onCheckedChanged: checked ? functionArea.rapidTriggerOn() : functionArea.rapidTriggerOff()
                }

                Text {
                    x: performanceRec.x + 10
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("性能")
                    color: "#bababa"
                    font.pixelSize: 16
                }
            }

            Rectangle {
                id: headerLine
                anchors.top: header.bottom
                width: parent.width
                height: 1
                color: "#666"
            }

            Row {
                id: body
                anchors.top: headerLine.bottom
                anchors.bottom: parent.bottom
                width: parent.width

                Item {
                    id: touchDeepRec
                    objectName: "touchDeepRec"
                    width: performancePage.columnsWidth * 0.35
                    height: parent.height
                    opacity: enabled ? 1 : 0.5

                    Item {
                        id: band
                        width: parent.width
                        height: 220

                        Column {
                            anchors.centerIn: switchArea
                            spacing: 8

                            MySwitch {
                                id: mySwitch
                                objectName: "mySwitch"
                                width: 200
                                height: 147
                            }

                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: qsTr("轴体图片仅供参考")
                                color: "#bababa"
                                font.pixelSize: 12
                            }
                        }

                        Item {
                            id: switchArea
                            width: parent.width * 0.7
                            height: parent.height
                        }

                        Item {
                            x: parent.width * 0.7
                            width: parent.width * 0.3
                            height: parent.height

                            MyVSlider {
                                id: touchSlider
                                objectName: "touchSlider"
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: 10
                                height: 170
                                minValue: 0.1
                                maxValue: 3.5
                                step: 0.1
                                currentValue: 2.0
                                Accessible.name: qsTr("设置触发键程")
                                onCurrentValueChanged: {
                                    currentTouchValue = currentValue
                                    mySwitch.position = currentValue * 7.7
                                }
                            }

                            TypedValue {
                                id: travelValue
                                objectName: "travelValue"
                                anchors.top: touchSlider.bottom
                                anchors.horizontalCenter: parent.horizontalCenter
                                value: currentTouchValue
                                minimum: touchSlider.minValue
                                maximum: touchSlider.maxValue
                                accessibleName: qsTr("设置触发键程")
                                onTypedValue: touchSlider.currentValue = value
                            }
                        }
                    }

                    Row {
                        id: antiShakeRow
                        anchors.top: band.bottom
                        anchors.topMargin: 6
                        x: 10
                        spacing: 0

                        MyCheckBox {
                            id: ckbSelectDeepTouch
                            objectName: "ckbSelectDeepTouch"
                            anchors.verticalCenter: parent.verticalCenter
                            font.pixelSize: 14
                            text: qsTr("全键选中")
                            onClicked: functionArea.selectAllKeys(checked)
                        }

                        Item {
                            width: touchDeepRec.width * 0.2
                            height: 1
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            rightPadding: 10
                            text: qsTr("防抖等级")
                            color: "white"
                            font.pixelSize: 14
                        }

                        ListBox {
                            id: cboAntiShake
                            objectName: "cboAntiShake"
                            Accessible.name: qsTr("防抖等级")
                            model: [
                                { text: qsTr("低"), value: 0x21 },
                                { text: qsTr("中"), value: 0x22 },
                                { text: qsTr("高"), value: 0x23 }
                            ]
                            // The board reports the level as 1 to 3; a failed read, 0, shows
                            // no entry.
                            Component.onCompleted: {
                                currentIndex = Keyboard.getAntiShake() - 1
                                ignoreCurrentIndexChanged = false
                            }
                            onCurrentIndexChanged: {
                                if (!ignoreCurrentIndexChanged && currentIndex >= 0 && currentIndex < model.length)
                                    Keyboard.setAntiShake(model[currentIndex].value)
                            }
                        }
                    }

                    MyButton {
                        objectName: "btnSetTravel"
                        anchors.top: antiShakeRow.bottom
                        anchors.topMargin: 14
                        x: 10
                        width: 100
                        height: 30
                        font.pixelSize: 14
                        text: qsTr("设置")
                        onClicked: functionArea.setTravels()
                    }
                }

                Rectangle {
                    width: 1
                    height: parent.height
                    color: "#666"
                }

                Item {
                    id: rtRec
                    objectName: "rtRec"
                    width: performancePage.columnsWidth * 0.35
                    height: parent.height
                    opacity: enabled ? 1 : 0.5

                    Column {
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 10

                        Text {
                            width: parent.width
                            text: qsTr("快速触发将根据您按下或释放按键的意图动态地调整您的触发行程和重置行程")
                            color: "#bababa"
                            font.pixelSize: 12
                            wrapMode: Text.WrapAnywhere
                        }

                        Column {
                            id: colRt
                            objectName: "colRt"
                            width: parent.width
                            spacing: 8
                            visible: false

                            Text {
                                text: qsTr("灵敏度")
                                color: "white"
                                font.pixelSize: 16
                            }

                            Text {
                                width: parent.width
                                text: qsTr("灵敏度决定了按键抬起（重置）和再次按下键（触发）所需的键程")
                                color: "#999"
                                font.pixelSize: 12
                                wrapMode: Text.Wrap
                            }

                            Text {
                                text: qsTr("按下（触发）")
                                color: "white"
                                font.pixelSize: 14
                            }

                            Row {
                                spacing: 8

                                MyHSlider {
                                    id: rtDownDeepSlider
                                    objectName: "rtDownDeepSlider"
                                    width: colRt.width * 0.8
                                    from: 0.01
                                    to: 1.0
                                    stepSize: 0.01
                                    value: 1.0
                                    Accessible.name: qsTr("按下（触发）")
                                }

                                TypedValue {
                                    id: pressValue
                                    objectName: "pressValue"
                                    anchors.verticalCenter: parent.verticalCenter
                                    value: rtDownDeepSlider.value
                                    minimum: rtDownDeepSlider.from
                                    maximum: rtDownDeepSlider.to
                                    emptyOnReject: true
                                    accessibleName: qsTr("按下（触发）")
                                    onTypedValue: rtDownDeepSlider.value = value
                                }
                            }

                            Text {
                                text: qsTr("抬起（重置）")
                                color: "white"
                                font.pixelSize: 14
                            }

                            Row {
                                spacing: 8

                                MyHSlider {
                                    id: rtUpDeepSlider
                                    objectName: "rtUpDeepSlider"
                                    width: colRt.width * 0.8
                                    from: 0.01
                                    to: 1.0
                                    stepSize: 0.01
                                    value: 1.0
                                    Accessible.name: qsTr("抬起（重置）")
                                }

                                TypedValue {
                                    id: releaseValue
                                    objectName: "releaseValue"
                                    anchors.verticalCenter: parent.verticalCenter
                                    value: rtUpDeepSlider.value
                                    minimum: rtUpDeepSlider.from
                                    maximum: rtUpDeepSlider.to
                                    emptyOnReject: true
                                    accessibleName: qsTr("抬起（重置）")
                                    onTypedValue: rtUpDeepSlider.value = value
                                }
                            }

                            MyButton {
                                objectName: "btnSetRt"
                                width: 100
                                height: 30
                                font.pixelSize: 14
                                text: qsTr("设置")
                                onClicked: functionArea.setRapidTrigger()
                            }
                        }
                    }
                }

                Rectangle {
                    width: 1
                    height: parent.height
                    color: "#666"
                }

                Item {
                    id: performanceRec
                    objectName: "performanceRec"
                    width: performancePage.columnsWidth * 0.3
                    height: parent.height
                    opacity: enabled ? 1 : 0.5

                    Column {
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 12

                        Item {
                            width: parent.width * 0.9
                            height: 30

                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("轮询率")
                                color: "white"
                                font.pixelSize: 14
                            }

                            ListBox {
                                id: cboReportRate
                                objectName: "cboReportRate"
                                anchors.right: parent.right
                                Accessible.name: qsTr("轮询率")
                                model: [
                                    { text: qsTr("1K"), value: 0x21 },
                                    { text: qsTr("2K"), value: 0x22 },
                                    { text: qsTr("4K"), value: 0x24 },
                                    { text: qsTr("8K"), value: 0x28 }
                                ]
                                // The board reports 1, 2, 4 or 8 (kHz); anything else leaves 1K.
                                Component.onCompleted: {
                                    const entry = { 1: 0, 2: 1, 4: 2, 8: 3 }[Keyboard.getReportRate()]
                                    currentIndex = entry === undefined ? 0 : entry
                                    ignoreCurrentIndexChanged = false
                                }
                                onCurrentIndexChanged: {
                                    if (!ignoreCurrentIndexChanged && currentIndex >= 0)
                                        Keyboard.setReportRate(model[currentIndex].value)
                                }
                            }
                        }

                        Item {
                            width: parent.width
                            height: 8
                        }

                        Item {
                            width: parent.width * 0.9
                            height: 30

                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("轴体校准")
                                color: "white"
                                font.pixelSize: 14
                            }

                            MyCheckBox {
                                id: ckbAjust
                                objectName: "ckbAjust"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                padding: 0
                                Accessible.name: qsTr("轴体校准")
                                onCheckedChanged: checked ? functionArea.calibrationOn() : functionArea.calibrationOff()
                            }
                        }

                        Text {
                            width: parent.width * 0.9
                            text: qsTr("打开后将会实时上报行程数据，可能会导致设备性能下降，请校准完毕后关闭开关")
                            color: "#86909c"
                            font.pixelSize: 12
                            wrapMode: Text.WordWrap
                        }

                        Row {
                            width: parent.width
                            height: 30
                            spacing: 20

                            MyCheckBox {
                                id: ckbSelectAdjust
                                objectName: "ckbSelectAdjust"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: false
                                font.pixelSize: 14
                                text: qsTr("全键选中")
                                onClicked: functionArea.selectAllKeys(checked)
                            }

                            WorkerScript {
                                id: workerScript
                                objectName: "workerScript"
                                source: "/js/adjustAxoplast.js"
                                onMessage: console.log("Received message from worker:", messageObject)
                            }

                            MyButton {
                                id: btnAjustAxoplast
                                objectName: "btnAjustAxoplast"
                                width: 100
                                height: 30
                                visible: false
                                font.pixelSize: 14
                                text: qsTr("开始校准")
                                onClicked: functionArea.startCalibration()
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            id: advancedPage
            objectName: "advancedPage"
            color: "#232324"

            AdvancedConfig {
                id: myAdvancedConfig
            }
        }

        Rectangle {
            id: favouritesPage
            objectName: "favouritesPage"
            color: "#17171A"

            Row {
                y: 5
                x: 20
                spacing: 20

                FavouritePanel {
                    objectName: "favourite1"
                    width: favouritesPage.width * 0.2
                    height: favouritesPage.height * 0.95
                    slot: 1
                    title: qsTr("自定义档案1")
                    performBlock: txtFavouritePerformance1
                    advBlock: txtFavouriteAdv1
                    FavouriteHeading { text: qsTr("性能") }
                    FavouriteBlock { id: txtFavouritePerformance1; objectName: "txtFavouritePerformance1" }
                    FavouriteHeading { text: qsTr("高级配置") }
                    FavouriteBlock { id: txtFavouriteAdv1; objectName: "txtFavouriteAdv1" }
                }

                FavouritePanel {
                    objectName: "favourite2"
                    width: favouritesPage.width * 0.2
                    height: favouritesPage.height * 0.95
                    slot: 2
                    title: qsTr("自定义档案2")
                    performBlock: txtFavouritePerformance2
                    advBlock: txtFavouriteAdv2
                    FavouriteHeading { text: qsTr("性能") }
                    FavouriteBlock { id: txtFavouritePerformance2; objectName: "txtFavouritePerformance2" }
                    FavouriteHeading { text: qsTr("高级配置") }
                    FavouriteBlock { id: txtFavouriteAdv2; objectName: "txtFavouriteAdv2" }
                }

                FavouritePanel {
                    objectName: "favourite3"
                    width: favouritesPage.width * 0.2
                    height: favouritesPage.height * 0.95
                    slot: 3
                    title: qsTr("自定义档案3")
                    performBlock: txtFavouritePerformance3
                    advBlock: txtFavouriteAdv3
                    FavouriteHeading { text: qsTr("性能") }
                    FavouriteBlock { id: txtFavouritePerformance3; objectName: "txtFavouritePerformance3" }
                    FavouriteHeading { text: qsTr("高级配置") }
                    FavouriteBlock { id: txtFavouriteAdv3; objectName: "txtFavouriteAdv3" }
                }

                FavouritePanel {
                    objectName: "favourite4"
                    width: favouritesPage.width * 0.2
                    height: favouritesPage.height * 0.95
                    slot: 4
                    title: qsTr("自定义档案4")
                    performBlock: txtFavouritePerformance4
                    advBlock: txtFavouriteAdv4
                    FavouriteHeading { text: qsTr("性能") }
                    FavouriteBlock { id: txtFavouritePerformance4; objectName: "txtFavouritePerformance4" }
                    FavouriteHeading { text: qsTr("高级配置") }
                    FavouriteBlock { id: txtFavouriteAdv4; objectName: "txtFavouriteAdv4" }
                }
            }
        }

        Rectangle {
            id: otherPage
            objectName: "otherPage"
            color: "#17171A"

            Rectangle {
                anchors.centerIn: parent
                width: parent.width * 0.5
                height: parent.height * 0.8
                color: "#333"
                border.color: "#999"
                radius: 10

                Column {
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 40

                    Row {
                        width: parent.width
                        height: 30
                        spacing: 30

                        Text {
                            height: parent.height
                            verticalAlignment: Text.AlignVCenter
                            text: qsTr("固件版本")
                            color: "white"
                            font.pixelSize: 14
                        }

                        Text {
                            id: txtFirmwareVer
                            objectName: "txtFirmwareVer"
                            height: parent.height
                            verticalAlignment: Text.AlignVCenter
                            color: "white"
                            font.pixelSize: 14
                            Accessible.role: Accessible.StaticText
                            Accessible.name: qsTr("固件版本")
                            Accessible.description: text
                            Component.onCompleted: text = Keyboard.getFirmwareVer()
                        }

                        MyButton {
                            objectName: "btnUpdate"
                            width: 120
                            height: 30
                            font.pixelSize: 14
                            text: qsTr("手动更新")
                            onClicked: fileDialog.open()
                        }

                        MyButton {
                            objectName: "btnRefreshVersion"
                            width: 100
                            height: 30
                            font.pixelSize: 14
                            text: qsTr("刷新")
                            onClicked: txtFirmwareVer.text = Keyboard.getFirmwareVer()
                        }

                        Platform.FileDialog {
                            id: fileDialog
                            objectName: "fileDialog"
                            title: qsTr("请选择要更新的固件文件")
                            nameFilters: [qsTr("bin files(*.bin)")]
                            fileMode: Platform.FileDialog.OpenFile
                            onAccepted: functionArea.updateFirmware(currentFile)
                        }

                        Timer {
                            id: delayTimer
                            objectName: "delayTimer"
                            interval: 5000
                            repeat: false
                            onTriggered: txtFirmwareVer.text = Keyboard.getFirmwareVer()
                        }

                        UpdateWorkerThread {
                            id: updateWorkerThread
                            objectName: "updateWorkerThread"
                            onFinished: console.log("finished with result:")
                        }
                    }

                    Row {
                        width: parent.width
                        height: 30
                        spacing: 30

                        Text {
                            height: parent.height
                            verticalAlignment: Text.AlignVCenter
                            text: qsTr("恢复到普通模式")
                            color: "white"
                            font.pixelSize: 14
                        }

                        MyButton {
                            objectName: "btnReset"
                            width: 130
                            height: 30
                            font.pixelSize: 14
                            text: qsTr("立即复位")
                            onClicked: functionArea.showMessage(Keyboard.reset() ? qsTr("复位设置完成") : qsTr("复位设置错误"))
                        }
                    }

                    Row {
                        width: parent.width
                        height: 30
                        spacing: 30

                        Text {
                            height: parent.height
                            verticalAlignment: Text.AlignVCenter
                            text: qsTr("恢复到出厂设置")
                            color: "white"
                            font.pixelSize: 14
                        }

                        MyButton {
                            objectName: "btnFactory"
                            width: 140
                            height: 30
                            font.pixelSize: 14
                            text: qsTr("立即恢复")
                            onClicked: functionArea.restoreFactorySettings()
                        }
                    }
                }
            }
        }
    }
}
