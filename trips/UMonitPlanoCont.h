#pragma once
// The contingency-plan document of a customer (its risk-management procedures), for the
// monitoring's customer or the trip authorization's, shown as a local document without scripts
// or network. Paths are written as the operation's drives ("O:\..."); each drive letter maps to
// a folder through the setting Unidade_<letter>.

#include <QUrl>
#include <memory>

#include "core/forms/UFrmBase.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kdv::browser {
class DocumentBrowser;
}

namespace kdv::trips {
// The default document when the setting PlanoContingenciaPadrao is not set.
inline const QString kPlanoPadrao =
    QStringLiteral("O:\\procedimentos\\contingência\\diversos\\principal.html");
// The address of a document path: a drive path through its Unidade_<letter> folder (nothing
// outside that folder), any other path as a local file. Empty when the drive has no folder or
// the path leaves it.
QUrl EnderecoDocumentoPlano(const QString& caminho);
}  // namespace kdv::trips

class TfrmMonitPlanoCont : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdCliMonit MEMBER CdCliMonit)
    Q_PROPERTY(int CdCliViag MEMBER CdCliViag)
    Q_PROPERTY(bool EscolhaHabilitada MEMBER EscolhaHabilitada)
public:
    explicit TfrmMonitPlanoCont(QWidget* owner = nullptr);
    ~TfrmMonitPlanoCont() override;

    int CdCliMonit = 0;  // customer of the monitoring
    int CdCliViag = 0;   // customer of the trip authorization
    // Whether the operator may choose between the two customers (the opener decides).
    bool EscolhaHabilitada = false;

    // A normal maximised window on the trip authorization's customer when there is one, else
    // on the monitoring's; the choice loads the document.
    Q_INVOKABLE void Inicializa();

    enum Escolha { Monitoracao = 0, AutorizacaoEmbarque = 1 };
    // Sets the customer choice, which loads the document.
    void setEscolha(Escolha escolha);
    Escolha escolha() const;

    // The document of the chosen customer (the default one when it has none).
    void CarregaPlano();
    // The address the browser was last sent to (empty before any).
    QUrl enderecoCarregado() const { return carregado_; }

    void FormActivate() override;

    QLabel* lbCliente;
    QLineEdit* dfNomeCli;
    QGroupBox* rgCliente;
    QRadioButton* rbMonitoracao;
    QRadioButton* rbAutEmb;
    QPushButton* bbtAnterior;
    QPushButton* bbtProximo;
    QPushButton* bbtRetornar;
    kdv::browser::DocumentBrowser* wbPC() const { return browser_.get(); }

private:
    std::unique_ptr<kdv::browser::DocumentBrowser> browser_;
    QUrl carregado_;
};
