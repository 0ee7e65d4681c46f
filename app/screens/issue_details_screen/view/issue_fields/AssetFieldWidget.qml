import Orvane

// The section of the issue view for this field kind (see ValueSectionView).
ValueSectionView {
    objectName: "assetFieldWidget"
    viewName: "AssetFieldWidget"
}
