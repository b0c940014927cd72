#pragma once
// Brokers and insurers: persons or firms of CADASTROPFJ with a PJ row and a role row. One
// register and one search serve both roles; what differs between them is one PapelPJ row.

#include <QString>
#include <span>

#include "core/forms/DireitosJanela.h"
#include "core/forms/UCadBaseM1.h"
#include "core/forms/UPesqM2.h"

class QLabel;
class QLineEdit;

namespace kdv::controls {
class DBEdit;
class DBLookupComboBox;
class DBMaskEdit;
}  // namespace kdv::controls

namespace kdv::customers {

struct PapelPJ {
    const char* legenda;                             // the register's caption
    const char* titulo;                              // its header
    const char* legendaPesquisa;                     // the search's caption
    const char* tabela;                              // the role table
    const char* chave;                               // its key column
    std::span<const forms::DireitoJanela> direitos;  // under module 20
    // The name, CNPJ and IE are locked when a customer has the same document (else: when the
    // record itself is a customer).
    bool bloqueiaPorDocumento;
    // Entering the CNPJ box shows the bare digits.
    bool removeMascaraAoEntrar;
};

extern const PapelPJ kCorretora;
extern const PapelPJ kSeguradora;

}  // namespace kdv::customers

class TfrmCadPapelPJ : public TfrmCadBaseM1 {
    Q_OBJECT
    Q_PROPERTY(QString Modo READ modoTexto WRITE setModoTexto)
public:
    TfrmCadPapelPJ(QWidget* owner, const kdv::customers::PapelPJ& papel);

    const kdv::customers::PapelPJ& papel() const { return papel_; }

    QChar Modo;
    int CdPapel = 0;  // CdCorretora / CdSeguradora

    kdv::controls::DBEdit* dfNome = nullptr;
    kdv::controls::DBMaskEdit* dfCNPJ;
    kdv::controls::DBEdit* dfIE = nullptr;
    kdv::controls::DBEdit* dfFantasia = nullptr;
    kdv::controls::DBLookupComboBox* cmbCid;
    kdv::controls::DBEdit* dfRua = nullptr;
    kdv::controls::DBEdit* dfNumero = nullptr;
    kdv::controls::DBEdit* dfComplemento = nullptr;
    kdv::controls::DBEdit* dfBairro = nullptr;
    kdv::controls::DBEdit* dfCEP = nullptr;
    kdv::controls::DBEdit* dfFone1 = nullptr;
    kdv::controls::DBEdit* dfFone2 = nullptr;
    kdv::controls::DBEdit* dfFax = nullptr;
    kdv::controls::DBEdit* dfEmail = nullptr;
    kdv::controls::DBEdit* dfObs = nullptr;
    QLabel* lDDD;
    kdv::data::DataSet* qryCid;
    kdv::data::DataSet* qryPJ;
    kdv::data::DataSet* qryPapel;

    Q_INVOKABLE void InicializaCadastro();
    void AplicaDireitosAcesso();
    // Only while a new record is typed: an exact match of the name (or the document) switches
    // the window to that person or firm. True when one was found.
    bool LocalizaCadastro(const QString& campo, const QString& valor);
    void CarregaLinhasComplementares(int codigo);
    bool ValidaObrigatorios();
    bool PostRegistro() override;
    void FormCreate() override;
    bool pbPesquisaClick() override;
    void pbNovoClick() override;
    void pbExcluiClick() override;
    void CancelaPendencias() override;
    // Name, CNPJ and IE read-only (a customer's document).
    bool bloqueado() const;

protected:
    virtual TfrmPesqM2* criaPesquisa() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString modoTexto() const { return Modo.isNull() ? QString() : QString(Modo); }
    void setModoTexto(const QString& m) { Modo = m.isEmpty() ? QChar() : m.at(0); }
    void mostraRegistro();
    void marcaModificado();
    void bloqueia(bool sim);
    void mascaraDocumento();
    bool saiDoCnpj();
    bool saiDoNome();

    const kdv::customers::PapelPJ& papel_;
    bool carregando_ = false;
};

class TfrmConPapelPJ : public TfrmPesqM2 {
    Q_OBJECT
public:
    TfrmConPapelPJ(QWidget* owner, const kdv::customers::PapelPJ& papel);

    QLineEdit* dfNome;
    kdv::controls::DBLookupComboBox* cmbCid;
    QLineEdit* dfCnpj;
    kdv::data::DataSet* qryCid;

    void FormCreate() override;
    void MontaCriterios() override;
    void RetornaSelecao() override;
    void pbLimpaClick() override;

private:
    const kdv::customers::PapelPJ& papel_;
};

class TfrmCadCorretora : public TfrmCadPapelPJ {
    Q_OBJECT
    Q_PROPERTY(int CdCorretora MEMBER CdPapel)
public:
    explicit TfrmCadCorretora(QWidget* owner = nullptr);

protected:
    TfrmPesqM2* criaPesquisa() override;
};

class TfrmCadSeguradora : public TfrmCadPapelPJ {
    Q_OBJECT
    Q_PROPERTY(int CdSeguradora MEMBER CdPapel)
public:
    explicit TfrmCadSeguradora(QWidget* owner = nullptr);

protected:
    TfrmPesqM2* criaPesquisa() override;
};

class TfrmConCorretora : public TfrmConPapelPJ {
    Q_OBJECT
public:
    explicit TfrmConCorretora(QWidget* owner = nullptr);
};

class TfrmConSeguradora : public TfrmConPapelPJ {
    Q_OBJECT
public:
    explicit TfrmConSeguradora(QWidget* owner = nullptr);
};
