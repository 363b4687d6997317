#include "LaneTabs.h"

#include "model/TovrelController.h"
#include "ui/canvas/EditorServices.h"
#include "ui/style/Theme.h"

LaneTabs::LaneTabs (EditorServices& editorServices)
    : services (editorServices)
{
    setTitle ("Engines");
}

LaneTabs::~LaneTabs() = default;

void LaneTabs::refresh()
{
    const int active = services.getController().getActiveIndex();

    if (active != shownActive)
    {
        shownActive = active;
        repaint();
    }
}

int LaneTabs::tabAt (juce::Point<int> p) const
{
    if (! getLocalBounds().contains (p) || getWidth() <= 0)
        return -1;

    return juce::jlimit (0, 3, p.x * 4 / getWidth());
}

void LaneTabs::mouseUp (const juce::MouseEvent& e)
{
    const int tab = tabAt (e.getPosition());

    if (tab < 0 || e.mods.isPopupMenu())
        return;

    services.getController().setActiveTovrel (tab);
    refresh();

    if (onEnginePicked)
        onEnginePicked (tab);
}

void LaneTabs::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    const int active = services.getController().getActiveIndex();
    shownActive = active;
    const float tabWidth = (float) getWidth() / 4.0f;

    for (int i = 0; i < 4; ++i)
    {
        const juce::Rectangle<float> tab ((float) i * tabWidth, 0.0f, tabWidth, (float) getHeight());
        const auto inner = tab.reduced (1.0f);
        g.setColour (i == active ? palette.controlHover : palette.cardWell);
        g.fillRoundedRectangle (inner, 5.0f);
        g.setColour (Theme::engineColour (i));
        g.fillEllipse (inner.getX() + 6.0f, inner.getCentreY() - 2.5f, 5.0f, 5.0f);
        g.setColour (i == active ? palette.text : palette.textDim);
        g.setFont (Theme::sansAtPoint (11.0f, i == active));
        g.drawText (juce::String (i + 1), inner.withTrimmedLeft (10.0f), juce::Justification::centred, false);
    }
}
