#include "PopupMenus.h"

#include <utility>

namespace PopupMenus
{
namespace
{
Presenter& testPresenter()
{
    static Presenter presenter;
    return presenter;
}
} // namespace

void showAsync (juce::PopupMenu menu, const juce::PopupMenu::Options& options, ResultCallback onResult)
{
    if (const auto& presenter = testPresenter())
    {
        presenter (std::move (menu), options, std::move (onResult));
        return;
    }

    menu.showMenuAsync (options, [callback = std::move (onResult)] (int result)
                        {
                            if (callback)
                                callback (result);
                        });
}

void setPresenterForTests (Presenter presenter) { testPresenter() = std::move (presenter); }
} // namespace PopupMenus
