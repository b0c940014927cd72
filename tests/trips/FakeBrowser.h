#pragma once
// A stand-in for the trip windows' document browser: its creation fails as many times as told,
// and it records what it was asked to load and how its history was walked. Installed while it
// lives; the last browser made is `ultimo`.

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <list>
#include <memory>

#include "platform/browser/DocumentBrowser.h"

namespace kdv::test {

class FakeBrowser : public browser::DocumentBrowser {
public:
    struct Registro {
        int falhasRestantes = 0;  // creations that fail before one succeeds
        int criacoes = 0;         // creations asked
        bool criado = false;
        QList<QUrl> carregados;    // loads asked after the creation
        QList<QUrl> antesDeCriar;  // loads asked before it
        QStringList historico;     // "back", "forward"
        browser::BrowserPolicy politica;
    };

    FakeBrowser(QWidget* parent, Registro* r) : widget_(new QWidget(parent)), r_(r) {}

    QWidget* widget() override { return widget_; }
    bool initialized() const override { return r_->criado; }
    bool createBrowser() override {
        ++r_->criacoes;
        if (r_->falhasRestantes > 0) {
            --r_->falhasRestantes;
            return false;
        }
        return r_->criado = true;
    }
    void load(const QUrl& url) override {
        (r_->criado ? r_->carregados : r_->antesDeCriar).append(url);
    }
    void back() override { r_->historico << QStringLiteral("back"); }
    void forward() override { r_->historico << QStringLiteral("forward"); }

private:
    QPointer<QWidget> widget_;
    Registro* r_;
};

// Installs the fake for every browser made while it lives.
class FakeBrowsers {
public:
    explicit FakeBrowsers(int falhas = 0) : falhas_(falhas) {
        browser::DocumentBrowser::setFactory(
            [this](QWidget* parent, const browser::BrowserPolicy& politica) {
                registros.emplace_back();
                ultimo = &registros.back();
                ultimo->falhasRestantes = falhas_;
                ultimo->politica = politica;
                return std::make_unique<FakeBrowser>(parent, ultimo);
            });
    }
    ~FakeBrowsers() { browser::DocumentBrowser::setFactory({}); }

    std::list<FakeBrowser::Registro> registros;  // stable addresses
    FakeBrowser::Registro* ultimo = nullptr;

private:
    int falhas_;
};

}  // namespace kdv::test
