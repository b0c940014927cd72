#pragma once
// A browser window that shows one web document by its address, as the trip windows use it: the
// browser is created on demand (the creation may fail, and its owner retries), then loads
// addresses and walks its history. Production puts a BrowserView inside; tests install a
// factory of their own.

#include <QUrl>
#include <functional>
#include <memory>

#include "platform/browser/BrowserPolicy.h"

class QWidget;

namespace kdv::browser {

class DocumentBrowser {
public:
    virtual ~DocumentBrowser() = default;

    // The widget the owner lays out; the browser appears inside it once created.
    virtual QWidget* widget() = 0;
    // Whether the browser exists.
    virtual bool initialized() const = 0;
    // Creates the browser; false when it could not be created (nothing shown yet).
    virtual bool createBrowser() = 0;
    // Loads the address (ignored before the browser exists).
    virtual void load(const QUrl& url) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;

    using Factory =
        std::function<std::unique_ptr<DocumentBrowser>(QWidget* parent, const BrowserPolicy&)>;
    // A browser under the factory in force (Qt WebEngine unless a test installed one).
    static std::unique_ptr<DocumentBrowser> create(QWidget* parent, const BrowserPolicy& policy);
    // Installs a factory; an empty one restores Qt WebEngine's.
    static void setFactory(Factory factory);
};

}  // namespace kdv::browser
