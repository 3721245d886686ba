import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.velmora.keyboard 1.0

// The function area below the key view: the message dialog, the tab bar and its five pages,
// and what the pages share. The pages reach each other's names through this document: the
// dialog `myDialog`, `myBacklit`, `myAdvancedConfig` and slot 1's summary blocks.
Item {
    id: functionArea
    objectName: "rightFunction"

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
            currentFun = performancePage.mode()
            console.log(Diagnostics.ui, "currentFun:", currentFun)
            resetAllKey()
            getTouchDeepValue()
            myBacklit.clearBacklitEffect()
            break
        case 2:
            currentFun = MyFun.Fun.AdvancedConfig
            console.log(Diagnostics.ui, "currentFun:", currentFun)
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
                console.log(Diagnostics.ui, "Key:", key, "Value:", value)
                if (isNaN(key))
                    adv += "<b>" + key + "：</b>" + value + "<br/>"
                else
                    perform += "<b>" + key + "mm：</b>" + value + "<br/>"
            }
        }
        txtFavouriteAdv1.text = adv === "" ? qsTr("未设定") : adv
        txtFavouritePerformance1.text = perform === "" ? qsTr("未设定") : perform
    }

    MyMessageDialog {
        id: myDialog
        objectName: "myDialog"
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
            font.pixelSize: MySkin.bodySize
            text: qsTr("灯效设定")
            onClicked: functionArea.openTab(0)
        }

        MyTabButton {
            objectName: "tabPerformance"
            width: 150
            font.pixelSize: MySkin.bodySize
            text: qsTr("性能")
            onClicked: functionArea.openTab(1)
        }

        MyTabButton {
            objectName: "tabAdvanced"
            width: 150
            font.pixelSize: MySkin.bodySize
            text: qsTr("高级配置")
            onClicked: functionArea.openTab(2)
        }

        MyTabButton {
            objectName: "tabFavourites"
            width: 150
            font.pixelSize: MySkin.bodySize
            text: qsTr("用户喜好")
            onClicked: functionArea.openTab(3)
        }

        MyTabButton {
            objectName: "tabOther"
            width: 150
            font.pixelSize: MySkin.bodySize
            text: qsTr("其它设置")
            onClicked: functionArea.openTab(4)
        }

        Component.onCompleted: {
            if (Keyboard.mode !== "NR22A")
                return
            // NR22A has no backlight to set.
            lightingTab.enabled = false
            lightingPage.enabled = false
            performancePage.useFullSizeRanges()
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

        PerformancePage {
            id: performancePage
        }

        Rectangle {
            id: advancedPage
            objectName: "advancedPage"
            color: MySkin.surface

            AdvancedConfig {
                id: myAdvancedConfig
            }
        }

        Rectangle {
            id: favouritesPage
            objectName: "favouritesPage"
            color: MySkin.pageBackground

            Row {
                y: 5
                x: 20
                spacing: 20

                FavouritePanel {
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

        OtherPage {
            id: otherPage
        }
    }
}
