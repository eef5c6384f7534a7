#include "app/App.h"

namespace ringside {

int RunApp(int, char**) {
    return 0;
}

} // namespace ringside
