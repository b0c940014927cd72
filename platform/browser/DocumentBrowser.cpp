/*
 * Puts a BrowserView inside a plain frame in two steps: the frame exists from construction, so the
 * owner can lay it out, and the view is added by createBrowser. Until then loads and history steps
 * do nothing. An installed factory replaces this implementation for the browsers created
 * afterwards.
 */
#include "platform/browser/DocumentBrowser.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/browser/BrowserView.h"

namespace kdv::browser {

namespace {

// The document in a BrowserView, made when the browser is created.
class WebDocumentBrowser : public DocumentBrowser {
public:
    WebDocumentBrowser(QWidget* parent, const BrowserPolicy& policy)
        : frame_(new QWidget(parent)), policy_(policy) {
        auto* layout = new QVBoxLayout(frame_);
        layout->setContentsMargins(0, 0, 0, 0);
        // Done now because the view may be created only after the window is already up.
        prepareWindowForPages(frame_);
    }

    QWidget* widget() override { return frame_; }
    bool initialized() const override { return view_ != nullptr; }
    bool createBrowser() override {
        // A repeated call keeps the existing view.
        if (!view_ && frame_) {
            view_ = new BrowserView(frame_, policy_);
            frame_->layout()->addWidget(view_);
        }
        return view_ != nullptr;
    }
    void load(const QUrl& url) override {
        if (view_)
            view_->load(url);
    }
    void back() override {
        if (view_)
            view_->back();
    }
    void forward() override {
        if (view_)
            view_->forward();
    }

private:
    // Both widgets belong to their Qt parents; these pointers turn null when the widgets are
    // destroyed, and createBrowser then answers false.
    QPointer<QWidget> frame_;
    BrowserPolicy policy_;
    QPointer<BrowserView> view_;
};

DocumentBrowser::Factory& factory() {
    static DocumentBrowser::Factory f;
    return f;
}

}  // namespace

std::unique_ptr<DocumentBrowser> DocumentBrowser::create(QWidget* parent,
                                                         const BrowserPolicy& policy) {
    if (factory())
        return factory()(parent, policy);
    return std::make_unique<WebDocumentBrowser>(parent, policy);
}

void DocumentBrowser::setFactory(Factory f) {
    factory() = std::move(f);
}

}  // namespace kdv::browser
