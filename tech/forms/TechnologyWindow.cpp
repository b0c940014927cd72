/*
 * Gives the technology windows their common frame and takes one from its creation to its result.
 */
#include "tech/forms/TechnologyWindow.h"

#include <QStatusBar>
#include <memory>

#include "platform/base/MessageService.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::tech {

TechnologyWindow::TechnologyWindow(QWidget* owner) : TfrmBase(owner) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setPosition(Position::OwnerFormCenter);
    sbar->hide();
}

std::optional<int> openTechnologyWindow(const QString& className, QWidget* owner,
                                        const FillContext& fill, bool initialise) {
    std::unique_ptr<forms::Form> made(forms::WindowRegistry::create(className, owner));
    // A window registered under this name but of another class gives null here too, and made still
    // frees it.
    auto* window = qobject_cast<TechnologyWindow*>(made.get());
    if (!window)
        return std::nullopt;
    if (fill)
        fill(*window);
    if (!initialise || window->Inicializa())
        ui::ModalRunner::current().run(*window);
    // The value is copied out, widened from quint8 to int, before made destroys the window.
    return window->Retorno;
}

}  // namespace kdv::tech
