/*
 * Hosts the map page in a browser view: page loads and scripts go in, status text comes back
 * through onStatus, and a script that does not succeed surfaces as ErroScript.
 */
#include "maps/web/BrowserPageChannel.h"

#include "platform/browser/BrowserView.h"

namespace kdv::maps {

BrowserPageChannel::BrowserPageChannel(QWidget* parent) : view_(new browser::BrowserView(parent)) {
    status_ = QObject::connect(view_, &browser::BrowserView::statusTextChanged, view_,
                               [this](const QString& text) {
                                   if (onStatus)
                                       onStatus(text);
                               });
}

BrowserPageChannel::~BrowserPageChannel() {
    // The lambda captures this and the view may outlive the channel, so the connection must be cut
    // here.
    QObject::disconnect(status_);
}

void BrowserPageChannel::loadPage(const Page& page) {
    browser::BrowserPolicy policy;  // no navigation, no files, no cookies, no text selection
    policy.hosts = page.hosts;
    policy.secrets = page.secrets;
    // The policy goes in before the HTML so that the page already loads under its own hosts.
    view_->setPolicy(policy);
    view_->setHtml(page.html, page.baseUrl);
}

void BrowserPageChannel::runScript(const QString& code, int timeoutMs) {
    const browser::ScriptResult result = view_->runScriptAndWait(code, timeoutMs);
    if (!result.ok())
        throw ErroScript(result.error.toStdString());
}

QWidget* BrowserPageChannel::widget() {
    return view_;
}

}  // namespace kdv::maps
