/*
 * Builds the preset files menu and, while a save warning holds, puts a self-painted row at its
 * top. The row lays out the warning's text once to report its height and again at each paint, both
 * through layoutFor, so the two agree as long as the widths do. The finished menu is handed back;
 * showing it and acting on the ids is left to the caller.
 */
#include "FilesMenu.h"

#include "ui/style/Theme.h"

#include <cmath>

namespace
{
// The warning laid out to a width: the title in heavy amber over the body.
juce::TextLayout layoutFor (const LiveSaveWarning::Copy& copy, float width)
{
    const auto& p = Theme::skinPalette;
    juce::AttributedString text;
    text.setJustification (juce::Justification::left);
    text.setWordWrap (juce::AttributedString::byWord);
    text.setLineSpacing (2.0f);
    text.append (copy.title + "\n", Theme::sansAtPoint (11.0f, true), p.caution);
    text.append (copy.body, Theme::sansAtPoint (11.0f, false), p.textDim);

    juce::TextLayout layout;
    layout.createLayout (text, width);
    return layout;
}

// The first, disabled row of the menu while a Live set is too big to save in full: a caution
// triangle, the title in heavy amber over the body. The menu owns it.
class WarningRow final : public juce::PopupMenu::CustomComponent
{
public:
    explicit WarningRow (const LiveSaveWarning::Copy& warning);
    ~WarningRow() override;

    void paint (juce::Graphics& g) override;
    void getIdealSize (int& width, int& height) override;

private:
    const LiveSaveWarning::Copy copy;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningRow)
};

// The false tells JUCE not to trigger the item when the row is clicked.
WarningRow::WarningRow (const LiveSaveWarning::Copy& warning)
    : juce::PopupMenu::CustomComponent (false), copy (warning)
{
    // The words are only painted, so title and description are what a screen reader can get.
    setTitle (copy.title);
    setDescription (copy.body);
}

WarningRow::~WarningRow() = default;

void WarningRow::paint (juce::Graphics& g)
{
    const auto& p = Theme::skinPalette;
    const float w = (float) getWidth(), h = (float) getHeight();
    // Leaves 14 px on either side, then up to 22 px for the triangle. At the ideal width of 320, t
    // is 292, i is 22, the triangle centres on x = 25 and the text starts at 36 with 270 left.
    // Below 29 px both shrink to 0 rather than go negative.
    const float t = getWidth() >= 29 ? w - 28.0f : 0.0f;
    const float i = juce::jmin (t, 22.0f);
    const float c = 14.0f + i / 2.0f;

    juce::Path triangle;
    triangle.addTriangle (c, 7.0f, c + 7.0f, 21.0f, c - 7.0f, 21.0f);
    g.setColour (p.caution);
    g.strokePath (triangle, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.drawLine (c, 12.32f, c, 16.52f, 1.4f);
    g.fillEllipse (c - 0.9f, 17.86f, 1.8f, 1.8f);

    layoutFor (copy, t - i).draw (g, { 14.0f + i, 6.0f, t - i, juce::jmax (h - 12.0f, 0.0f) });
}

void WarningRow::getIdealSize (int& width, int& height)
{
    width = 320;
    // 270 has to match the text width paint arrives at for a row of 320, or lines would wrap
    // differently from what was measured. The 12 covers 6 px above and below.
    height = (int) std::ceil (layoutFor (copy, 270.0f).getHeight()) + 12;
}
} // namespace

namespace FilesMenu
{
juce::PopupMenu build (const std::optional<LiveSaveWarning::Copy>& warning, bool canRevert, bool canExportPage)
{
    const auto ellipsis = juce::String::fromUTF8 ("\xe2\x80\xa6");
    juce::PopupMenu menu;

    if (warning.has_value())
    {
        juce::PopupMenu::Item row (warning->title);
        // A menu reports 0 when nothing was picked, so this row cannot pass for a choice.
        row.itemID = 0;
        row.isEnabled = false;
        row.customComponent = new WarningRow (*warning);
        menu.addItem (std::move (row));
        menu.addSeparator();
    }

    menu.addSectionHeader ("Import");
    menu.addItem (importItem, "Import preset" + ellipsis);
    menu.addSeparator();
    menu.addItem (revertItem, "Revert page", canRevert);
    menu.addSectionHeader ("Export");
    menu.addItem (exportPageItem, "Export page", canExportPage);

    // The way out the warning points to stands out while it holds.
    juce::PopupMenu::Item exportAll ("Export all pages");
    exportAll.itemID = exportAllItem;

    if (warning.has_value())
        exportAll.colour = Theme::skinPalette.caution;

    menu.addItem (std::move (exportAll));
    menu.addSeparator();
    menu.addItem (chooseFolderItem, "Choose presets folder" + ellipsis);
    return menu;
}
} // namespace FilesMenu
