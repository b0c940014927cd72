#pragma once
// A stand-in for a tracking technology's chooser, registered under its class name while the
// stand-in lives: it records the owner and the context its opener handed it, and shows itself
// through the modal runner under that class name.

#include <QStringList>
#include <QVariantHash>

#include "platform/forms/WindowRegistry.h"
#include "tech/forms/TechnologyWindow.h"

namespace kdv::test {

class EscolhaTecnologia {
public:
    explicit EscolhaTecnologia(const QString& classe) : classe_(classe) {
        forms::WindowRegistry::registerClass(
            classe_, [this](QWidget* owner) -> forms::Form* { return new Janela(owner, *this); });
    }
    ~EscolhaTecnologia() { forms::WindowRegistry::unregisterClass(classe_); }
    EscolhaTecnologia(const EscolhaTecnologia&) = delete;
    EscolhaTecnologia& operator=(const EscolhaTecnologia&) = delete;

    bool aberta = false;
    QWidget* dono = nullptr;
    // CdMonit, EndRastr, NrPlaca, CdEmpRastrea, CdViag, CdCli, CdOp, NivelOBC, ContaEmpRastr
    // and Lembrete, as the window had them when it was initialised.
    QVariantHash contexto;

    // The keys whose value (compared as text) differs from the expected, with both values;
    // empty when every expected key matches.
    QString diferencas(const QVariantHash& esperado) const {
        QStringList r;
        for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
            if (contexto.value(it.key()).toString() != it.value().toString())
                r << it.key() + QStringLiteral(": ") + contexto.value(it.key()).toString() +
                         QStringLiteral(" instead of ") + it.value().toString();
        return r.join(QStringLiteral("; "));
    }

private:
    class Janela : public tech::TechnologyWindow {
    public:
        Janela(QWidget* owner, EscolhaTecnologia& registro)
            : TechnologyWindow(owner), registro_(registro) {
            setObjectName(registro_.classe_);
            registro_.aberta = true;
            registro_.dono = owner;
        }
        bool Inicializa() override {
            registro_.contexto = {{"CdMonit", CdMonit},
                                  {"EndRastr", EndRastr},
                                  {"NrPlaca", NrPlaca},
                                  {"CdEmpRastrea", CdEmpRastrea},
                                  {"CdViag", CdViag},
                                  {"CdCli", CdCli},
                                  {"CdOp", CdOp},
                                  {"NivelOBC", NivelOBC},
                                  {"ContaEmpRastr", ContaEmpRastr},
                                  {"Lembrete", Lembrete}};
            return true;
        }

    private:
        EscolhaTecnologia& registro_;
    };

    QString classe_;
};

}  // namespace kdv::test
