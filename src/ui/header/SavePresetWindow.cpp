/*
 * Assembles the save dialog from a stock alert window plus a drawn preview, then runs it
 * asynchronously. The constructor adds the preview, fields and buttons; enterModalStateThen must
 * follow to show the window, and it passes the result and both texts to the caller's function on
 * closing.
 */
#include "SavePresetWindow.h"

#include "state/UserPresets.h"
#include "ui/style/Theme.h"

SavePresetWindow::SavePresetWindow (TovrelMode mode, juce::Path unitPath, const juce::String& proposedName,
                                    juce::Component* associated)
    : juce::AlertWindow ("Save Preset",
                         mode == TovrelMode::tovrel ? "Save this Tovrel to your presets as:" : "Save this LFO to your presets as:",
                         juce::MessageBoxIconType::NoIcon, associated)
    , preview (std::move (unitPath))
{
    // Sized before it is added, since the alert window lays itself out around the size a custom
    // component already has.
    preview.setSize (280, 130);
    addCustomComponent (&preview);
    addTextEditor ("name", proposedName, {}, false);
    addTextEditor ("description", {}, "Description (optional)", false);

    if (auto* description = getTextEditor ("description"))
    {
        description->setTextToShowWhenEmpty ("What it does, or when to reach for it", Theme::skinPalette.neutral);
        // Caps typing at the preset store's own limit for descriptions.
        description->setInputRestrictions (UserPresets::maxDescriptionLength);
    }

    addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
}

// The preview is a member, so it is destroyed before the AlertWindow base, which would otherwise
// still list it as a child. Index 0 is the only custom component added.
SavePresetWindow::~SavePresetWindow() { removeCustomComponent (0); }

void SavePresetWindow::enterModalStateThen (std::function<void (int, const juce::String&, const juce::String&)> closed)
{
    // The callback may run after the window has gone; the safe pointer then reads null and both
    // texts come back empty, though the result is still delivered.
    juce::Component::SafePointer<juce::AlertWindow> safeWindow (this);
    enterModalState (true,
                     juce::ModalCallbackFunction::create ([safeWindow, closed = std::move (closed)] (int result)
                     {
                         const auto textOf = [&safeWindow] (const juce::String& field)
                         {
                             auto* editor = safeWindow != nullptr ? safeWindow->getTextEditor (field) : nullptr;
                             return editor != nullptr ? editor->getText() : juce::String();
                         };

                         const auto name = textOf ("name"), description = textOf ("description");
                         // Called on Cancel too, and without a test, so the function passed in
                         // must not be empty.
                         closed (result, name, description);
                     }),
                     true);
}

SavePresetWindow::Preview::Preview (juce::Path unitPathToShow) : path (std::move (unitPathToShow)) {}
SavePresetWindow::Preview::~Preview() = default;

void SavePresetWindow::Preview::paint (juce::Graphics& g)
{
    const auto& p = Theme::skinPalette;
    const float w = (float) getWidth(), h = (float) getHeight();
    Theme::drawWellOf (g, { 1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f) }, p.fieldWell, false, false, 6.0f);

    // With no drawing, only the empty well shows.
    if (path.isEmpty())
        return;

    // Maps the unit square to the area 11 px inside each edge. At 280 by 130 that is 258 by 108,
    // so the point (0.5, 0.5) lands at (140, 65). The transform is applied to the path before
    // stroking, so the line stays 1.5 px thick despite the uneven scale.
    const auto onto = juce::AffineTransform::scale (juce::jmax (w - 22.0f, 0.0f), juce::jmax (h - 22.0f, 0.0f)).translated (11.0f, 11.0f);
    g.setColour (p.text);
    g.strokePath (path, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded), onto);
}
