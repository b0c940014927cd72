/*
 * Declares the page channel that drives an embedded browser view, created under the given parent
 * widget.
 */
#pragma once
// The web-map page in the embedded browser.

#include <QMetaObject>

#include "maps/web/PageChannel.h"

namespace kdv::browser {
class BrowserView;
}

namespace kdv::maps {

class BrowserPageChannel : public PageChannel {
public:
    explicit BrowserPageChannel(QWidget* parent);
    ~BrowserPageChannel() override;

    void loadPage(const Page& page) override;
    void runScript(const QString& code, int timeoutMs) override;
    QWidget* widget() override;
    browser::BrowserView* view() const { return view_; }

private:
    // Not deleted by the channel's destructor.
    browser::BrowserView* view_;
    // Kept so the destructor can disconnect the status handler.
    QMetaObject::Connection status_;
};

}  // namespace kdv::maps
