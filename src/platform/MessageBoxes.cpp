/*
 * Routes each box to the test presenter when one is set, otherwise to the native asynchronous box.
 * Alerts take the same route, so tests see them too.
 */
#include "MessageBoxes.h"

#include <utility>

namespace MessageBoxes
{
namespace
{
Presenter& testPresenter()
{
    static Presenter presenter;
    return presenter;
}
} // namespace

void showAsync (const juce::MessageBoxOptions& options, ResultCallback onResult)
{
    if (const auto& presenter = testPresenter())
    {
        presenter (options, std::move (onResult));
        return;
    }

    juce::NativeMessageBox::showAsync (options, [callback = std::move (onResult)] (int result)
                                       {
                                           // showAlert() passes an empty callback, and calling an
                                           // empty std::function would throw.
                                           if (callback)
                                               callback (result);
                                       });
}

void showAlert (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                juce::Component* associatedComponent)
{
    // The empty braces become an empty ResultCallback, which a test presenter receives as it is
    // and must check before calling.
    showAsync (juce::MessageBoxOptions()
                   .withIconType (icon)
                   .withTitle (title)
                   .withMessage (message)
                   .withButton ("OK")
                   .withAssociatedComponent (associatedComponent),
               {});
}

void setPresenterForTests (Presenter presenter) { testPresenter() = std::move (presenter); }
} // namespace MessageBoxes
