#include <QtGlobal>

#include "app/ArquivosChromium.h"

// The resource object is only linked when something refers to its initialiser.
static void initChromiumRuntime() {
    Q_INIT_RESOURCE(chromium_runtime);
}

void kdv::app::initBrowserRuntimeResources() {
    initChromiumRuntime();
}
