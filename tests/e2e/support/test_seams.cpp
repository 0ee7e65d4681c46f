#include "tests/e2e/support/test_seams.h"

#include "app/bloc/bloc_registry.h"
#include "app/screens/home_screen/bloc/home_page.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"

#include <stdexcept>

namespace orvane::e2e::testSeam {

void showTempoMenu()
{
    const auto menu = home::HomePageBuilder::build(home::HomePageBuilder::tempoMenuKind());
    if (!menu)
        throw std::runtime_error("this build registers no Tempo menu");
    BlocRegistry::instance()->homeScreenBloc()->setHomeScreen(menu->toMap());
}

} // namespace orvane::e2e::testSeam
