/*
 * Sends a dialog request to the test presenter when one is set, otherwise to a native chooser that
 * the caller's holder keeps alive.
 */
#include "FileChoosers.h"

#include <utility>

namespace FileChoosers
{
namespace
{
Presenter& testPresenter()
{
    static Presenter presenter;
    return presenter;
}
} // namespace

void showAsync (std::unique_ptr<juce::FileChooser>& holder, const Request& request, ResultCallback onResult)
{
    if (const auto& presenter = testPresenter())
    {
        // Drops the previous chooser here too, so holder never keeps an older dialog whichever way
        // the request goes.
        holder.reset();
        presenter (request, std::move (onResult));
        return;
    }

    holder = std::make_unique<juce::FileChooser> (request.title, request.startFolder, request.pattern);
    const int flags = juce::FileBrowserComponent::openMode
                      | (request.folders ? juce::FileBrowserComponent::canSelectDirectories : juce::FileBrowserComponent::canSelectFiles);

    // The callback moves into the chooser's own lambda because this function returns before the
    // user answers.
    holder->launchAsync (flags, [callback = std::move (onResult)] (const juce::FileChooser& chooser)
                         {
                             if (callback)
                                 callback (chooser.getResult());
                         });
}

void setPresenterForTests (Presenter presenter) { testPresenter() = std::move (presenter); }
} // namespace FileChoosers
