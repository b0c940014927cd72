#include "platform/forms/Forms.h"

#include "platform/forms/MdiHost.h"

namespace kdv::forms {

Form* Forms::finish(Form* window) {
    auto* host = MdiHost::current();
    // The classic frame names a second copy of a form before its creation step runs.
    if (window->isMdiChild() && host)
        window->setObjectName(host->uniqueName(window->objectName(), window));
    window->FormCreate();
    if (window->isClosed()) {
        window->deleteLater();
        return nullptr;
    }
    if (window->isMdiChild() && host)
        host->add(window);
    else if (window->isMdiChild() || window->visibleOnCreate())
        window->show();
    return window;
}

}  // namespace kdv::forms
