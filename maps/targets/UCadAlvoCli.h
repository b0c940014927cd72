#pragma once
// The targets of a customer: the links in ALVOCLIENTE, new links picked by the beginning of a
// target's name, removed links, and the list written as a plain export or as the Sascar file.

#include "core/forms/UCadBaseCDS1.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kdv::controls {
class DBGrid;
}

namespace kdv::maps {
class TDmAlvo;
}

class TfrmCadAlvoCli : public TfrmCadBaseCDS1 {
    Q_OBJECT
    Q_PROPERTY(int CodModulo MEMBER CodModulo)
    Q_PROPERTY(int CdCli MEMBER CdCli)
public:
    explicit TfrmCadAlvoCli(QWidget* owner = nullptr);

    // The customer shown: preset by the opener, or chosen in the drop-down.
    int CdCli = 0;

    QComboBox* cbCliente;
    QPushButton* btnVincular;
    QPushButton* btnRemover;
    QPushButton* btnCancelar;
    QPushButton* btnExportar;
    QPushButton* btnGerarArquivo;
    QLabel* lbQtde;
    kdv::controls::DBGrid* grAlvos;
    kdv::data::DataSet* cdsCliente;  // dspCliente
    kdv::data::DataSet* cdsAlvoCad;  // dspAlvoCliCad: the targets that may be linked
    kdv::maps::TDmAlvo* DmAlvo = nullptr;

    Q_INVOKABLE void Inicializa() override;
    bool PostRegistro() override;
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;

    void cbClienteCloseUp();
    void btnVincularClick();
    void btnRemoverClick();
    void btnCancelarClick();
    void btnExportarClick();
    void btnGerarArquivoClick();
    // The drop-down of the new row's name: the candidate of that row (0-based) becomes the
    // link's target.
    void escolheAlvo(int linhaCandidata);

protected:
    void cdSetPriBeforePost() override;

private:
    void abreVinculos();
    void aplicaDireitos();
    void atualizaBotoes();
    void abreEditorNome();

    bool atualizar_ = false;
    bool removendo_ = false;
    bool salvar_ = false;
    bool direitoCliente_ = false;
    bool direitoVincular_ = false;
    bool direitoRemover_ = false;
    bool direitoExportar_ = false;
    bool direitoGerar_ = false;
};
