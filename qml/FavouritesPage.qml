// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// The favourites page: the four profile slots side by side. Slot 1's blocks also show the
// board's current configuration, which every save stores; the function area reaches the
// blocks through the properties below.
Rectangle {
    id: favouritesPage
    objectName: "favouritesPage"
    color: MySkin.pageBackground

    readonly property Item performance1: txtFavouritePerformance1
    readonly property Item adv1: txtFavouriteAdv1
    readonly property Item performance2: txtFavouritePerformance2
    readonly property Item adv2: txtFavouriteAdv2
    readonly property Item performance3: txtFavouritePerformance3
    readonly property Item adv3: txtFavouriteAdv3
    readonly property Item performance4: txtFavouritePerformance4
    readonly property Item adv4: txtFavouriteAdv4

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
