#pragma once
// The commands a rule forbids outside its running window: the commands still allowed beside
// those forbidden, each move written at once.

#include <QDialog>
#include <QVariant>

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBGrid;
}

class QPushButton;

class TfrmCMDNaoPermRegra : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMDNaoPermRegra(QWidget* owner = nullptr);
    ~TfrmCMDNaoPermRegra() override;

    int CdGerRiscoCli = 0;
    QVariant CdOpRegra;  // the rule's CdOp, written with each command added
    int CdCli = 0;

    void Inicializa();
    void carregarComandosSelecionados();
    void carregarComandosDisponiveis();
    void pbEmpODumClick();
    void pbEmpDOumClick();
    void FormClose();

    kdv::data::DataSet* qryCMDDisp;
    kdv::data::DataSet* qryCMDSel;
    kdv::controls::DBGrid* wwdbgdCMDDisp;
    kdv::controls::DBGrid* wwgdCMDSel;
    QPushButton* pbEmpODum;
    QPushButton* pbEmpDOum;

private:
    void jaSelecionado();
};
