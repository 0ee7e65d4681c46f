import QtQuick

// Loads a dialog's content: a Component or the address of a QML file, with
// the given properties set on the item.
Loader {
    id: loader
    property var content
    property var contentProperties: ({})

    function _apply() {
        if (!item || !contentProperties)
            return
        for (const key in contentProperties) {
            if (key in item)
                item[key] = contentProperties[key]
        }
    }

    readonly property bool _isComponent: !!content && typeof content.createObject === "function"

    onLoaded: if (_isComponent) _apply()

    Component.onCompleted: {
        if (!content)
            return
        if (_isComponent)
            sourceComponent = content
        else
            setSource(String(content), contentProperties || {})
    }
}
