#pragma once

#include "SliderPosFollowRegistry.h"
#include "ui/style/StateFadeRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The one look-and-feel of the editor: flat, two-skin drawing of every standard control the editor
// shows, in the theme's fonts, and the palette written into the framework's colour ids so that
// controls which only ask for an id follow the skin. Every drawing call reads Theme::skinPalette as
// it paints; the colour table follows the palette only when applyThemeColours() runs.
//
// The editor holds one process-wide instance through a juce::SharedResourcePointer (installed as
// the desktop's default) and owns one more that it sets on itself; both behave alike, and each
// keeps the fades and thumb follows of the components drawn through it. Message thread only.
class PellixLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PellixLookAndFeel();
    ~PellixLookAndFeel() override;

    // Writes the active palette into this look-and-feel's colour ids. The editor calls it after
    // every skin switch, then sends a look-and-feel change to its components.
    void applyThemeColours();

    // Appends a disabled item to menu that shows title as a section heading in colour.
    static void addColouredSectionHeader (juce::PopupMenu& menu, const juce::String& title, juce::Colour colour);

    StateFadeRegistry& stateFadeRegistry() noexcept { return stateFades; }
    SliderPosFollowRegistry& sliderPosFollowRegistry() noexcept { return sliderFollows; }

    //==============================================================================
    void drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool) override;
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawProgressBar (juce::Graphics& g, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;
    juce::ProgressBar::Style getDefaultProgressBarStyle (const juce::ProgressBar&) override;

    void fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                             const juce::PopupMenu::Options& options) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void getIdealPopupMenuSectionHeaderSizeWithOptions (const juce::String& text, int standardMenuItemHeight,
                                                        int& idealWidth, int& idealHeight,
                                                        const juce::PopupMenu::Options&) override;
    int getMenuWindowFlags() override;
    int getPopupMenuBorderSize() override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    juce::Label* createSliderTextBox (juce::Slider& slider) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

    void drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;

#if JUCE_LINUX
    // The framework's own alert window, which shows the message boxes where the system has none
    // (Linux): the buttons, their order, shortcuts and results as the framework makes them, a small
    // icon inside the box, the text wrapped to the box (a long path at its separators), the box
    // centred on the window it belongs to. Linux only: macOS shows its native alert, and the
    // framework's own box keeps its stock look there wherever else it shows.
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
#endif

    // An alert's message in lines that fit `width`, broken at a space, else after a path
    // separator; put end to end they give the message back, its own line ends aside (a break's
    // space stays at the end of its line).
    static juce::StringArray alertMessageLines (const juce::String& message, float width);
    // The title and message as an alert box shows them, laid out `width` wide.
    static juce::TextLayout alertTextLayout (const juce::String& title, const juce::String& message, float width);

protected:
    // Where the pointer and the keyboard focus are, asked of the framework. Only tests replace
    // them: a machine without a display has no mouse to hover or press with, nor a window to focus.
    virtual bool isPointerOver (const juce::Component& c, bool includeChildren) const;
    virtual bool isPointerOverOrDragging (const juce::Component& c) const;
    virtual bool isPointerButtonDown (const juce::Component& c) const;
    virtual bool hasFocusWithin (const juce::Component& c) const;

private:
    void drawMenuPanel (juce::Graphics& g, int width, int height, float cornerSize);

    StateFadeRegistry stateFades;
    SliderPosFollowRegistry sliderFollows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PellixLookAndFeel)
};
