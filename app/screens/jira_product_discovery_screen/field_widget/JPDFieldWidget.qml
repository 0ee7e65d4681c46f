import QtQuick
import Orvane

// The field view factory: the view of the cell's kind (an empty box for kinds
// without one). Boolean and interval views get a fresh item for every cell,
// so a rebuilt card starts their state anew; other views take the new cell.
Loader {
    id: factory
    objectName: "jpdFieldWidget_" + (cell.fieldKey || "")
    property var cell: ({})
    property var controller: null
    property url loadedSource: ""
    property int loadedIdentity: 0

    function load() {
        const source = cell.source || ""
        const identity = cell.identity || 0
        if (source === "") {
            loadedSource = ""
            setSource("")
            return
        }
        if (item && String(loadedSource) === String(source) && identity === 0 && loadedIdentity === 0) {
            item.cell = cell
            item.controller = controller
            return
        }
        loadedSource = source
        loadedIdentity = identity
        setSource(source, { cell: cell, controller: controller })
    }

    onCellChanged: load()
    onControllerChanged: if (item) item.controller = controller
    Component.onCompleted: load()
}
