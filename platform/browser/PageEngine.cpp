#include "platform/browser/PageEngine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>

// Qt's context shared by every context made after it (exported by Qt GUI, declared privately).
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace kdv::browser {

namespace {

// Beside the program, else where the build put it.
QString moduleFile() {
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(KDV_BROWSER_ENGINE_NAME);
    if (QFileInfo::exists(beside))
        return beside;
    return QStringLiteral(KDV_BROWSER_ENGINE_FILE);
}

}  // namespace

bool ensureSharedGlContext() {
    static const bool made = [] {
        if (QOpenGLContext* shared = qt_gl_global_share_context())
            return shared->isValid();
        // Kept even when it cannot be made, as Qt keeps its own: the engine then draws in
        // software, and asks the context what it is.
        auto* context = new QOpenGLContext;
        context->create();
        qt_gl_set_global_share_context(context);
        // Gone before the window system is: the engine's own clean-up, registered later, runs
        // first.
        qAddPostRoutine([] {
            QOpenGLContext* shared = qt_gl_global_share_context();
            qt_gl_set_global_share_context(nullptr);
            delete shared;
        });
        return context->isValid();
    }();
    return made;
}

std::unique_ptr<PageEngine> createPageEngine(QWidget* parent, PageOwner* owner,
                                             const QString& statusBridge, QString* error) {
    static CreatePageEngine create = nullptr;
    static QString failure;
    if (!create && failure.isEmpty()) {
        // The engine draws through contexts shared with this one: it must exist first.
        ensureSharedGlContext();
        QLibrary module(moduleFile());
        create = reinterpret_cast<CreatePageEngine>(module.resolve(kCreatePageEngine));
        if (!create)
            failure = module.errorString();
    }
    if (!create) {
        if (error)
            *error = failure;
        return nullptr;
    }
    return std::unique_ptr<PageEngine>(create(parent, owner, statusBridge));
}

}  // namespace kdv::browser
