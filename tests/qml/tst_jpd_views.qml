import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The Product Discovery screen's layouts, cards, groups, chips and field rows.
Item {
    id: suite
    width: 1280
    height: 900

    readonly property string fieldViews: "qrc:/Orvane/screens/jira_product_discovery_screen/field_widget/"

    function sliderCell(key, value) {
        return { kind: "slider", viewName: "JPDSliderFieldWidget", source: fieldViews + "JPDSliderFieldWidget.qml",
                 identity: 0, ideaKey: "IDEA-1", fieldKey: key, label: "Field " + key, details: false,
                 editable: true, shown: true, text: String(value) }
    }
    function cardRow(count) {
        const cells = []
        for (let i = 0; i < count; ++i)
            cells.push(sliderCell("f" + i, i))
        return { ideaKey: "IDEA-1", borderColor: "#00FFFFFF", cells: cells, tableCells: cells }
    }

    JpdScreenController { id: narrowController; windowWidth: 400; windowHeight: 800 }
    JpdScreenController { id: wideController; windowWidth: 1280; windowHeight: 800 }

    Component { id: cardComponent; JiraProductDiscoveryCard { controller: narrowController } }
    Component {
        id: groupComponent
        GroupByContainer {
            group: ({ title: "Now", hasTitle: true, color: "#09326C", countText: "2 ideas", countLight: false,
                      cards: [suite.cardRow(2), suite.cardRow(2)] })
        }
    }
    Component { id: chipComponent; JPDFilterChip { label: "Filter"; arrow: true } }
    Component { id: screenComponent; JiraProductDiscoveryScreen { projectId: 10100; projectTitle: "Roadmap" } }
    Component { id: labelComponent; JPDFieldLabel { name: "Impact" } }
    Component { id: optionChipComponent; JpdOptionChip { text: "Web" } }

    TestCase {
        name: "JpdViews"
        when: windowShown

        function cleanup() { FieldFixtures.setRightToLeft(false) }

        function visibleFieldCount(card, name) {
            const repeater = findChild(card, name)
            return repeater ? repeater.count : -1
        }

        function test_pinnedFields_data() {
            return [
                { tag: "3 of 5", fields: 5, pinned: 3, further: 2 },
                { tag: "more than visible", fields: 2, pinned: 5, further: 0 },
                { tag: "none pinned", fields: 4, pinned: 0, further: 4 },
            ]
        }
        function test_pinnedFields(data) {
            const card = createTemporaryObject(cardComponent, suite, { row: cardRow(data.fields), pinnedCount: data.pinned })
            verify(card)
            compare(card.pinned, Math.min(data.pinned, data.fields))
            compare(visibleFieldCount(card, "jpdPinnedFields"), Math.min(data.pinned, data.fields))
            const further = findChild(card, "jpdFurtherFields")
            compare(further.height, 0)
            compare(findChild(card, "jpdCardMoreLessText").text, "More")
            mouseClick(findChild(card, "jpdCardMoreLess"))
            tryCompare(findChild(card, "jpdCardMoreLessText"), "text", "Less ")
            if (data.further > 0)
                tryVerify(() => further.height > 30 * data.further, 1000)
            else
                compare(further.height, 0)
        }

        function test_groupFormsSwitchAbove600() {
            for (const side of [600, 601]) {
                const controller = side === 600 ? narrowController : wideController
                controller.windowWidth = side === 600 ? 600 : 1280
                controller.windowHeight = side === 600 ? 900 : 601
                const group = createTemporaryObject(groupComponent, suite, { controller: controller })
                compare(group.wideForm, side === 601, "side " + side)
                const header = findChild(group, "jpdGroupHeader")
                verify(header)
                if (side === 601)
                    compare(header.width, 304)
                else
                    compare(header.width, controller.windowWidth - 12)
                compare(findChild(group, "jpdGroupCount").text, "2 ideas")
                compare(findChild(group, "jpdGroupCount").color, Qt.color("white"))
            }
            narrowController.windowWidth = 400
            narrowController.windowHeight = 800
            wideController.windowWidth = 1280
            wideController.windowHeight = 800
        }

        function test_groupFoldsOnAHeaderTap() {
            const group = createTemporaryObject(groupComponent, suite, { controller: narrowController })
            const cards = findChild(group, "jpdGroupCards")
            tryVerify(() => cards.height > 0)
            mouseClick(findChild(group, "jpdGroupHeader"))
            tryCompare(cards, "height", 0, 1000)
            mouseClick(findChild(group, "jpdGroupHeader"))
            tryVerify(() => cards.height > 0, 1000)
        }

        function test_chipBadgeOrArrow() {
            const withCount = createTemporaryObject(chipComponent, suite, { count: 3 })
            verify(findChild(withCount, "jpdFilterChipBadge").visible)
            verify(!findChild(withCount, "jpdFilterChipArrow").visible)
            const empty = createTemporaryObject(chipComponent, suite, { count: 0 })
            verify(!findChild(empty, "jpdFilterChipBadge").visible)
            verify(findChild(empty, "jpdFilterChipArrow").visible)
            const disabled = createTemporaryObject(chipComponent, suite, { disabled: true })
            compare(disabled.opacity, 0.5)
            let taps = 0
            disabled.tapped.connect(() => taps += 1)
            mouseClick(findChild(disabled, "jpdFilterChipBox"))
            compare(taps, 1)
        }

        function test_rightToLeftMirrorsLabelsAndChipMargins() {
            FieldFixtures.setRightToLeft(true)
            const label = createTemporaryObject(labelComponent, suite, { details: true, windowWidth: 400, windowHeight: 800 })
            compare(findChild(label, "jpdFieldLabelText").horizontalAlignment, Text.AlignRight)
            const chip = createTemporaryObject(optionChipComponent, suite)
            compare(findChild(chip, "jpdOptionChipBox").x, 5)
            FieldFixtures.setRightToLeft(false)
            const ltr = createTemporaryObject(optionChipComponent, suite)
            compare(findChild(ltr, "jpdOptionChipBox").x, 0)
        }

        function test_labelsHideOnWideCards() {
            const narrow = createTemporaryObject(labelComponent, suite, { windowWidth: 600, windowHeight: 900 })
            compare(narrow.width, 180)
            compare(findChild(narrow, "jpdFieldLabelText").font.weight, 400)
            const wide = createTemporaryObject(labelComponent, suite, { windowWidth: 1280, windowHeight: 720 })
            verify(!wide.visible)
        }

        function test_screenLayoutAt599And600() {
            for (const side of [599, 600, 601]) {
                const screen = createTemporaryObject(screenComponent, suite,
                                                     { width: 900, height: 700, windowWidth: 900, windowHeight: side })
                verify(screen)
                compare(screen.wide, side >= 600, "side " + side)
                // No account: the load ends with an empty board.
                tryVerify(() => screen.controller.loaded, 10000)
                if (side >= 600) {
                    tryVerify(() => findChild(screen, "jpdTableArea").visible)
                    verify(!findChild(screen, "jpdList").visible)
                    compare(findChild(screen, "jpdAppBar").height, 80 + (screen.controller.projectLoaded ? 60 : 0))
                } else {
                    tryVerify(() => findChild(screen, "jpdList").visible)
                    tryCompare(findChild(screen, "jpdPositionCounterText"), "text", "0 of 0")
                }
            }
        }
    }
}
